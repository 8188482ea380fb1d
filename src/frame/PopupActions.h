#pragma once
// What the common popups do on OK and cancel reaches code above the frame (the lobby's
// panels and server actions, the play scene, the fader, the offer wall). The popups call
// it through these hooks, which the composition root sets; an unset hook does nothing
// (the two hooks that say otherwise fall back to the frame's own behaviour).
//
// Sections:
//   hooks of the small popups
//   the two-button popup's handler table, keyed by state

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/PopupStates.h"

namespace TolvyJson {
class JsonObjectCollection;
}

class PopupActions {
 public:
  using SideData = std::shared_ptr<TolvyJson::JsonObjectCollection>;
  /// An OK or cancel action of the two-button popup; it gets the popup's side data.
  using OkCancelHandler = std::function<void(const SideData& sideData)>;

  struct Hooks {
    /// Loads a scene ("LoginScene" on a restart); unset: through the fader (AutoFade).
    std::function<void(const std::string& scene)> loadLevel;
    /// True when the active scene has a lobby controller; unset: a lobby controller is
    /// looked for on "SceneController".
    std::function<bool()> hasLobbyController;
    /// OK of the picture two-button popup, by state (the lobby's panel routing).
    std::function<void(UI_ImgOkCanel::State state)> imgOkCancelOk;
    /// The lobby server action that removes characters: serials and removal kind.
    std::function<void(const std::vector<int>& srls, int type)> removeCharacter;
    /// The lobby controller's selected character serial, when one is selected.
    std::function<std::optional<int>()> selectCharacterSrl;
    /// Closes the offer-wall banner (every cancel of the two-button popup).
    std::function<void()> closeOfferWallBanner;
    /// OK and cancel actions of the two-button popup, by state.
    std::array<OkCancelHandler, UI_OkCancel::kStateCount> okCancelOk;
    std::array<OkCancelHandler, UI_OkCancel::kStateCount> okCancelCancel;
  };

  static Hooks& Get() { return s_kHooks; }
  /// Clears every hook.
  static void Reset() { s_kHooks = Hooks{}; }

  /// Sets the OK or cancel action of one two-button state.
  static void SetOkCancelOk(UI_OkCancel::State state, OkCancelHandler handler);
  static void SetOkCancelCancel(UI_OkCancel::State state, OkCancelHandler handler);

 private:
  static inline Hooks s_kHooks{};
};
