/*
 * Keeps the registered widgets and toggles and turns the engine's queued input into calls on
 * components. The frame hook set up by the constructor runs ProcessFrameInput, which sends the
 * events of button 0 to HandleDown, HandleMove and HandleUp, then merges keys and text for the
 * focused input. Those three share the pressed object, the press point and the drag flag, so a
 * drag or a tap needs a down before it. HitTest picks the target, CollectHandlers gathers an
 * object's handlers in a scratch list, and they are called from a copy of that list.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Widget.h"

// Sections: instance and registry, hit test, tree order, input processing.

namespace engine::ui {

// ---------------------------------------------------------------------------
// Instance and registry
// ---------------------------------------------------------------------------

UiSystem& UiSystem::Get() {
  // Built on the first call, which also installs the hooks. The first widget to wake is enough to
  // cause it, since Widget::Awake registers here.
  static UiSystem instance;
  return instance;
}

UiSystem::UiSystem() {
  // The callbacks hold a bare this. The instance is a static local, so its address does not change
  // while the program runs.
  m_hook = engine::Engine::AddHook(engine::FramePhase::AfterInput, [this] { ProcessFrameInput(); });
  m_resetListener = engine::Engine::AddResetListener([this] { Reset(); });
}

void UiSystem::Reset() {
  // The hooks stay, so input goes on working after a reset. The press point and last point are not
  // cleared, because HandleDown writes both before a drag reads them.
  m_lWidgets.clear();
  m_lToggles.clear();
  m_lScratch.clear();
  m_pPressed.Reset();
  m_pFocus.Reset();
  m_strComposition.clear();
  m_pLastTap.Reset();
  m_iLastTapFrame = 0;
  m_isPressing = false;
  m_isDragging = false;
}

void UiSystem::RegisterWidget(Widget& widget) {
  // Compares the stored addresses, so registering a widget twice leaves one entry.
  for (const auto& w : m_lWidgets) {
    if (w.RawUnchecked() == &widget) return;
  }
  m_lWidgets.emplace_back(&widget);
}

void UiSystem::UnregisterWidget(Widget& widget) {
  std::erase_if(m_lWidgets, [&](const engine::Ref<Widget>& w) { return w.RawUnchecked() == &widget; });
}

void UiSystem::RegisterToggle(Toggle& toggle) {
  // A second entry would make GetToggles return the same toggle twice.
  for (const auto& t : m_lToggles) {
    if (t.RawUnchecked() == &toggle) return;
  }
  m_lToggles.emplace_back(&toggle);
}

void UiSystem::UnregisterToggle(Toggle& toggle) {
  std::erase_if(m_lToggles, [&](const engine::Ref<Toggle>& t) { return t.RawUnchecked() == &toggle; });
}

std::vector<Toggle*> UiSystem::GetToggles(int group) {
  // The result holds plain pointers, good only while the toggles live, so ask again rather than
  // keep the list.
  std::vector<Toggle*> out;
  for (const auto& ref : m_lToggles) {
    Toggle* t = ref.Get();
    if (t != nullptr && t->GetGroup() == group) out.push_back(t);
  }
  return out;
}

void UiSystem::Prune() {
  std::erase_if(m_lWidgets, [](const engine::Ref<Widget>& w) { return w.Get() == nullptr; });
  std::erase_if(m_lToggles, [](const engine::Ref<Toggle>& t) { return t.Get() == nullptr; });
}

void UiSystem::SetFocus(TextInput* input) {
  TextInput* old = m_pFocus.Get();
  // Setting the same input again ends here and keeps the text being composed for it.
  if (old == input) return;
  m_pFocus = input;
  m_strComposition.clear();
}

// ---------------------------------------------------------------------------
// Hit test
// ---------------------------------------------------------------------------

namespace {

bool IsHittable(const Widget& w, Vec2 point) {
  // The flags and the rectangle are tested first, so the alpha and clipping walks up the parents
  // run only for widgets that hold the point.
  return w.HasHitArea() && w.IsHitEnabled() && w.IsActiveAndEnabled() && w.GetWorldRect().Contains(point) &&
         w.GetEffectiveAlpha() > 0.0f && IsInsideClipping(w.GetGameObject(), point);
}

int PanelDepth(const Widget& w) {
  const Panel* p = w.GetPanel();
  // Without a panel a widget ranks like one in a panel of depth 0, so it lies above the panels of
  // negative depth.
  return p != nullptr ? p->GetDepth() : 0;
}

}  // namespace

Widget* UiSystem::HitTest(Vec2 uiPoint) {
  Prune();
  Widget* best = nullptr;
  int bestPanel = 0;
  for (const auto& ref : m_lWidgets) {
    Widget* w = ref.Get();
    if (w == nullptr || !IsHittable(*w, uiPoint)) continue;
    const int panel = PanelDepth(*w);
    bool better = best == nullptr;
    if (!better) {
      // Panel depth outranks widget depth: depth 0 in a panel of depth 1 beats depth 100 in a
      // panel of depth 0. Two panels of equal depth do not separate their widgets; widget depth
      // then decides across both.
      if (panel != bestPanel) {
        better = panel > bestPanel;
      } else if (w->GetDepth() != best->GetDepth()) {
        better = w->GetDepth() > best->GetDepth();
      } else {
        // Two widgets of equal depth on one object compare as not later, so the one registered
        // first stays.
        better = IsLaterInTree(w->GetGameObject(), best->GetGameObject());
      }
    }
    if (better) {
      best = w;
      bestPanel = panel;
    }
  }
  return best;
}

bool UiSystem::IsPointerOverUi() {
  const engine::Vector2 p = engine::Input::MousePosition();
  const Vec2 point = ScreenToUi(Vec2{p.x, p.y});
  for (const auto& ref : m_lWidgets) {
    const Widget* w = ref.Get();
    // The first match answers the question, so no ranking is needed here.
    if (w != nullptr && IsHittable(*w, point)) return true;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Tree order
// ---------------------------------------------------------------------------

bool UiSystem::IsLaterInTree(const engine::GameObject& a, const engine::GameObject& b) {
  // Builds both paths from the root down and compares them where they part. For Root/A/X and
  // Root/B they part at index 1, so the sibling order of A and B decides and the depth of X plays
  // no part.
  if (&a == &b) return false;
  std::vector<const engine::GameObject*> ca;
  std::vector<const engine::GameObject*> cb;
  for (const engine::GameObject* o = &a; o != nullptr; o = o->GetParent()) ca.push_back(o);
  for (const engine::GameObject* o = &b; o != nullptr; o = o->GetParent()) cb.push_back(o);
  std::reverse(ca.begin(), ca.end());
  std::reverse(cb.begin(), cb.end());
  std::size_t i = 0;
  while (i < ca.size() && i < cb.size() && ca[i] == cb[i]) ++i;
  if (i == ca.size()) return false;  // a is an ancestor of b
  if (i == cb.size()) return true;   // b is an ancestor of a
  if (i == 0) {
    // Different roots have no common parent to give a sibling order, so their places in the root
    // list decide.
    const auto& roots = engine::GameObject::GetRootObjects();
    const auto ia = std::find(roots.begin(), roots.end(), ca[0]);
    const auto ib = std::find(roots.begin(), roots.end(), cb[0]);
    return ia > ib;
  }
  return ca[i]->GetSiblingIndex() > cb[i]->GetSiblingIndex();
}

// ---------------------------------------------------------------------------
// Input processing
// ---------------------------------------------------------------------------

void UiSystem::CollectHandlers(engine::GameObject& object) {
  // The list is shared and refilled by each call, so a caller that runs handlers has to work from
  // a copy. It stores components, not handlers, because the alive and enabled checks need the
  // component.
  m_lScratch.clear();
  for (const auto& c : object.GetAllComponents()) {
    if (dynamic_cast<IPointerHandler*>(c.get()) != nullptr) m_lScratch.push_back(c.get());
  }
}

namespace {

template <class F>
void Deliver(std::vector<engine::Component*>& handlers, F&& call) {
  // Copy out: a handler may add components or deliver nested events.
  const std::vector<engine::Component*> list = handlers;
  for (engine::Component* c : list) {
    // Checked right before each call, since an earlier handler in the list may have destroyed or
    // disabled this component.
    if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
    auto* h = dynamic_cast<IPointerHandler*>(c);
    engine::CallGuarded(c, engine::CallbackKind::Hook, [&] { call(*h); });
  }
}

}  // namespace

void UiSystem::ProcessFrameInput() {
  const auto& pointers = engine::Input::GetFramePointerEvents();
  for (std::size_t i = 0; i < pointers.size(); ++i) {
    // Taken by value and by index, so the event stays valid whatever the handlers do to the queue.
    const engine::PointerEvent ev = pointers[i];
    if (ev.button != 0) continue;
    const Vec2 p = ScreenToUi(Vec2{ev.position.x, ev.position.y});
    switch (ev.action) {
      case engine::PointerAction::Down: HandleDown(p); break;
      case engine::PointerAction::Move: HandleMove(p); break;
      case engine::PointerAction::Up: HandleUp(p); break;
    }
  }
  // Keys and text in the order they were queued: "b" then Backspace removes the "b".
  const auto& keys = engine::Input::GetFrameKeyEvents();
  const auto& texts = engine::Input::GetFrameTextEvents();
  std::size_t k = 0;
  std::size_t t = 0;
  while (k < keys.size() || t < texts.size()) {
    // Merges two queues by their order numbers: text 1 and key 2 give the text first. When one
    // queue is used up the rest of the other follows.
    const bool isKey = t >= texts.size() || (k < keys.size() && keys[k].order < texts[t].order);
    // Read again for each event, because Submit or Insert may move the focus.
    TextInput* focus = m_pFocus.Get();
    if (isKey) {
      const engine::KeyEvent ev = keys[k++];
      if (!ev.down || focus == nullptr) continue;
      if (ev.key == engine::KeyCode::Backspace) {
        engine::CallGuarded(focus, engine::CallbackKind::Hook, [&] { focus->Backspace(); });
      } else if (ev.key == engine::KeyCode::Return) {
        engine::CallGuarded(focus, engine::CallbackKind::Hook, [&] { focus->Submit(); });
      }
      continue;
    }
    const engine::TextEvent& ev = texts[t++];
    if (focus == nullptr || !focus->IsActiveAndEnabled()) {
      m_strComposition.clear();
    } else if (ev.isComposition) {
      m_strComposition = ev.text;
    } else {
      // Committed text replaces what was being composed, so the composition goes before the text
      // is inserted.
      m_strComposition.clear();
      engine::CallGuarded(focus, engine::CallbackKind::Hook, [&] { focus->Insert(ev.text); });
    }
  }
}

void UiSystem::HandleDown(Vec2 point) {
  Widget* hit = HitTest(point);
  engine::GameObject* object = hit != nullptr ? &hit->GetGameObject() : nullptr;
  m_isPressing = true;
  m_isDragging = false;
  m_vPressPoint = point;
  m_vLastPoint = point;
  // A press on empty space stores null here while m_isPressing is true; moves and the up then
  // reach no handler.
  m_pPressed = object;
  // Runs before the press handlers, so a focus set by one of them is not cleared again.
  if (TextInput* focus = m_pFocus.Get(); focus != nullptr && &focus->GetGameObject() != object) {
    SetFocus(nullptr);
  }
  if (object != nullptr) {
    CollectHandlers(*object);
    Deliver(m_lScratch, [&](IPointerHandler& h) { h.OnPointerPress(true, point); });
  }
}

void UiSystem::HandleMove(Vec2 point) {
  engine::GameObject* pressed = m_pPressed.Get();
  if (!m_isPressing || pressed == nullptr) {
    m_vLastPoint = point;
    return;
  }
  if (!m_isDragging) {
    const float dx = point.x - m_vPressPoint.x;
    const float dy = point.y - m_vPressPoint.y;
    // m_vLastPoint is left alone below the threshold, so the first drag step carries the whole
    // distance. Down at (0, 0), a move to (12, 16) is exactly 20 away and does nothing; a move to
    // (15, 20) is 25 away and sends delta (15, 20).
    if (std::sqrt(dx * dx + dy * dy) <= kDragThreshold) return;
    m_isDragging = true;
  }
  const Vec2 delta{point.x - m_vLastPoint.x, point.y - m_vLastPoint.y};
  m_vLastPoint = point;
  for (engine::GameObject* o = pressed; o != nullptr; o = o->GetParent()) {
    CollectHandlers(*o);
    // The next round of the outer loop, or an event raised by a handler, refills the scratch list,
    // hence the copy.
    const std::vector<engine::Component*> list = m_lScratch;
    for (engine::Component* c : list) {
      if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
      auto* h = dynamic_cast<IPointerHandler*>(c);
      // Stays false when the handler throws, so the drag is then offered further up.
      bool taken = false;
      engine::CallGuarded(c, engine::CallbackKind::Hook, [&] { taken = h->OnPointerDrag(point, delta); });
      if (taken) return;
    }
  }
}

void UiSystem::HandleUp(Vec2 point) {
  if (!m_isPressing) return;
  // The press is ended before any handler runs, so a handler that throws or raises new events
  // finds no press left open.
  m_isPressing = false;
  engine::GameObject* pressed = m_pPressed.Get();
  m_pPressed.Reset();
  if (pressed == nullptr) return;
  CollectHandlers(*pressed);
  Deliver(m_lScratch, [&](IPointerHandler& h) { h.OnPointerPress(false, point); });
  // A release handler may have destroyed the object, in which case there is no tap.
  if (m_isDragging || !pressed->IsAlive()) return;
  // Tested after the release handlers, so a widget they hid or moved counts as it is now.
  Widget* hit = HitTest(point);
  if (hit == nullptr || &hit->GetGameObject() != pressed) return;
  // Recorded before the click handlers, so they can already read this tap.
  m_pLastTap = pressed;
  m_iLastTapFrame = engine::Time::FrameCount();
  CollectHandlers(*pressed);
  Deliver(m_lScratch, [&](IPointerHandler& h) { h.OnPointerClick(); });
}

}  // namespace engine::ui
