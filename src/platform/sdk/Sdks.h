#pragma once
// The SDKs the game's wrappers call, each behind its interface, and the in-process stand-ins
// this build runs on. A test or a later platform port can put another implementation in.
//
// The stand-ins are set from the configuration (ApplyConfig) and from the script driver
// (SetFromScript, the words after "sdk"):
//   ad ready <1|0>                       a preloaded video is there, and preloads fill
//   ad watch <end|close>                 the next videos are watched to the end / closed early
//   store init <ok|fail>                 whether the store starts
//   store purchase <success|cancel|fail|pending>   how the next purchases end
//   store pending <product id>           a transaction left pending for the next start
//   attribution resources <deliver|fail|never>     the popup resources
//   attribution notice <space> [<text>]  a notice up in a live-ops popup space
//   attribution deeplink <text>          a deep link arriving
//   offerwall connect <ok|fail>, offerwall offers <1|0>, offerwall event <1..16> <json>
//   games signedin <1|0> [<user id>], games signin <success|fail>
//   app pause, app resume                the app goes to the background and comes back
// Every call on a stand-in is a line of the SDK call log (SdkLog.h).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/AdSdk.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/OfferWallSdk.h"
#include "platform/sdk/StoreSdk.h"

namespace platform {
class Config;
}

namespace platform::sdk {

IAdSdk& Ad();
IStoreSdk& Store();
IAttributionSdk& Attribution();
IOfferWallSdk& OfferWall();

/// The stand-ins (also when another implementation was put in front of them).
FakeAdSdk& FakeAd();
FakeStoreSdk& FakeStore();
FakeAttributionSdk& FakeAttribution();
FakeOfferWallSdk& FakeOfferWall();

/// Puts another implementation in front of a stand-in; null goes back to the stand-in.
void UseAd(std::unique_ptr<IAdSdk> sdk);
void UseStore(std::unique_ptr<IStoreSdk> sdk);

/// Every stand-in, the call log and the app-pause listeners as a fresh process has them.
void ResetAll();
/// Reads the stand-ins' configuration keys (see each stand-in).
void ApplyConfig(const Config& config);
/// A script's "sdk <kind> <key> <values...>"; "" when done, else why not.
std::string SetFromScript(const std::vector<std::string>& words);

// --- the app going to the background and back ---------------------------------------------
using PauseListener = std::function<void(bool paused)>;
/// `listener` hears every pause and resume until removed by the id returned.
int AddPauseListener(PauseListener listener);
void RemovePauseListener(int id);
/// The app is paused (true) or resumed (false): every listener hears it, oldest first.
void NotifyPause(bool paused);

}  // namespace platform::sdk
