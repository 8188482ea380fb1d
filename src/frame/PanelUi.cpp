// Child lookups, writes and layout builders shared by the lobby panels.

#include "frame/PanelUi.h"

#include <utility>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"

namespace panelui {

namespace {

// Builds the error text from the layout's name, the missing part and the path, for example "panel
// layout Shop lacks the label Title". Being [[noreturn]], it lets callers dereference their
// pointer right after the null check.
[[noreturn]] void Missing(const engine::GameObject& root, std::string_view path, std::string_view what) {
  throw PanelLayoutError("panel layout " + root.GetName() + " lacks " + std::string(what) + " " +
                         std::string(path));
}

}  // namespace

// --- lookups ------------------------------------------------------------------------------

engine::GameObject& Child(const engine::GameObject& root, std::string_view path) {
  // An empty path means the root itself, so the writers below can also address the object they are
  // given. The cast drops const because the lookups take a const root yet hand back an object to
  // change.
  if (path.empty()) return const_cast<engine::GameObject&>(root);
  engine::GameObject* child = root.FindChild(path);
  if (child == nullptr) Missing(root, path, "the child");
  return *child;
}

engine::ui::Label& LabelAt(const engine::GameObject& root, std::string_view path) {
  // Child throws first when the object is absent, so the check below reports a child that exists
  // but carries no label.
  auto* label = Child(root, path).GetComponent<engine::ui::Label>();
  if (label == nullptr) Missing(root, path, "the label");
  return *label;
}

engine::ui::Sprite& SpriteAt(const engine::GameObject& root, std::string_view path) {
  auto* sprite = Child(root, path).GetComponent<engine::ui::Sprite>();
  if (sprite == nullptr) Missing(root, path, "the sprite");
  return *sprite;
}

// --- writes -------------------------------------------------------------------------------

void SetText(const engine::GameObject& root, std::string_view path, std::string_view text) {
  LabelAt(root, path).SetText(text);
}

std::string GetText(const engine::GameObject& root, std::string_view path) { return LabelAt(root, path).GetText(); }

void SetSprite(const engine::GameObject& root, std::string_view path, std::string_view sprite,
               std::string_view atlas) {
  engine::ui::Sprite& picture = SpriteAt(root, path);
  picture.SetSpriteName(sprite);
  if (!atlas.empty()) picture.SetAtlas(atlas);
}

void SetColor(const engine::GameObject& root, std::string_view path, engine::ui::Color color) {
  // Asks for the Widget type instead of a label or a sprite, so one call serves whichever
  // component answers to it.
  auto* widget = Child(root, path).GetComponent<engine::ui::Widget>();
  if (widget == nullptr) Missing(root, path, "the widget");
  widget->SetColor(color);
}

void SetShown(const engine::GameObject& root, std::string_view path, bool shown) {
  Child(root, path).SetActive(shown);
}

bool IsShownSelf(const engine::GameObject& root, std::string_view path) { return Child(root, path).IsActiveSelf(); }

void SetBar(const engine::GameObject& root, std::string_view path, float value) {
  auto* bar = Child(root, path).GetComponent<engine::ui::ProgressBar>();
  if (bar == nullptr) Missing(root, path, "the bar");
  bar->SetValue(value);
}

float GetBar(const engine::GameObject& root, std::string_view path) {
  auto* bar = Child(root, path).GetComponent<engine::ui::ProgressBar>();
  if (bar == nullptr) Missing(root, path, "the bar");
  return bar->GetValue();
}

void SetLocal(const engine::GameObject& root, std::string_view path, float x, float y) {
  // Resets z to 0 on every write; stacking among widgets is given by SetDepth in the builders
  // instead.
  Child(root, path).GetTransform().SetLocalPosition({x, y, 0.0f});
}

// --- building -----------------------------------------------------------------------------

engine::GameObject& Node(engine::GameObject& parent, std::string_view name, float x, float y) {
  // The parent is given at creation, before the position is set, so x and y count from the parent.
  engine::GameObject& object = engine::GameObject::Create(std::string(name), &parent);
  object.GetTransform().SetLocalPosition({x, y, 0.0f});
  return object;
}

engine::ui::Label& Text(engine::GameObject& parent, std::string_view name, float x, float y, int depth,
                        std::string_view text) {
  engine::ui::Label& label = Node(parent, name, x, y).AddComponent<engine::ui::Label>(text, 24);
  label.SetDepth(depth);
  return label;
}

engine::ui::Sprite& Picture(engine::GameObject& parent, std::string_view name, std::string_view atlas,
                            std::string_view sprite, float x, float y, float width, float height, int depth) {
  engine::ui::Sprite& picture = Node(parent, name, x, y).AddComponent<engine::ui::Sprite>(atlas, sprite);
  picture.SetSize(width, height);
  picture.SetDepth(depth);
  return picture;
}

engine::GameObject& Bar(engine::GameObject& parent, std::string_view name, float x, float y, float width,
                        int depth) {
  // The same sprite is the drawn gauge and the bar's foreground, so it has to exist before
  // SetForeground takes its address. Sprite and bar sit on one object, which lets SetBar and
  // SpriteAt use the same path.
  engine::ui::Sprite& picture = Picture(parent, name, "lobby", "lobby_gauge", x, y, width, 16.0f, depth);
  engine::ui::ProgressBar& bar = picture.GetGameObject().AddComponent<engine::ui::ProgressBar>();
  bar.SetForeground(&picture);
  return picture.GetGameObject();
}

// Removes index 0 until none are left, since the list shrinks with each removal: counting up over
// three children would destroy the first and third and skip the second. The loop relies on
// DestroyImmediate detaching the child at once; a deferred destroy would leave the count unchanged
// and the loop would not end.
void ClearChildren(engine::GameObject& parent) {
  while (parent.GetChildCount() > 0) engine::DestroyImmediate(parent.GetChild(0));
}

engine::GameObject& ButtonAt(engine::GameObject& parent, std::string_view name, std::string_view atlas,
                             std::string_view sprite, float x, float y, float width, float height, int depth,
                             std::function<void()> onClick) {
  engine::GameObject& object = Picture(parent, name, atlas, sprite, x, y, width, height, depth).GetGameObject();
  engine::ui::Button& button = object.AddComponent<engine::ui::Button>();
  // An empty function is not registered, because calling an empty std::function throws
  // std::bad_function_call; such a button can get its action later.
  if (onClick) button.AddOnClick(std::move(onClick));
  return object;
}

}  // namespace panelui
