/*
 * Finds objects by path and acts on them only if a player could, returning a reason when not. Tap
 * runs the checks of CanTap, queues a pointer press and release, and with auto step runs a frame
 * and asks UiSystem whether the tap arrived. Type and SetText take a shorter way: they check the
 * field through ShownTextInput and call it directly, with no input event or frame. The throwing
 * forms wrap the plain ones and turn a failure into a UiDriverError.
 */
#include "engine/ui/UiDriver.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {

UiDriver::Result Fail(std::string_view path, std::string_view why) {
  return UiDriver::Result{false, std::string(path) + ": " + std::string(why)};
}

/// The first widget of the object that takes taps, or null.
Widget* HitAreaOf(const engine::GameObject& object) {
  for (Widget* w : object.GetComponents<Widget>()) {
    // Whether the widget is enabled is not looked at here, so that CanTap can report "disabled"
    // apart from "has no hit area".
    if (w->HasHitArea()) return w;
  }
  return nullptr;
}

}  // namespace

TextInput* UiDriver::ShownTextInput(std::string_view path, Result& failure) {
  engine::GameObject* object = FindAny(path);
  if (object == nullptr) {
    failure = Fail(path, "no such object");
  } else if (!ui::IsShown(*object)) {
    failure = Fail(path, "not shown");
  } else if (TextInput* input = object->GetComponent<TextInput>(); input != nullptr && input->IsActiveAndEnabled()) {
    // On success failure is left untouched; callers read it only when they get null.
    return input;
  } else {
    failure = Fail(path, "is no text input");
  }
  return nullptr;
}

engine::GameObject* UiDriver::FindAny(std::string_view path) {
  // An active object wins over an inactive one at the same path. The wider search lets a hidden
  // object be reported as not shown instead of missing.
  if (engine::GameObject* o = engine::GameObject::Find(path)) return o;
  return engine::GameObject::FindIncludingInactive(path);
}

void UiDriver::Step(int frames) const {
  for (int i = 0; i < frames; ++i) engine::Engine::Tick(m_fFrameDt);
}

UiDriver::Result UiDriver::CanTap(std::string_view path) {
  engine::GameObject* object = FindAny(path);
  if (object == nullptr) return Fail(path, "no such object");
  if (!object->IsActiveInHierarchy()) return Fail(path, "not shown (inactive)");
  if (EffectiveAlpha(*object) <= 0.0f) return Fail(path, "not shown (alpha 0)");
  Widget* target = HitAreaOf(*object);
  if (target == nullptr) return Fail(path, "has no hit area");
  // Asked before the hit test, so a disabled widget gets its own reason rather than being reported
  // as covered or not hit.
  if (!target->IsHitEnabled() || !target->IsActiveAndEnabled()) return Fail(path, "disabled");
  const Vec2 centre = target->GetWorldRect().Center();
  if (!IsInsideClipping(*object, centre)) return Fail(path, "clipped out of its panel");
  Widget* hit = UiSystem::Get().HitTest(centre);
  // The hit has to be this very widget; even another widget on the same object counts as covering
  // it.
  if (hit != target) {
    return Fail(path, hit != nullptr ? "covered by " + hit->GetGameObject().GetPath() : "not hit at its centre");
  }
  return Result{};
}

UiDriver::Result UiDriver::Tap(std::string_view path) {
  Result can = CanTap(path);
  if (!can) return can;
  // CanTap has just found both the object and its hit area, and nothing has run since, so neither
  // pointer is null here.
  engine::GameObject* object = FindAny(path);
  const Widget* target = HitAreaOf(*object);
  const Vec2 screen = UiToScreen(target->GetWorldRect().Center());
  // Press and release are queued together at one point, so a single frame receives the whole tap.
  engine::Input::QueuePointerDown({screen.x, screen.y});
  engine::Input::QueuePointerUp({screen.x, screen.y});
  if (!m_isAutoStep) return Result{};
  // Taken before the frame runs, because handlers may destroy the object and leave the raw pointer
  // dangling.
  const engine::Ref<engine::GameObject> ref(object);
  Step(1);
  UiSystem& ui = UiSystem::Get();
  // A target that its own tap destroyed (a popup's close button) was delivered the tap when
  // the tap landed this frame.
  if (ui.GetLastTapFrame() != engine::Time::FrameCount() || (ref && ui.GetLastTapObject() != ref.Get())) {
    return Fail(path, "the tap was not delivered");
  }
  return Result{};
}

UiDriver::Result UiDriver::Type(std::string_view path, std::string_view text, bool submit) {
  Result failure;
  TextInput* input = ShownTextInput(path, failure);
  if (input == nullptr) return failure;
  // Acts on the field at once, so the value has changed on return even with auto step off.
  input->Focus();
  input->Insert(text);
  if (submit) input->Submit();
  return Result{};
}

UiDriver::Result UiDriver::SetText(std::string_view path, std::string_view value) {
  Result failure;
  TextInput* input = ShownTextInput(path, failure);
  if (input == nullptr) return failure;
  input->Focus();
  input->SetValue(value);
  return Result{};
}

void UiDriver::PressBack() {
  engine::Input::PressKey(engine::KeyCode::Escape);
  if (m_isAutoStep) Step(1);
}

std::optional<std::string> UiDriver::ReadLabel(std::string_view path) const {
  engine::GameObject* object = FindAny(path);
  if (object == nullptr) return std::nullopt;
  const Label* label = object->GetComponent<Label>();
  if (label == nullptr) return std::nullopt;
  return label->GetText();
}

bool UiDriver::IsShown(std::string_view path) const {
  const engine::GameObject* object = FindAny(path);
  // The ui:: is needed: inside the class, the plain name finds this member instead of the free
  // function.
  return object != nullptr && ui::IsShown(*object);
}

void UiDriver::TapOrThrow(std::string_view path) {
  const Result r = Tap(path);
  // The error already starts with the path, so the message reads like "tap <path>: not shown
  // (inactive)".
  if (!r) throw UiDriverError("tap " + r.error);
}

void UiDriver::TypeOrThrow(std::string_view path, std::string_view text, bool submit) {
  const Result r = Type(path, text, submit);
  if (!r) throw UiDriverError("type " + r.error);
}

std::string UiDriver::ReadLabelOrThrow(std::string_view path) const {
  std::optional<std::string> text = ReadLabel(path);
  if (!text) throw UiDriverError("read label " + std::string(path) + ": no such label");
  return *text;
}

}  // namespace engine::ui
