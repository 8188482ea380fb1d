/*
 * Looks up skeletons by name in the engine's shared library, giving it the default content folder
 * when it has none yet.
 */
#include "frame/SkeletonResources.h"

#include "engine/anim/SkeletonLibrary.h"
#include "platform/ContentDir.h"

namespace {
engine::anim::SkeletonLibrary& Library() {
  engine::anim::SkeletonLibrary& library = engine::anim::SkeletonLibrary::Instance();
  // A folder already set on the library is kept, so an earlier choice wins over the default.
  if (library.GetFolder().empty()) library.SetFolder(SkeletonResources::DefaultFolder());
  return library;
}
}  // namespace

std::filesystem::path SkeletonResources::DefaultFolder() {
  return platform::ContentDir() / "skeletons";
}

engine::anim::SkeletonDataPtr SkeletonResources::Load(std::string_view resName) { return Library().Load(resName); }

engine::anim::SkeletonDataPtr SkeletonResources::Find(std::string_view resName) { return Library().Find(resName); }
