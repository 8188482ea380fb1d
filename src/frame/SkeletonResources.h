#pragma once
// Skeleton data of the built-in content by resource name: the file
// content/skeletons/<name>.skel (the format is written in engine/anim/SkeletonData.h).
// Names follow content/tools/make_skeletons.py: "citizen", "mutant", "monster_<resName>",
// "bot_<id>", "room_<shelterRoomId>", "gate1" ... (the full list is in that script).
//
// Only plain names are looked up (no "..", "/" or "\"), so a name from a table never
// leaves the skeleton folder.

#include <filesystem>
#include <string_view>

#include "engine/anim/SkeletonData.h"

class SkeletonResources {
 public:
  /// The content folder's "skeletons" (platform::ContentDir).
  static std::filesystem::path DefaultFolder();
  /// The skeleton of a resource name. Throws engine::anim::SkeletonError when the name is
  /// not plain, names no file, or the file is bad.
  static engine::anim::SkeletonDataPtr Load(std::string_view resName);
  /// Like Load, but null for a name that is not plain or names no file.
  static engine::anim::SkeletonDataPtr Find(std::string_view resName);
};
