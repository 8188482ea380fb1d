#include "platform/sdk/Sdks.h"

#include <map>

#include "platform/GamesService.h"
#include "platform/sdk/SdkLog.h"

namespace platform::sdk {

namespace {

struct SdkSet {
  FakeAdSdk ad;
  FakeStoreSdk store;
  FakeAttributionSdk attribution;
  FakeOfferWallSdk offerWall;
  std::unique_ptr<IAdSdk> adFront;
  std::unique_ptr<IStoreSdk> storeFront;
  std::map<int, PauseListener> pauseListeners;
  int nextPauseId = 1;
};

// Gives the pointer without building the set, for callers that must cope with its absence.
std::unique_ptr<SdkSet>& Slot() {
  static std::unique_ptr<SdkSet> set;
  return set;
}

SdkSet& Set() {
  std::unique_ptr<SdkSet>& set = Slot();
  if (!set) set = std::make_unique<SdkSet>();
  return *set;
}

}  // namespace

IAdSdk& Ad() { return Set().adFront ? *Set().adFront : Set().ad; }
IStoreSdk& Store() { return Set().storeFront ? *Set().storeFront : Set().store; }
IAttributionSdk& Attribution() { return Set().attribution; }
IOfferWallSdk& OfferWall() { return Set().offerWall; }

FakeAdSdk& FakeAd() { return Set().ad; }
FakeStoreSdk& FakeStore() { return Set().store; }
FakeAttributionSdk& FakeAttribution() { return Set().attribution; }
FakeOfferWallSdk& FakeOfferWall() { return Set().offerWall; }

// Destroys the previous replacement, so a reference Ad returned for it must not be used
// afterwards.
void UseAd(std::unique_ptr<IAdSdk> sdk) { Set().adFront = std::move(sdk); }
void UseStore(std::unique_ptr<IStoreSdk> sdk) { Set().storeFront = std::move(sdk); }

// References from the accessors die with the set; fetch them again after a reset.
void ResetAll() {
  Slot().reset();
  ResetLog();
}

void ApplyConfig(const Config& config) {
  FakeAd().ApplyConfig(config);
  FakeStore().ApplyConfig(config);
  FakeAttribution().ApplyConfig(config);
  FakeOfferWall().ApplyConfig(config);
}

std::string SetFromScript(const std::vector<std::string>& words) {
  if (words.size() < 2) return "sdk takes a kind and a setting";
  const std::string& kind = words[0];
  const std::string& key = words[1];
  // Safe after the size check above: "attribution notice maintenance Closed" leaves two values,
  // "app pause" none.
  const std::vector<std::string> values(words.begin() + 2, words.end());
  if (kind == "ad") {
    return values.size() == 1 ? FakeAd().Set(key, values[0]) : "ad takes one value";
  }
  if (kind == "store") {
    return values.size() == 1 ? FakeStore().Set(key, values[0]) : "store takes one value";
  }
  if (kind == "attribution") return FakeAttribution().Set(key, values);
  if (kind == "offerwall") return FakeOfferWall().Set(key, values);
  if (kind == "games") return GamesService::Instance().Set(key, values);
  if (kind == "app" && values.empty() && (key == "pause" || key == "resume")) {
    NotifyPause(key == "pause");
    return {};
  }
  return "unknown sdk kind \"" + kind + "\" (ad, store, attribution, offerwall, games, app)";
}

int AddPauseListener(PauseListener listener) {
  SdkSet& set = Set();
  // Ids count up and are not reused within a set, so the map's key order is also the order of
  // registration.
  const int id = set.nextPauseId++;
  set.pauseListeners.emplace(id, std::move(listener));
  return id;
}

void RemovePauseListener(int id) {
  // Goes through Slot so that a removal after ResetAll does not build a new set.
  if (Slot()) Slot()->pauseListeners.erase(id);
}

void NotifyPause(bool paused) {
  Record("app", paused ? "pause" : "resume");
  // A listener may remove itself: walk a copy of the ids.
  std::vector<int> ids;
  for (const auto& [id, listener] : Set().pauseListeners) ids.push_back(id);
  for (const int id : ids) {
    // Looked up afresh, since an earlier listener may have removed this one. Listeners added
    // during the walk are not in the ids and first hear the next change.
    const auto it = Set().pauseListeners.find(id);
    if (it != Set().pauseListeners.end() && it->second) {
      // The copy keeps the function alive while it runs, even if it erases its own map entry.
      const PauseListener listener = it->second;
      listener(paused);
    }
  }
}

}  // namespace platform::sdk
