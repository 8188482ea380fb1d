#pragma once
// The common popups of every scene that shows messages, each a component on its own object
// under the scene's feedback panel (UI_FeedbackPanel.h), with the state values that select
// what their buttons do.
//
// Sections:
//   PopupContentError  - a named child the popup needs is missing
//   UI_PopupBase       - closing (popup and shared backdrop off), child lookups
//   UI_Ok              - one button
//   UI_OkCancel        - two buttons; OK and cancel dispatch by state (PopupActions)
//   UI_ImgOk           - one button and a picture
//   UI_ImgOkCanel      - two buttons and a picture
//   UI_BanishOkCancel  - two buttons and two text lines; OK removes characters
//
// OK handlers close their popup first and then act; an action may open a popup again.
// The back key calls ClosePanel or CancelBtn, never OkBtn. Actions that reach code above
// the frame (the fader, the lobby's panels and server actions) go through PopupActions.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace TolvyJson {
class JsonObjectCollection;
}

namespace engine {
class GameObject;
}

class UI_FeedbackPanel;

/// A popup lacks a child object or widget it fills ("Label", "OkBtn/Label" ...): a fault of
/// the scene content, reported at the engine's boundary.
class PopupContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// What every popup shares: ClosePanel and the lookups of the children that Show fills.
class UI_PopupBase : public engine::Component {
 public:
  using SideData = std::shared_ptr<TolvyJson::JsonObjectCollection>;

  /// Hides the popup and the backdrop of the feedback panel above it; the feedback panel
  /// itself stays active.
  void ClosePanel();
  /// The feedback panel this popup belongs to (on an object above it), or null.
  UI_FeedbackPanel* GetFeedbackPanel() const;

 protected:
  /// The descendant at `path`; PopupContentError when there is none.
  engine::GameObject& Child(std::string_view path) const;
  /// Sets the text of the label on the descendant at `path`.
  void SetChildText(std::string_view path, std::string_view text) const;
  /// Sets the sprite name of the sprite on the descendant at `path`.
  void SetChildSprite(std::string_view path, std::string_view sprite) const;
  /// Activates the popup's object.
  void ShowSelf();
};

/// One-button popup; its state selects what OK does.
class UI_Ok : public UI_PopupBase {
 public:
  enum class State : int {
    Normal = 0,
    GameExit = 1,
    ReStart = 2,
    Update = 3,
    VideoEndExplore = 4,
    LobbyRandomAdBox = 5,
    UnlockOccupation = 6,
  };

  State m_pState = State::Normal;

  /// Popup on, state kept, "Label" gets the text.
  void Show(std::string_view text, State state);
  /// Closes; advances the tutorial when it runs at step 2900; then by state: GameExit quits,
  /// ReStart loads "LoginScene" through the fader, Update opens the store page,
  /// UnlockOccupation (in the lobby, once PvP matching is open) opens the PvP picture popup.
  void OkBtn();
};

/// Two-button confirmation popup; its state selects what OK and cancel do.
class UI_OkCancel : public UI_PopupBase {
 public:
  enum class State : int {
    Revival = 0,
    CitizenKick = 1,
    WaitCitizenKick = 2,
    WaitMutationKick = 3,
    CureMutationKick = 4,
    Exit = 5,
    ProductCancel = 6,
    MissionChange = 7,
    MissionChangeFree = 8,
    GateRepair = 9,
    EquipItem = 10,
    ClearItem = 11,
    RpCureInfo = 12,
    RpCureList = 13,
    AllRpCureOccupationPanel = 14,
    AllRpCureOccupationCitizenListPanel = 15,
    GuestLoginWarning = 16,
    GoMarket = 17,
    Dead = 18,
    DesireClear = 19,
    Enjoy = 20,
    Feedback = 21,
    Review = 22,
    DropOut = 23,
    MarketProductConfirm = 24,
    Mapping = 25,
    CitizenHpAccelCure = 26,
    MutationPollutionLevelAccelCure = 27,
    AccelProductItem = 28,
    StartTutorial = 29,
    DecomposeItem = 30,
    ReWebRequest = 31,
    InventoryUp = 32,
    LevelUpClose = 33,
    CitizenAllRemove = 34,
    MutationAllRemove = 35,
    CitizenAllRemoveOk = 36,
    MutationAllRemoveOk = 37,
    ReStart = 38,
    MappingLogin = 39,
    MappingIdAllready = 40,
    AdBox = 41,
    RareSell = 42,
    RareFuel = 43,
    AutoExploreGiveup = 44,
    /// The raid's result was refused: OK sends it again.
    PvPBattleEndRetry = 45,
  };
  static constexpr int kStateCount = 46;

  State m_pState = State::Revival;
  /// Side data of the last Show (none when that Show had none).
  SideData m_pJsonData;

  /// Popup on, state and side data kept, "Label" gets the text and sits at (0, -30, 0) with
  /// the warning picture "Caution" shown when `isImg`, at (0, 20, 0) without it otherwise.
  void Show(std::string_view text, State state, bool isImg, SideData sideData);
  /// Closes, then runs the OK action of the state (PopupActions' table; none: only closes).
  void OkBtn();
  /// Closes, closes the offer-wall banner, then runs the cancel action of the state.
  void CancelBtn();
};

/// One-button popup with a picture; OK only closes.
class UI_ImgOk : public UI_PopupBase {
 public:
  enum class State : int { Normal = 0 };

  State m_pState = State::Normal;

  /// Popup on, state kept, "Label" and "Warning" get the texts, "Img" shows the picture.
  void Show(std::string_view text, std::string_view warning, std::string_view picture, State state);
  void OkBtn();
};

/// Two-button popup with a picture; OK acts on the lobby's panels, cancel only closes.
class UI_ImgOkCanel : public UI_PopupBase {
 public:
  enum class State : int { ExploreLackHp = 0, LackInventory = 1 };

  State m_eState = State::ExploreLackHp;

  /// As UI_ImgOk::Show, then the buttons get their green and red sprites and the labels
  /// "INVENTORY"/"GOBACK" for LackInventory, "OK"/"CANCEL" otherwise.
  void Show(std::string_view text, std::string_view warning, std::string_view picture, State state);
  /// Closes, then the lobby's panel routing for the state (PopupActions::imgOkCancelOk).
  void OkBtn();
  void CancelBtn();
};

/// Two-button banish popup with two text lines; OK removes the characters the state names.
class UI_BanishOkCancel : public UI_PopupBase {
 public:
  enum class State : int {
    CitizenKick = 0,
    WaitCitizenKick = 1,
    WaitMutationKick = 2,
    CitizenAllRemove = 3,
    MutationAllRemove = 4,
  };

  State m_eState = State::CitizenKick;
  /// Side data of the last Show ("isListKick" for the single kicks).
  SideData m_pJsonData;

  /// Popup on, state and side data kept, "Label1" and "Label2" get the texts.
  void Show(std::string_view text1, std::string_view text2, State state, SideData sideData);
  /// Closes, then either the lobby server action that removes characters or, when a rare
  /// or hard-to-cure character waits, the two-button warning. The single kicks read the
  /// side data's "isListKick"; its absence is an error (TolvyJson::JsonError).
  void OkBtn();
  void CancelBtn();
};
