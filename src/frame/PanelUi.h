#pragma once
// Small helpers that panels and screens built in code (the lobby's panels, the stage's
// result screens) use to address the named children of their layout and to build it.
//
// Sections:
//   lookups  - a child by relative path; a missing child is a PanelLayoutError naming it
//   writes   - text, sprite, colour, shown flag, bar value, local position of a child
//   building - nodes, labels, sprites, bars and buttons for the panel builders
//   colours  - the label colours the citizen, map and item panels share

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {
class Label;
class Sprite;
class Button;
}  // namespace engine::ui

namespace panelui {

/// A layout that lacks a child a panel addresses.
class PanelLayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// --- lookups ------------------------------------------------------------------------------

/// The descendant of `root` at `path` (inactive ones included); PanelLayoutError when absent.
engine::GameObject& Child(const engine::GameObject& root, std::string_view path);
/// The label on the child at `path`; PanelLayoutError when the child or its label is absent.
engine::ui::Label& LabelAt(const engine::GameObject& root, std::string_view path);
/// The sprite on the child at `path`; PanelLayoutError when absent.
engine::ui::Sprite& SpriteAt(const engine::GameObject& root, std::string_view path);

// --- writes -------------------------------------------------------------------------------

void SetText(const engine::GameObject& root, std::string_view path, std::string_view text);
std::string GetText(const engine::GameObject& root, std::string_view path);
/// Sets the sprite name, and the atlas when `atlas` is not empty.
void SetSprite(const engine::GameObject& root, std::string_view path, std::string_view sprite,
               std::string_view atlas = {});
void SetColor(const engine::GameObject& root, std::string_view path, engine::ui::Color color);
void SetShown(const engine::GameObject& root, std::string_view path, bool shown);
bool IsShownSelf(const engine::GameObject& root, std::string_view path);
/// The value of the progress bar on the child at `path`.
void SetBar(const engine::GameObject& root, std::string_view path, float value);
float GetBar(const engine::GameObject& root, std::string_view path);
void SetLocal(const engine::GameObject& root, std::string_view path, float x, float y);

// --- building -----------------------------------------------------------------------------

engine::GameObject& Node(engine::GameObject& parent, std::string_view name, float x = 0.0f, float y = 0.0f);
engine::ui::Label& Text(engine::GameObject& parent, std::string_view name, float x, float y, int depth,
                        std::string_view text = {});
engine::ui::Sprite& Picture(engine::GameObject& parent, std::string_view name, std::string_view atlas,
                            std::string_view sprite, float x, float y, float width, float height, int depth);
/// A sprite with a progress bar filling it ("Slider" children of the gauges).
engine::GameObject& Bar(engine::GameObject& parent, std::string_view name, float x, float y, float width,
                        int depth);
/// A sprite button that runs `onClick` on a tap.
engine::GameObject& ButtonAt(engine::GameObject& parent, std::string_view name, std::string_view atlas,
                             std::string_view sprite, float x, float y, float width, float height, int depth,
                             std::function<void()> onClick);

/// Destroys every child of `parent` at once (rows about to be rebuilt).
void ClearChildren(engine::GameObject& parent);

/// Deactivates `object` (built parts that start hidden) and hands it back.
inline engine::GameObject& Hidden(engine::GameObject& object) {
  object.SetActive(false);
  return object;
}

// --- colours ------------------------------------------------------------------------------

inline constexpr engine::ui::Color kOrdinary{0.94f, 0.94f, 0.94f, 1.0f};
inline constexpr engine::ui::Color kHighlight{1.0f, 0.92f, 0.0f, 1.0f};
inline constexpr engine::ui::Color kExceeded{0.9f, 0.21f, 0.21f, 1.0f};

}  // namespace panelui
