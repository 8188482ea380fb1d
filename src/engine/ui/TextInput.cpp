/*
 * Holds the text of an input field and keeps its label in step with it. Typing, deleting and
 * lowering the limit all pass through SetValue, which cuts the text, ignores an unchanged result,
 * redraws the label and then runs the change handlers. Init finds the label and captures the hint
 * lazily, so the field also works when used before Awake. Focus is not stored here: UiSystem holds
 * the one focused field.
 */
#include "engine/ui/TextInput.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextMetrics.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {

/// `text` cut to `limit` characters (0: uncut).
std::string_view CutToLimit(std::string_view text, int limit) {
  if (limit <= 0) {
    return text;
  }
  // Cuts between code points, so a multi-byte character stays whole: a limit of 2 on "aéb" keeps 3
  // bytes.
  return text.substr(0, BytesOfCodePoints(text, static_cast<std::size_t>(limit)));
}

}  // namespace

void TextInput::Awake() {
  if (Widget* w = GetComponent<Widget>()) {
    w->SetHitArea(true);
  }
  Init();
}

void TextInput::Init() {
  if (!m_pLabel) {
    m_pLabel = GetGameObject().GetComponentInChildren<Label>(true);
  }
  // Captured once, before UpdateLabel first writes a value to the label; otherwise that value
  // would be taken for the hint. Without a label the flag stays false and the next Init tries
  // again.
  if (!m_isDefaultSet) {
    if (Label* label = m_pLabel.Get()) {
      m_strDefaultText = label->GetText();
      m_isDefaultSet = true;
    }
  }
}

void TextInput::OnDisable() { Unfocus(); }

void TextInput::SetLabel(Label* label) {
  m_pLabel = label;
  UpdateLabel();
}

Label* TextInput::GetLabel() const { return m_pLabel.Get(); }

const std::string& TextInput::GetDefaultText() {
  Init();
  return m_strDefaultText;
}

void TextInput::SetDefaultText(std::string_view text) {
  m_strDefaultText.assign(text.data(), text.size());
  m_isDefaultSet = true;
  UpdateLabel();
}

void TextInput::SetCharacterLimit(int limit) {
  m_iCharacterLimit = limit < 0 ? 0 : limit;
  const std::string_view cut = CutToLimit(m_strValue, m_iCharacterLimit);
  if (cut.size() != m_strValue.size()) {
    SetValue(std::string(cut));
  }
}

void TextInput::SetPassword(bool password) {
  m_isPassword = password;
  UpdateLabel();
}

void TextInput::SetValue(std::string_view value) {
  Init();
  const std::string_view cut = CutToLimit(value, m_iCharacterLimit);
  if (cut == m_strValue) {
    return;
  }
  m_strValue.assign(cut.data(), cut.size());
  // The label is redrawn first, so change handlers find value and label in agreement.
  UpdateLabel();
  m_lOnChange.Invoke();
}

void TextInput::Insert(std::string_view text) {
  // Joined before the cut, so the limit applies to the whole value and one insert makes at most
  // one change.
  std::string next = m_strValue;
  next.append(text.data(), text.size());
  SetValue(next);
}

void TextInput::Backspace() {
  const std::size_t count = CodePointCount(m_strValue);
  if (count == 0) {
    return;
  }
  SetValue(std::string_view(m_strValue).substr(0, BytesOfCodePoints(m_strValue, count - 1)));
}

void TextInput::Submit() { m_lOnSubmit.Invoke(); }

std::string TextInput::DisplayText() {
  Init();
  if (m_strValue.empty()) {
    return m_strDefaultText;
  }
  if (m_isPassword) {
    // One star per code point, not per byte.
    return std::string(CodePointCount(m_strValue), '*');
  }
  return m_strValue;
}

void TextInput::UpdateLabel() {
  if (Label* label = m_pLabel.Get()) {
    label->SetText(DisplayText());
  }
}

bool TextInput::IsFocused() const { return UiSystem::Get().GetFocus() == this; }

void TextInput::Focus() { UiSystem::Get().SetFocus(this); }

void TextInput::Unfocus() {
  // Checked so that disabling this field does not take the focus from another one.
  if (IsFocused()) {
    UiSystem::Get().SetFocus(nullptr);
  }
}

void TextInput::OnPointerClick() {
  if (IsActiveAndEnabled()) {
    Focus();
  }
}

}  // namespace engine::ui
