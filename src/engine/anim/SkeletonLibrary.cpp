/*
 * Hands out parsed skeletons by resource name from a cache held by one lazily built instance. Load
 * and Find take the same route: check the name, look in the cache, check the folder and file, then
 * let Read parse and store. Where a step fails before Read, Load throws and Find returns null.
 */
#include "engine/anim/SkeletonLibrary.h"

#include <system_error>

namespace engine::anim {

std::unique_ptr<SkeletonLibrary> SkeletonLibrary::s_pInstance;

// Reset destroys the object, so a reference obtained here must not be kept across it.
SkeletonLibrary& SkeletonLibrary::Instance() {
  if (!s_pInstance) s_pInstance = std::make_unique<SkeletonLibrary>();
  return *s_pInstance;
}

void SkeletonLibrary::Reset() { s_pInstance.reset(); }

void SkeletonLibrary::SetFolder(std::filesystem::path folder) {
  m_folder = std::move(folder);
  // Cache keys do not include the folder, so old entries would hide the new folder's files.
  // Skeletons already handed out stay alive through their shared pointers.
  m_dCache.clear();
}

bool SkeletonLibrary::IsPlainName(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  for (const char c : name) {
    // Without the cast, bytes of 0x80 and above would be negative where char is signed and count
    // as control characters.
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  return true;
}

std::filesystem::path SkeletonLibrary::PathOf(std::string_view name) const {
  return m_folder / (std::string(name) + std::string(kExtension));
}

SkeletonDataPtr SkeletonLibrary::Read(std::string_view name) {
  const std::filesystem::path path = PathOf(name);
  SkeletonDataPtr data = SkeletonData::LoadFile(path);
  // Checked before the insert, so a mismatched file is never cached.
  if (data->GetName() != name) {
    throw SkeletonError(path.filename().string() + ": declares skeleton \"" + data->GetName() + "\", expected \"" +
                        std::string(name) + "\"");
  }
  m_dCache.emplace(std::string(name), data);
  return data;
}

SkeletonDataPtr SkeletonLibrary::Load(std::string_view name) {
  if (!IsPlainName(name)) throw SkeletonError("skeleton resource name \"" + std::string(name) + "\" is not a plain name");
  // Looked up before the folder test, so registered data works with no folder set.
  if (const auto it = m_dCache.find(name); it != m_dCache.end()) return it->second;
  if (m_folder.empty()) throw SkeletonError("no skeleton folder is set to load \"" + std::string(name) + "\" from");
  std::error_code ec;
  // The error_code overload returns false on a file system error instead of throwing.
  if (!std::filesystem::is_regular_file(PathOf(name), ec)) {
    throw SkeletonError("no skeleton resource \"" + std::string(name) + "\" (" + PathOf(name).string() + ")");
  }
  return Read(name);
}

SkeletonDataPtr SkeletonLibrary::Find(std::string_view name) {
  if (!IsPlainName(name)) return nullptr;
  if (const auto it = m_dCache.find(name); it != m_dCache.end()) return it->second;
  if (m_folder.empty()) return nullptr;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(PathOf(name), ec)) return nullptr;
  return Read(name);
}

void SkeletonLibrary::Register(std::string name, SkeletonDataPtr data) { m_dCache[std::move(name)] = std::move(data); }

bool SkeletonLibrary::Has(std::string_view name) const {
  if (!IsPlainName(name)) return false;
  if (m_dCache.find(name) != m_dCache.end()) return true;
  std::error_code ec;
  return !m_folder.empty() && std::filesystem::is_regular_file(PathOf(name), ec);
}

}  // namespace engine::anim
