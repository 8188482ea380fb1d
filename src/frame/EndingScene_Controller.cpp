// The ending scene: its timeline, its close button and its builder.
//
// Sections: helpers, EndingScene_Controller, BuildEndingScene.

#include "frame/EndingScene_Controller.h"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "frame/AutoFade.h"
#include "frame/SoundManager.h"
#include "frame/SubUtill.h"
#include "frame/UiButton.h"
#include "net/PlayerManager.h"

// --- helpers ---------------------------------------------------------------------------------

namespace {

/// A child of the ending panel the timeline needs; a scene without it is a content fault.
engine::GameObject& PanelChild(const engine::GameObject& panel, std::string_view name) {
  // Throws instead of returning null, so Start can work with plain references and a wrongly built
  // panel fails at once with the name of the absent child.
  engine::GameObject* child = panel.FindChild(name);
  if (child == nullptr) {
    throw std::runtime_error("ending panel has no child '" + std::string(name) + "'");
  }
  return *child;
}

/// Sets the alpha of the object's widget, or of its panel when it has no widget.
void SetAlpha(engine::GameObject& object, float alpha) {
  // The widget wins when an object has both; an object with neither keeps its look, without an
  // error.
  if (auto* widget = object.GetComponent<engine::ui::Widget>()) {
    widget->SetAlpha(alpha);
  } else if (auto* panel = object.GetComponent<engine::ui::Panel>()) {
    panel->SetAlpha(alpha);
  }
}

/// Shows the object at alpha 0 (when it still exists).
void ShowTransparent(const engine::Ref<engine::GameObject>& object) {
  if (engine::GameObject* o = object.Get()) {
    o->SetActive(true);
    SetAlpha(*o, 0.0f);
  }
}

// The start value is given explicitly, so the fade runs from 0 whatever alpha the object has when
// its turn comes.
engine::tween::Tween LinearFadeIn(engine::GameObject& object) {
  engine::tween::Tween tween = engine::tween::Alpha(object, 1.0f, 1.0f);
  tween.From(0.0f).SetEase(engine::tween::Ease::Linear);
  return tween;
}

}  // namespace

// --- EndingScene_Controller ------------------------------------------------------------------

void EndingScene_Controller::Start() {
  if (engine::GameObject* uiRoot = engine::GameObject::Find("UI Root")) {
    SubUtill::FontChange(*uiRoot, m_pFont);
  }
  SoundManager::Instance().Stop("explore");

  // The panel reference has to be set before Start runs; the builder assigns it right after adding
  // the component.
  engine::GameObject& panel = *m_pEndingPanel;
  panel.SetActive(true);
  // All four children are looked up before the first one is hidden, so a failed lookup throws
  // before any child has been changed.
  engine::GameObject& closeBtn = PanelChild(panel, "CloseBtn");
  engine::GameObject& comment = PanelChild(panel, "Comment");
  engine::GameObject& label = PanelChild(panel, "Label");
  engine::GameObject& grid = PanelChild(panel, "Grid");
  closeBtn.SetActive(false);
  comment.SetActive(false);
  label.SetActive(false);
  // Refs: the timeline's callbacks run on later frames, when a row may be gone.
  std::vector<engine::Ref<engine::GameObject>> rows;
  for (engine::GameObject* row : grid.GetChildren()) {
    row->SetActive(false);
    rows.emplace_back(row);
  }
  comment.SetActive(true);
  // Alpha goes to 0 along with the activation, so the text cannot flash at full strength before
  // the first step of its fade.
  SetAlpha(comment, 0.0f);

  engine::Ref<engine::GameObject> labelRef(label);
  engine::Ref<engine::GameObject> closeRef(closeBtn);
  // Append puts a step after everything before it, while Join runs a step alongside the last
  // appended one. The order of the calls below is therefore the timeline itself, and moving a line
  // shifts every later step.
  m_kSequence = engine::tween::NewSequence();
  m_kSequence.SetTarget(*this);
  m_kSequence.Append(LinearFadeIn(comment));
  // The refs are captured by value because this callback runs after Start has returned and its
  // locals are gone. The objects become active a full second before their fade, which stays unseen
  // only because their alpha is set to 0 here.
  m_kSequence.AppendCallback([labelRef, rows] {
    ShowTransparent(labelRef);
    for (const auto& row : rows) ShowTransparent(row);
  });
  m_kSequence.AppendInterval(1.0f);
  m_kSequence.Append(LinearFadeIn(label));
  // The rows join the label's fade, so their number does not lengthen the timeline, and with an
  // empty grid the label simply fades alone. These refs are dereferenced within Start, just after
  // being collected, so they need no check, unlike those in the callbacks.
  for (const auto& row : rows) m_kSequence.Join(LinearFadeIn(*row));
  m_kSequence.AppendInterval(1.0f);
  m_kSequence.AppendCallback([closeRef] {
    if (engine::GameObject* close = closeRef.Get()) close->SetActive(true);
  });
}

// The flag is cleared before the load is requested, so it is already false when the lobby starts.
void EndingScene_Controller::OkBtn() {
  PlayerManager::GetInst().m_isAllClear = false;
  AutoFade::LoadLevel("LobbyScene");
}

// --- BuildEndingScene ------------------------------------------------------------------------

void BuildEndingScene() {
  // The names given to the panel and its children are part of the contract with Start, which finds
  // "CloseBtn", "Comment", "Label" and "Grid" by name and throws when one of them is renamed. "UI
  // Root" is looked up by name as well, but without it only the font change is skipped.
  engine::GameObject& root = engine::GameObject::Create("UI Root");
  engine::GameObject& panel = engine::GameObject::Create("EndingPanel", &root);
  panel.AddComponent<engine::ui::Panel>();

  engine::GameObject& comment = engine::GameObject::Create("Comment", &panel);
  comment.GetTransform().SetLocalPosition({0.0f, 500.0f, 0.0f});
  comment.AddComponent<engine::ui::Label>("The shelter has outlived the end of the world.", 40);

  engine::GameObject& label = engine::GameObject::Create("Label", &panel);
  label.GetTransform().SetLocalPosition({0.0f, 300.0f, 0.0f});
  label.AddComponent<engine::ui::Label>("Thank you for playing", 36);

  engine::GameObject& grid = engine::GameObject::Create("Grid", &panel);
  grid.GetTransform().SetLocalPosition({0.0f, 150.0f, 0.0f});
  auto& layout = grid.AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Vertical, 800.0f, 60.0f);
  const std::array<const char*, 4> credits = {"Planning", "Programming", "Art", "Sound"};
  // Each credit serves as both the object's name and its text. Start walks the grid's children
  // without using their names, so lines can be added or removed here freely.
  for (const char* line : credits) {
    engine::GameObject& row = engine::GameObject::Create(line, &grid);
    row.AddComponent<engine::ui::Label>(line, 30);
  }
  // The layout runs once, after the last row is created and while the rows are still active; a row
  // added below this call would not be placed by it.
  layout.Reposition();

  engine::GameObject& closeBtn = engine::GameObject::Create("CloseBtn", &panel);
  closeBtn.GetTransform().SetLocalPosition({0.0f, -700.0f, 0.0f});
  auto& sprite = closeBtn.AddComponent<engine::ui::Sprite>("Common", "lobby_btn_green");
  sprite.SetSize(300.0f, 100.0f);
  auto& button = closeBtn.AddComponent<engine::ui::Button>();
  closeBtn.AddComponent<UiButton>();

  // Hidden until the timeline shows them: the scene is in place one frame before its
  // controller starts, and that frame's taps must not reach the close button.
  for (engine::GameObject* child : {&comment, &label, &closeBtn}) child->SetActive(false);
  for (engine::GameObject* row : grid.GetChildren()) row->SetActive(false);

  engine::GameObject& controllerObject = engine::GameObject::Create("SceneController");
  auto& controller = controllerObject.AddComponent<EndingScene_Controller>();
  // Start reads both fields, so they must be filled in before the controller's first frame.
  controller.m_pEndingPanel = &panel;
  controller.m_pFont = "Font_Main";
  // The click is bound last because the button is created before the controller it calls. The
  // handler outlives this function, so it holds a Ref and not the local reference.
  engine::Ref<EndingScene_Controller> controllerRef(controller);
  button.AddOnClick([controllerRef] { controllerRef->OkBtn(); });
}
