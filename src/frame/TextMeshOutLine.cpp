/*
 * Writes a text and its colours straight to the labels of an object and its direct children, so
 * the copies behind the text match it. Text and colours travel separately: Init copies only the
 * text, and each setter touches only its own colour.
 */
#include "frame/TextMeshOutLine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Label.h"

namespace {

engine::ui::Label& TextOf(const engine::GameObject& object) {
  auto* label = object.GetComponent<engine::ui::Label>();
  if (label == nullptr) {
    throw engine::NullRefError();
  }
  return *label;
}

}  // namespace

// Copies once; call it again after the object's own text changes.
void TextMeshOutLine::Init() {
  const engine::ui::Label& own = TextOf(GetGameObject());
  for (engine::GameObject* child : GetGameObject().GetChildren()) {
    TextOf(*child).SetText(own.GetText());
  }
}

void TextMeshOutLine::SetTextColor(engine::ui::Color color) {
  m_pTextColor = color;
  TextOf(GetGameObject()).SetColor(color);
}

void TextMeshOutLine::SetOutLineColor(engine::ui::Color color) {
  m_pOutTextColor = color;
  for (engine::GameObject* child : GetGameObject().GetChildren()) {
    TextOf(*child).SetColor(color);
  }
}
