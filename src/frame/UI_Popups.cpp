// The common popups: Show, ClosePanel and the button handlers of each.
//
// Sections:
//   helpers
//   UI_PopupBase
//   UI_Ok
//   UI_OkCancel
//   UI_ImgOk, UI_ImgOkCanel
//   UI_BanishOkCancel

#include "frame/UI_Popups.h"

#include <cstddef>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "frame/AutoFade.h"
#include "frame/BanishOkAction.h"
#include "frame/ISceneController.h"
#include "frame/LanguageManager.h"
#include "frame/PopupActions.h"
#include "frame/SceneControllers.h"
#include "frame/SubUtill.h"
#include "frame/TutorialGate.h"
#include "frame/UI_FeedbackPanel.h"
#include "json/Json.h"
#include "net/PlayerManager.h"
#include "platform/Device.h"

namespace {

// --- helpers -----------------------------------------------------------------------------

/// True when the object "SceneController" carries the lobby's controller.
bool HasLobbyController() {
  // A hook that is set answers alone and the scene is not searched; the search below is the
  // fallback when none is installed.
  const PopupActions::Hooks& hooks = PopupActions::Get();
  if (hooks.hasLobbyController) {
    return hooks.hasLobbyController();
  }
  engine::GameObject* holder = engine::GameObject::Find(SceneControllers::kObjectName);
  if (holder == nullptr) {
    return false;
  }
  for (const auto& component : holder->GetAllComponents()) {
    // The holder may carry components of other kinds; the cast gives null for those that are not
    // scene controllers, and they are skipped. IsAlive also rules out a component that is still
    // listed but no longer alive.
    const auto* controller = dynamic_cast<const ISceneController*>(component.get());
    if (controller != nullptr && component->IsAlive() &&
        controller->GetControllerKind() == SceneControllerKind::Lobby) {
      return true;
    }
  }
  return false;
}

/// Loads a scene through the fader (or the loader the composition root set in its place).
void LoadLevel(const std::string& scene) {
  const PopupActions::Hooks& hooks = PopupActions::Get();
  if (hooks.loadLevel) {
    hooks.loadLevel(scene);
  } else {
    AutoFade::LoadLevel(scene);
  }
}

/// The tutorial waits at this step for the player to confirm a one-button popup.
constexpr int kTutorialPopupStep = 2900;

}  // namespace

// --- UI_PopupBase --------------------------------------------------------------------------

void UI_PopupBase::ClosePanel() {
  // The button handlers call this before they act. In the reverse order, a popup opened by the
  // action would lose its backdrop here, because all popups share one. A popup with no feedback
  // panel above it is simply hidden.
  GetGameObject().SetActive(false);
  if (UI_FeedbackPanel* panel = GetFeedbackPanel()) {
    panel->SetBlackBack(false);
  }
}

UI_FeedbackPanel* UI_PopupBase::GetFeedbackPanel() const {
  // The search goes upwards on every call, so it still works after ClosePanel has deactivated the
  // popup's own object.
  return GetGameObject().GetComponentInParent<UI_FeedbackPanel>();
}

// The path may go down several levels, such as "OkBtn/Label". The error names both the popup and
// the path, so the faulty scene object can be found from the message.
engine::GameObject& UI_PopupBase::Child(std::string_view path) const {
  engine::GameObject* child = GetGameObject().FindChild(path);
  if (child == nullptr) {
    throw PopupContentError("popup \"" + GetGameObject().GetName() + "\" has no child \"" + std::string(path) +
                            "\"");
  }
  return *child;
}

void UI_PopupBase::SetChildText(std::string_view path, std::string_view text) const {
  auto* label = Child(path).GetComponent<engine::ui::Label>();
  if (label == nullptr) {
    throw PopupContentError("popup child \"" + std::string(path) + "\" has no label");
  }
  label->SetText(text);
}

void UI_PopupBase::SetChildSprite(std::string_view path, std::string_view sprite) const {
  auto* picture = Child(path).GetComponent<engine::ui::Sprite>();
  if (picture == nullptr) {
    throw PopupContentError("popup child \"" + std::string(path) + "\" has no sprite");
  }
  // Only the name is replaced; size and depth stay as the builder set them.
  picture->SetSpriteName(sprite);
}

void UI_PopupBase::ShowSelf() { GetGameObject().SetActive(true); }

// --- UI_Ok ---------------------------------------------------------------------------------

void UI_Ok::Show(std::string_view text, State state) {
  ShowSelf();
  m_pState = state;
  SetChildText("Label", text);
}

void UI_Ok::OkBtn() {
  ClosePanel();
  // The tutorial step does not depend on the popup's state, and it is advanced before the switch,
  // so it also counts when the state then quits or loads another scene.
  if (TutorialGate::IsEnable() && TutorialGate::GetNowStep() == kTutorialPopupStep) {
    TutorialGate::NextStep();
  }
  switch (m_pState) {
    case State::GameExit:
      SubUtill::Quit();
      break;
    case State::ReStart:
      LoadLevel("LoginScene");
      break;
    case State::Update:
      platform::Device::Instance().OpenURL(SubUtill::GetGameMarketLink());
      break;
    case State::UnlockOccupation:
      // Both conditions are needed: outside the lobby, or while m_isPvPMatch is false, OK only
      // closes the popup.
      if (HasLobbyController() && PlayerManager::GetInst().m_isPvPMatch) {
        if (UI_FeedbackPanel* panel = GetFeedbackPanel()) {
          const LanguageManager& lang = LanguageManager::GetInst();
          panel->OpenImgOkPanel(lang.GetText("PVP_UNLOCK_SHOW"), lang.GetText("PVP_UNLCOK_SHOW2"),
                                "lobby_1_caution_4", UI_ImgOk::State::Normal);
        }
      }
      break;
    // These states only close. They are listed instead of covered by a default, so a compiler that
    // checks enum switches can point out a state added later.
    case State::Normal:
    case State::VideoEndExplore:
    case State::LobbyRandomAdBox:
      break;
  }
}

// --- UI_OkCancel ---------------------------------------------------------------------------

void UI_OkCancel::Show(std::string_view text, State state, bool isImg, SideData sideData) {
  ShowSelf();
  m_pState = state;
  // The new side data always replaces the old, so passing null also clears what an earlier Show
  // left behind.
  m_pJsonData = std::move(sideData);
  SetChildText("Label", text);
  // The position and the picture are set in both cases because the popup is reused: after a Show
  // with the picture, the label would otherwise stay at -30 and "Caution" would stay visible.
  Child("Label").GetTransform().SetLocalPosition(isImg ? engine::Vector3{0.0f, -30.0f, 0.0f}
                                                       : engine::Vector3{0.0f, 20.0f, 0.0f});
  Child("Caution").SetActive(isImg);
}

void UI_OkCancel::OkBtn() {
  ClosePanel();
  // Copied: the action may reopen this popup with another state or handler. The side data
  // is taken out, so what it carried (a transfer password) does not outlive the answer.
  const PopupActions::OkCancelHandler handler =
      PopupActions::Get().okCancelOk.at(static_cast<std::size_t>(m_pState));
  // The data is taken out before the handler runs, not after. A handler that reopens this popup
  // stores new side data through Show, and clearing the field afterwards would erase it.
  const SideData side = std::move(m_pJsonData);
  m_pJsonData = nullptr;
  if (handler) {
    handler(side);
  }
}

void UI_OkCancel::CancelBtn() {
  ClosePanel();
  const PopupActions::Hooks& hooks = PopupActions::Get();
  // The banner is closed whatever the state is, and before the state's own cancel action runs.
  if (hooks.closeOfferWallBanner) {
    hooks.closeOfferWallBanner();
  }
  // The state's number is the index into the table, so Exit uses entry 5. Renumbering the enum
  // would therefore attach actions to the wrong states, and at() throws for an index outside the
  // table. An empty entry means that cancel only closes.
  const PopupActions::OkCancelHandler handler = hooks.okCancelCancel.at(static_cast<std::size_t>(m_pState));
  const SideData side = std::move(m_pJsonData);
  m_pJsonData = nullptr;
  if (handler) {
    handler(side);
  }
}

// --- UI_ImgOk, UI_ImgOkCanel -----------------------------------------------------------------

void UI_ImgOk::Show(std::string_view text, std::string_view warning, std::string_view picture, State state) {
  ShowSelf();
  m_pState = state;
  SetChildText("Label", text);
  SetChildText("Warning", warning);
  SetChildSprite("Img", picture);
}

void UI_ImgOk::OkBtn() { ClosePanel(); }

void UI_ImgOkCanel::Show(std::string_view text, std::string_view warning, std::string_view picture,
                         State state) {
  ShowSelf();
  m_eState = state;
  SetChildText("Label", text);
  SetChildText("Warning", warning);
  SetChildSprite("Img", picture);
  // The sprites and captions are set on every Show, since the same popup serves both states and
  // would otherwise keep the captions of the previous one.
  SetChildSprite("OkBtn", "lobby_btn_green");
  SetChildSprite("CancelBtn", "lobby_btn_red");
  const LanguageManager& lang = LanguageManager::GetInst();
  const bool isInventory = state == State::LackInventory;
  SetChildText("OkBtn/Label", lang.GetText(isInventory ? "INVENTORY" : "OK"));
  SetChildText("CancelBtn/Label", lang.GetText(isInventory ? "GOBACK" : "CANCEL"));
}

void UI_ImgOkCanel::OkBtn() {
  ClosePanel();
  const PopupActions::Hooks& hooks = PopupActions::Get();
  // ClosePanel leaves m_eState untouched, so the hook still receives the state of the last Show.
  // Without a hook, OK only closes.
  if (hooks.imgOkCancelOk) {
    hooks.imgOkCancelOk(m_eState);
  }
}

void UI_ImgOkCanel::CancelBtn() { ClosePanel(); }

// --- UI_BanishOkCancel -----------------------------------------------------------------------

void UI_BanishOkCancel::Show(std::string_view text1, std::string_view text2, State state, SideData sideData) {
  ShowSelf();
  m_eState = state;
  m_pJsonData = std::move(sideData);
  SetChildText("Label1", text1);
  SetChildText("Label2", text2);
}

void UI_BanishOkCancel::OkBtn() {
  ClosePanel();
  // Stays false for the states that have no such choice, and is passed to Decide in every case.
  bool isListKick = false;
  if (m_eState == State::CitizenKick || m_eState == State::WaitCitizenKick) {
    // The pointer is checked before it is dereferenced below. The throw comes after the popup has
    // closed but before any removal, so no character is lost when the data is missing.
    if (!m_pJsonData) {
      throw TolvyJson::JsonError("banish popup: side data with \"isListKick\" is missing");
    }
    isListKick = TolvyJson::ReadBool(*m_pJsonData, "isListKick");
  }
  const PopupActions::Hooks& hooks = PopupActions::Get();
  // An empty optional tells Decide that no character is selected; a missing hook is treated the
  // same way.
  const std::optional<int> selected = hooks.selectCharacterSrl ? hooks.selectCharacterSrl() : std::nullopt;
  // Decide returns either a warning to show or a list of characters to remove. The waiting list is
  // dereferenced for every state, so m_lWaitCharacterList must be set before OK can be pressed,
  // even for kicks that do not concern waiting characters.
  const BanishOkAction action =
      BanishOkAction::Decide(m_eState, isListKick, selected, *PlayerManager::GetInst().m_lWaitCharacterList);
  if (action.m_isWarning) {
    if (UI_FeedbackPanel* panel = GetFeedbackPanel()) {
      // The warning opens after this popup has closed, so the backdrop is on again. Its OK and
      // cancel are then handled by UI_OkCancel under m_eWarningState, and it gets no side data.
      panel->OpenOkCancelPanel(LanguageManager::GetInst().GetText(action.m_strWarningTextId),
                               action.m_eWarningState, true, nullptr);
    }
    // The return stands outside the panel check on purpose of the rule that a warning blocks
    // removal: if no panel can show it, still nothing is removed.
    return;
  }
  if (hooks.removeCharacter) {
    hooks.removeCharacter(action.m_lSrls, action.m_iType);
  }
}

// There is nothing to undo, because removal starts only in OkBtn.
void UI_BanishOkCancel::CancelBtn() { ClosePanel(); }
