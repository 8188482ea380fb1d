#pragma once

// Drives the UI by object path, as a player would: for game tests and the
// client's headless script mode.
//
// Every action checks what a player could see and fails with a readable
// reason otherwise. Actions that go through the frame loop (Tap, PressBack)
// queue their input events and then run one frame of `frameDt` (auto step),
// so their effect has happened when they return; with auto step off they
// only queue.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {

class TextInput;

/// Thrown by the *OrThrow forms when an action fails.
class UiDriverError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class UiDriver {
 public:
  /// Outcome of an action: ok, or the reason it failed.
  struct Result {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
  };

  explicit UiDriver(float frameDt = 1.0f / 64.0f) : m_fFrameDt(frameDt) {}

  void SetAutoStep(bool autoStep) { m_isAutoStep = autoStep; }
  /// Runs `frames` frames of the driver's dt.
  void Step(int frames = 1) const;

  /// Taps the widget at `path` at its centre through the real hit test:
  /// fails when the object is missing, not shown, has no hit area, is
  /// disabled, is clipped away, or something else is on top there. With auto
  /// step it also checks that the tap was delivered to it.
  Result Tap(std::string_view path);
  /// Would Tap succeed now? (No input is queued.)
  Result CanTap(std::string_view path);
  /// Focuses the text input at `path` and types `text` into it (one change);
  /// with `submit` then submits.
  Result Type(std::string_view path, std::string_view text, bool submit = false);
  /// Replaces the text input's value.
  Result SetText(std::string_view path, std::string_view value);
  /// Queues the back key (Escape); with auto step runs the frame it arrives in.
  void PressBack();
  /// The text of the label at `path` (inactive objects included); none when
  /// there is no such object or it has no label.
  std::optional<std::string> ReadLabel(std::string_view path) const;
  /// Active in the hierarchy and effective alpha above 0.
  bool IsShown(std::string_view path) const;

  void TapOrThrow(std::string_view path);
  void TypeOrThrow(std::string_view path, std::string_view text, bool submit = false);
  std::string ReadLabelOrThrow(std::string_view path) const;

 private:
  static engine::GameObject* FindAny(std::string_view path);
  /// The shown, enabled text input at `path`; else null with the reason in `failure`.
  static TextInput* ShownTextInput(std::string_view path, Result& failure);
  float m_fFrameDt;
  bool m_isAutoStep = true;
};

}  // namespace engine::ui
