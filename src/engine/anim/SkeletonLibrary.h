#pragma once
// Skeleton data by resource name: the file "<folder>/<name>.skel", read once and shared.
//
// Resource names come partly from downloaded tables, so a name is accepted only when it is
// plain: not empty, no "..", no "/" or "\", no control character. Anything else is refused
// and never touches the file system.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/anim/SkeletonData.h"

namespace engine::anim {

class SkeletonLibrary {
 public:
  static constexpr std::string_view kExtension = ".skel";

  static SkeletonLibrary& Instance();
  /// Forgets the folder and every cached skeleton.
  static void Reset();

  /// The folder the files are read from; changing it empties the cache.
  void SetFolder(std::filesystem::path folder);
  const std::filesystem::path& GetFolder() const { return m_folder; }

  /// True for a plain resource name (see above).
  static bool IsPlainName(std::string_view name);

  /// The data of resource `name`. Throws SkeletonError when the name is not plain, no
  /// folder is set, the file is missing or bad, or it declares another skeleton name.
  SkeletonDataPtr Load(std::string_view name);
  /// Like Load, but null for a name that is not plain or has no file (a bad file still
  /// throws).
  SkeletonDataPtr Find(std::string_view name);
  /// Registers data under a name without a file (replaces a cached one).
  void Register(std::string name, SkeletonDataPtr data);
  /// True when `name` is plain and cached or has a file.
  bool Has(std::string_view name) const;

 private:
  std::filesystem::path PathOf(std::string_view name) const;
  SkeletonDataPtr Read(std::string_view name);

  std::filesystem::path m_folder;
  std::map<std::string, SkeletonDataPtr, std::less<>> m_dCache;
  static std::unique_ptr<SkeletonLibrary> s_pInstance;
};

}  // namespace engine::anim
