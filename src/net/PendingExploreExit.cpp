/*
 * Keeps one JSON map on disk beside the settings file, so that it outlasts the process. Store
 * replaces it, Load reads it back without removing it, and Clear deletes it. With no settings path
 * all three do nothing, and Load deletes content it cannot use.
 */
#include "net/PendingExploreExit.h"

#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "json/JsonText.h"
#include "platform/AtomicFile.h"
#include "platform/Settings.h"

std::filesystem::path PendingExploreExit::FilePath() {
  const std::filesystem::path& settings = platform::Settings::Get().GetFilePath();
  return settings.empty() ? std::filesystem::path() : settings.parent_path() / kFileName;
}

void PendingExploreExit::Store(const TolvyJson::PlainMap& body) {
  const std::filesystem::path file = FilePath();
  if (file.empty()) return;
  try {
    platform::WriteFileAtomically(file, TolvyJson::WritePlainJson(TolvyJson::PlainValue(body)), 0600);
  } catch (const platform::FileWriteError&) {
    // Nothing is kept; the exit goes out as before.
  }
}

std::optional<TolvyJson::PlainMap> PendingExploreExit::Load() {
  const std::filesystem::path file = FilePath();
  if (file.empty()) return std::nullopt;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  // A run's body is small; anything far larger is not one.
  constexpr std::uintmax_t kMaxBytes = 1u << 20;
  // On error file_size returns the largest uintmax_t, so a failed query also ends here; a file of
  // exactly 1048576 bytes still passes.
  if (std::filesystem::file_size(file, ec) > kMaxBytes || ec) {
    Clear();
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const std::optional<TolvyJson::PlainValue> value = TolvyJson::ReadPlainJson(text.str());
  if (!value || !value->IsMap() || !value->GetMap()) {
    Clear();
    return std::nullopt;
  }
  return *value->GetMap();
}

void PendingExploreExit::Clear() {
  const std::filesystem::path file = FilePath();
  if (file.empty()) return;
  // With an error code remove does not throw, and a file that is already gone is no error.
  std::error_code ec;
  std::filesystem::remove(file, ec);
}
