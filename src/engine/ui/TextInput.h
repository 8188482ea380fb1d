#pragma once

// A single-line text field.

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

class Label;

/// A text field drawn by a label (by default the first label on its object or
/// below it). While the value is empty the label shows the default (hint)
/// text, which is taken from the label's text the first time the field is
/// used unless set. A password field shows one '*' per character. The value
/// never holds more than the character limit (in characters; 0: no limit).
/// Change handlers run after each change of the value, submit handlers on
/// Return or Submit(); they read the value with GetValue(). A tap focuses the
/// field; a press elsewhere takes the focus away.
class TextInput : public engine::Component, public IPointerHandler {
 public:
  const std::string& GetValue() const { return m_strValue; }
  /// Sets the value (cut to the character limit); on a change the label is
  /// redrawn and the change handlers run.
  void SetValue(std::string_view value);
  /// Types `text` at the end of the value (cut to the limit).
  void Insert(std::string_view text);
  /// Removes the last character.
  void Backspace();
  /// Runs the submit handlers.
  void Submit();

  const std::string& GetDefaultText();
  void SetDefaultText(std::string_view text);

  int GetCharacterLimit() const { return m_iCharacterLimit; }
  void SetCharacterLimit(int limit);
  bool IsPassword() const { return m_isPassword; }
  void SetPassword(bool password);

  void SetLabel(Label* label);
  Label* GetLabel() const;

  bool IsFocused() const;
  void Focus();
  void Unfocus();

  CallbackId AddOnChange(std::function<void()> handler) { return m_lOnChange.Add(std::move(handler)); }
  void RemoveOnChange(CallbackId id) { m_lOnChange.Remove(id); }
  CallbackId AddOnSubmit(std::function<void()> handler) { return m_lOnSubmit.Add(std::move(handler)); }
  void RemoveOnSubmit(CallbackId id) { m_lOnSubmit.Remove(id); }

  /// Text the label shows now: the value, '*'s, or the default text.
  std::string DisplayText();

  void Awake() override;
  void OnDisable() override;
  void OnPointerClick() override;

 private:
  void Init();
  void UpdateLabel();

  std::string m_strValue;
  std::string m_strDefaultText;
  bool m_isDefaultSet = false;
  int m_iCharacterLimit = 0;
  bool m_isPassword = false;
  engine::Ref<Label> m_pLabel;
  CallbackList<> m_lOnChange;
  CallbackList<> m_lOnSubmit;
};

}  // namespace engine::ui
