// The feedback panel's open and close calls, and the template that builds it.
//
// Sections:
//   UI_FeedbackPanel
//   builder helpers
//   BuildFeedbackPanel

#include "frame/UI_FeedbackPanel.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiTypes.h"
#include "engine/ui/Widget.h"
#include "frame/UiButton.h"

// --- UI_FeedbackPanel --------------------------------------------------------------------

UI_FeedbackPanel* UI_FeedbackPanel::FindInScene() {
  // The lookup runs on every call and nothing is cached, so the answer follows the scene. Null
  // means either that the object is missing or that it carries no UI_FeedbackPanel, and callers
  // must check for it.
  engine::GameObject* object = engine::GameObject::FindIncludingInactive(kPath);
  return object != nullptr ? object->GetComponent<UI_FeedbackPanel>() : nullptr;
}

// The Open calls run this before they touch the backdrop. An unset field therefore throws while
// the screen is unchanged; checked later, it would leave the backdrop on with no popup whose
// ClosePanel could turn it off. The name serves only the error message.
template <class T>
T& UI_FeedbackPanel::Require(const engine::Ref<T>& field, const char* name) {
  T* popup = field.Get();
  if (popup == nullptr) {
    throw PopupContentError(std::string("feedback panel field ") + name + " is not set");
  }
  return *popup;
}

void UI_FeedbackPanel::SetBlackBack(bool active) {
  // An unset backdrop is tolerated, unlike an unset popup: the dialogs then open and close without
  // dimming.
  if (engine::GameObject* back = m_pBlackBack.Get()) {
    back->SetActive(active);
  }
}

void UI_FeedbackPanel::OpenOkPanel(std::string_view text, UI_Ok::State state) {
  UI_Ok& popup = Require(m_pOkPanel, "m_pOkPanel");
  SetBlackBack(true);
  // Show activates the popup's object itself and keeps the state, which UI_Ok::OkBtn reads when
  // the player answers.
  popup.Show(text, state);
}

// The side data is handed on to the popup, which keeps it until a button is pressed or the next
// Show replaces it. Null is allowed here; BanishOkCancel's warning passes it.
void UI_FeedbackPanel::OpenOkCancelPanel(std::string_view text, UI_OkCancel::State state, bool isImg,
                                         SideData sideData) {
  UI_OkCancel& popup = Require(m_pOkCancelPanel, "m_pOkCancelPanel");
  SetBlackBack(true);
  popup.Show(text, state, isImg, std::move(sideData));
}

void UI_FeedbackPanel::OpenImgOkPanel(std::string_view text, std::string_view warning, std::string_view picture,
                                      UI_ImgOk::State state) {
  UI_ImgOk& popup = Require(m_pImgOkPanel, "m_pImgOkPanel");
  SetBlackBack(true);
  // The picture is a sprite name that Show gives to the child "Img"; BuildFeedbackPanel makes that
  // child's sprite with the atlas kAtlas.
  popup.Show(text, warning, picture, state);
}

void UI_FeedbackPanel::OpenImgOkCancelPanel(std::string_view text, std::string_view warning,
                                            std::string_view picture, UI_ImgOkCanel::State state) {
  UI_ImgOkCanel& popup = Require(m_pImgOkCancelPanel, "m_pImgOkCancelPanel");
  SetBlackBack(true);
  // The state does more here than select the OK action: Show also picks the captions of both
  // buttons from it.
  popup.Show(text, warning, picture, state);
}

// For CitizenKick and WaitCitizenKick the side data must contain "isListKick", because
// UI_BanishOkCancel::OkBtn throws without it. That error appears only when OK is pressed, not
// here. The other states never read the side data.
void UI_FeedbackPanel::OpenBanishOkCancelPanel(std::string_view text1, std::string_view text2,
                                               UI_BanishOkCancel::State state, SideData sideData) {
  UI_BanishOkCancel& popup = Require(m_pBanishOkCancelPanel, "m_pBanishOkCancelPanel");
  SetBlackBack(true);
  popup.Show(text1, text2, state, std::move(sideData));
}

void UI_FeedbackPanel::OpenLoadingPanel(std::string_view text) {
  engine::GameObject* loading = m_pLoadingPanel.Get();
  if (loading == nullptr) {
    throw PopupContentError("feedback panel field m_pLoadingPanel is not set");
  }
  loading->SetActive(true);
  // The label is taken by position, not by name, so it must stay the overlay's first child. The
  // count is checked first because an empty overlay has no child 0 to ask for.
  if (loading->GetChildCount() == 0) {
    throw PopupContentError("the loading overlay has no child for its label");
  }
  auto* label = loading->GetChild(0).GetComponent<engine::ui::Label>();
  if (label == nullptr) {
    throw PopupContentError("the first child of the loading overlay has no label");
  }
  label->SetText(text);
}

void UI_FeedbackPanel::CloseLoadingPanel() {
  // An unset overlay is ignored here although OpenLoadingPanel throws for it, so this can be
  // called without knowing whether the overlay was ever opened.
  if (engine::GameObject* loading = m_pLoadingPanel.Get()) {
    loading->SetActive(false);
  }
}

// --- builder helpers ---------------------------------------------------------------------

namespace {

using engine::GameObject;
using engine::Vector3;

constexpr float kScreenW = engine::ui::kScreenWidth;
constexpr float kScreenH = engine::ui::kScreenHeight;
// Depths inside the feedback panel: backdrop; the error overlay, which darkens the scene
// behind a crash popup but must leave that popup (and the exit popup the back key opens
// after it) answerable, so it lies under every popup; popup frame, its texts and pictures,
// its buttons; the loading overlay above every popup.
constexpr int kDepthBack = 0;
// The error overlay's label lies one above it, at 2, which is still under the popup frames at 3.
// Raising this value by one would put that label level with the frames.
constexpr int kDepthError = 1;
constexpr int kDepthFrame = 3;
constexpr int kDepthContent = 4;
// Button captions are drawn at kDepthButton + 1 = 6, so the gap up to kDepthLoading must keep room
// for them.
constexpr int kDepthButton = 5;
constexpr int kDepthLoading = 10;
// The panel's depth puts the popups above every panel of the scene.
constexpr int kPanelDepth = 1000;
constexpr const char* kAtlas = "common";

// The position is local to the parent, so the coordinates in BuildFeedbackPanel are offsets from
// the popup's own origin; without one the child sits on that origin.
GameObject& Child(GameObject& parent, const char* name, Vector3 position = {}) {
  GameObject& child = GameObject::Create(name, &parent);
  child.GetTransform().SetLocalPosition(position);
  return child;
}

/// A full-screen widget that takes every touch under it (a dimming or blocking layer).
void AddBlocker(GameObject& object, int depth, engine::ui::Color color) {
  auto& widget = object.AddComponent<engine::ui::Widget>(kScreenW, kScreenH);
  widget.SetDepth(depth);
  widget.SetColor(color);
  widget.SetHitArea(true);
}

// The text starts empty because the Show calls and OpenLoadingPanel fill it by looking the label
// up. The default depth suits popup texts; captions and overlay labels pass their own.
engine::ui::Label& AddLabel(GameObject& parent, const char* name, Vector3 position, int depth = kDepthContent) {
  GameObject& object = Child(parent, name, position);
  auto& label = object.AddComponent<engine::ui::Label>("", 36);
  label.SetDepth(depth);
  return label;
}

/// The popup's frame: a picture that takes the touches that miss its buttons.
void AddFrame(GameObject& popup, float width, float height) {
  auto& frame = popup.AddComponent<engine::ui::Sprite>(kAtlas, "popup_back");
  frame.SetSize(width, height);
  frame.SetDepth(kDepthFrame);
  // Without the hit area, a touch beside a button would fall through the frame to whatever lies
  // under it.
  frame.SetHitArea(true);
}

/// A button with its picture, optional caption child "Label", click sound and handler.
template <class Handler>
GameObject& AddButton(GameObject& popup, const char* name, Vector3 position, const char* sprite, bool caption,
                      Handler handler) {
  GameObject& object = Child(popup, name, position);
  auto& picture = object.AddComponent<engine::ui::Sprite>(kAtlas, sprite);
  picture.SetSize(300.0f, 110.0f);
  picture.SetDepth(kDepthButton);
  auto& button = object.AddComponent<engine::ui::Button>();
  object.AddComponent<UiButton>();
  button.AddOnClick(std::move(handler));
  if (caption) {
    // The caption lies one above its button's picture, 6 over 5, or the picture could cover it.
    // Its path from the popup is the button's name plus "/Label", as UI_ImgOkCanel::Show uses it.
    AddLabel(object, "Label", {}, kDepthButton + 1);
  }
  return object;
}

/// Calls `method` on the popup while it exists (the button outlives nothing, but a
/// handler must never reach a destroyed popup).
template <class Popup>
auto Call(Popup& popup, void (Popup::*method)()) {
  // Popup is deduced from both arguments, so the method must be declared in the popup's own class.
  // Passing the inherited ClosePanel would deduce UI_PopupBase from the second argument and not
  // compile, which is why UI_ImgOk and UI_ImgOkCanel have small handlers that only close.
  return [ref = engine::Ref<Popup>(&popup), method] {
    if (Popup* p = ref.Get()) {
      (p->*method)();
    }
  };
}

// Used for "Img", whose sprite is chosen by Show, and for "Caution", which UI_OkCancel::Show only
// switches on or off.
void AddPicture(GameObject& popup, const char* name, Vector3 position) {
  GameObject& object = Child(popup, name, position);
  auto& picture = object.AddComponent<engine::ui::Sprite>(kAtlas, "");
  picture.SetSize(240.0f, 240.0f);
  picture.SetDepth(kDepthContent);
}

}  // namespace

// --- BuildFeedbackPanel --------------------------------------------------------------------

UI_FeedbackPanel& BuildFeedbackPanel(engine::GameObject& uiRoot) {
  // FindInScene searches for "UI Root/FeedbackPanel", so uiRoot must be the object with that name
  // or the finished panel cannot be found.
  GameObject& root = Child(uiRoot, UI_FeedbackPanel::kObjectName);
  auto& uiPanel = root.AddComponent<engine::ui::Panel>();
  uiPanel.SetDepth(kPanelDepth);
  auto& panel = root.AddComponent<UI_FeedbackPanel>();

  GameObject& back = Child(root, UI_FeedbackPanel::kBlackBackName);
  AddBlocker(back, kDepthBack, engine::ui::Color{0.0f, 0.0f, 0.0f, 0.6f});
  panel.m_pBlackBack = &back;

  {
    GameObject& object = Child(root, UI_FeedbackPanel::kOkName);
    AddFrame(object, 900.0f, 560.0f);
    // The popup component sits on the same object as the frame and above its texts and buttons, so
    // ClosePanel hides them all by deactivating one object. That object must stay under root,
    // since GetFeedbackPanel searches the parents.
    auto& popup = object.AddComponent<UI_Ok>();
    AddLabel(object, "Label", {0.0f, 40.0f, 0.0f});
    AddButton(object, "OkBtn", {0.0f, -190.0f, 0.0f}, "lobby_btn_green", true, Call(popup, &UI_Ok::OkBtn));
    panel.m_pOkPanel = &popup;
  }
  {
    GameObject& object = Child(root, UI_FeedbackPanel::kOkCancelName);
    AddFrame(object, 900.0f, 620.0f);
    auto& popup = object.AddComponent<UI_OkCancel>();
    AddPicture(object, "Caution", {0.0f, 150.0f, 0.0f});
    // This position is only a start value: every UI_OkCancel::Show moves the label to y 20 without
    // the picture or y -30 with it.
    AddLabel(object, "Label", {0.0f, 20.0f, 0.0f});
    // The two buttons are 340 apart (-170 to 170) and their pictures 300 wide, which leaves a gap
    // of 40 between them.
    AddButton(object, "OkBtn", {-170.0f, -220.0f, 0.0f}, "lobby_btn_green", true,
              Call(popup, &UI_OkCancel::OkBtn));
    AddButton(object, "CancelBtn", {170.0f, -220.0f, 0.0f}, "lobby_btn_red", true,
              Call(popup, &UI_OkCancel::CancelBtn));
    panel.m_pOkCancelPanel = &popup;
  }
  {
    GameObject& object = Child(root, UI_FeedbackPanel::kImgOkName);
    AddFrame(object, 900.0f, 900.0f);
    auto& popup = object.AddComponent<UI_ImgOk>();
    AddPicture(object, "Img", {0.0f, 230.0f, 0.0f});
    AddLabel(object, "Label", {0.0f, 40.0f, 0.0f});
    // Show finds these children by the literal names "Label", "Warning" and "Img"; renaming one
    // here makes it throw PopupContentError.
    AddLabel(object, "Warning", {0.0f, -120.0f, 0.0f});
    AddButton(object, "OkBtn", {0.0f, -340.0f, 0.0f}, "lobby_btn_green", true, Call(popup, &UI_ImgOk::OkBtn));
    panel.m_pImgOkPanel = &popup;
  }
  {
    GameObject& object = Child(root, UI_FeedbackPanel::kImgOkCancelName);
    AddFrame(object, 900.0f, 900.0f);
    auto& popup = object.AddComponent<UI_ImgOkCanel>();
    AddPicture(object, "Img", {0.0f, 230.0f, 0.0f});
    AddLabel(object, "Label", {0.0f, 40.0f, 0.0f});
    AddLabel(object, "Warning", {0.0f, -120.0f, 0.0f});
    // Both buttons of this popup need their caption child, because UI_ImgOkCanel::Show writes to
    // "OkBtn/Label" and "CancelBtn/Label" and throws when either is missing.
    AddButton(object, "OkBtn", {-170.0f, -340.0f, 0.0f}, "lobby_btn_green", true,
              Call(popup, &UI_ImgOkCanel::OkBtn));
    AddButton(object, "CancelBtn", {170.0f, -340.0f, 0.0f}, "lobby_btn_red", true,
              Call(popup, &UI_ImgOkCanel::CancelBtn));
    panel.m_pImgOkCancelPanel = &popup;
  }
  {
    GameObject& object = Child(root, UI_FeedbackPanel::kBanishName);
    AddFrame(object, 900.0f, 620.0f);
    auto& popup = object.AddComponent<UI_BanishOkCancel>();
    AddLabel(object, "Label1", {0.0f, 80.0f, 0.0f});
    AddLabel(object, "Label2", {0.0f, -40.0f, 0.0f});
    AddButton(object, "OkBtn", {-170.0f, -220.0f, 0.0f}, "lobby_btn_green", true,
              Call(popup, &UI_BanishOkCancel::OkBtn));
    AddButton(object, "CancelBtn", {170.0f, -220.0f, 0.0f}, "lobby_btn_red", true,
              Call(popup, &UI_BanishOkCancel::CancelBtn));
    panel.m_pBanishOkCancelPanel = &popup;
  }
  {
    GameObject& loading = Child(root, UI_FeedbackPanel::kLoadingName);
    AddBlocker(loading, kDepthLoading, engine::ui::Color{0.0f, 0.0f, 0.0f, 0.3f});
    // This must remain the first child made under the overlay, as OpenLoadingPanel writes to child
    // 0. Its depth of 11 keeps the text above the overlay's own layer at 10.
    AddLabel(loading, "Label", {}, kDepthLoading + 1);
    panel.m_pLoadingPanel = &loading;
  }
  {
    // No field of the panel refers to this overlay; it can be reached only through its name,
    // kErrorName.
    GameObject& error = Child(root, UI_FeedbackPanel::kErrorName);
    AddBlocker(error, kDepthError, engine::ui::Color{0.0f, 0.0f, 0.0f, 0.8f});
    AddLabel(error, "Label", {}, kDepthError + 1);
  }

  // Everything but the panel itself starts hidden.
  for (GameObject* child : root.GetChildren()) {
    // This runs last so that it reaches every child made above. Only the direct children are
    // switched off; labels and buttons keep their own flag, so Show needs to activate just the
    // popup's object.
    child->SetActive(false);
  }
  return panel;
}
