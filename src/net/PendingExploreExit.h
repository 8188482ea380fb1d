#pragma once
// The "explore/exit" of a finished run that the server has not answered yet, kept in the
// data folder (beside the stored settings) from just before it is sent until its reply
// succeeds, so that a crash, a kill or a lost reply never loses the run: the next start
// sends it again when the login shows the citizen still out, and drops it when the login
// shows the citizen home.
//
// The file is written atomically (a temporary file renamed over it); with the settings in
// memory only (no data folder) nothing is kept.

#include <filesystem>
#include <optional>

#include "json/PlainValue.h"

class PendingExploreExit {
 public:
  static constexpr const char* kFileName = "pending_explore_exit.json";

  /// Keeps `body` (replacing any earlier one). A write that fails keeps nothing; the run is
  /// sent all the same.
  static void Store(const TolvyJson::PlainMap& body);
  /// The kept body; nullopt when there is none or it does not read as a JSON object (an
  /// unreadable one is removed).
  static std::optional<TolvyJson::PlainMap> Load();
  /// Forgets the kept body.
  static void Clear();
  /// The file in the data folder; empty without one.
  static std::filesystem::path FilePath();
};
