#pragma once

// Buttons and toggles.
//
// Sections: Button, Toggle.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ScopedCounter.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

/// Names one registered callback of a button, toggle, slider or text input.
struct CallbackId {
  std::uint64_t id = 0;
  bool IsSet() const { return id != 0; }
};

/// A list of callbacks that can be added and removed by id, safe to change
/// while it runs (removed entries are skipped, added ones wait for the next run).
template <class... Args>
class CallbackList {
 public:
  CallbackId Add(std::function<void(Args...)> fn) {
    m_lEntries.push_back(Entry{++m_iNextId, std::move(fn), false});
    return CallbackId{m_iNextId};
  }
  void Remove(CallbackId id) {
    for (Entry& e : m_lEntries) {
      if (e.id == id.id) e.removed = true;
    }
    Compact();
  }
  void Clear() {
    for (Entry& e : m_lEntries) e.removed = true;
    Compact();
  }
  std::size_t Count() const {
    std::size_t n = 0;
    for (const Entry& e : m_lEntries) n += e.removed ? 0 : 1;
    return n;
  }
  /// Runs the callbacks in order. An exception of one passes through to the caller (the
  /// engine boundary) and the rest do not run; the list stays usable.
  void Invoke(Args... args) {
    {
      const engine::ScopedCounter invoking(m_iDepth);
      const std::size_t count = m_lEntries.size();
      for (std::size_t i = 0; i < count; ++i) {
        if (!m_lEntries[i].removed) {
          // Copy: the entry list may grow while the callback runs.
          std::function<void(Args...)> fn = m_lEntries[i].fn;
          fn(args...);
        }
      }
    }
    Compact();
  }

 private:
  struct Entry {
    std::uint64_t id;
    std::function<void(Args...)> fn;
    bool removed;
  };
  void Compact() {
    if (m_iDepth > 0) return;
    std::erase_if(m_lEntries, [](const Entry& e) { return e.removed; });
  }
  std::vector<Entry> m_lEntries;
  std::uint64_t m_iNextId = 0;
  int m_iDepth = 0;
};

/// A clickable widget: runs its click handlers on a tap. It needs a Widget on
/// its object (it turns that widget's hit area on when it wakes). A disabled
/// button switches its hit area off, so it ignores taps and the tap goes to
/// whatever lies below it.
class Button : public engine::Component, public IPointerHandler {
 public:
  CallbackId AddOnClick(std::function<void()> handler) { return m_lOnClick.Add(std::move(handler)); }
  void RemoveOnClick(CallbackId id) { m_lOnClick.Remove(id); }
  void ClearOnClick() { m_lOnClick.Clear(); }
  std::size_t OnClickCount() const { return m_lOnClick.Count(); }

  /// Whether the button takes taps (and its hit area answers).
  bool IsButtonEnabled() const { return m_isButtonEnabled; }
  void SetButtonEnabled(bool enabled);

  /// Runs the click handlers as a tap would (when enabled and active).
  void Click();

  void Awake() override;
  void OnPointerClick() override { Click(); }

 private:
  CallbackList<> m_lOnClick;
  bool m_isButtonEnabled = true;
};

/// An on/off switch. Toggles of one group (group != 0) act as radio buttons:
/// turning one on turns the others off, and tapping the one that is on keeps
/// it on unless `optionCanBeNone`. The optional mark object is shown exactly
/// while the toggle is on.
class Toggle : public engine::Component, public IPointerHandler {
 public:
  bool GetValue() const { return m_isValue; }
  /// Sets the value; on a change (and with `notify`) the change handlers run
  /// with the new value. Turning on a grouped toggle turns its group mates off first.
  void SetValue(bool value, bool notify = true);

  int GetGroup() const { return m_iGroup; }
  void SetGroup(int group) { m_iGroup = group; }
  bool GetOptionCanBeNone() const { return m_isOptionCanBeNone; }
  void SetOptionCanBeNone(bool canBeNone) { m_isOptionCanBeNone = canBeNone; }
  void SetMark(engine::GameObject* mark);

  CallbackId AddOnChange(std::function<void(bool)> handler) { return m_lOnChange.Add(std::move(handler)); }
  void RemoveOnChange(CallbackId id) { m_lOnChange.Remove(id); }

  /// The toggle of `group` that is on, or null.
  static Toggle* GetActiveToggle(int group);

  void Awake() override;
  void OnDestroy() override;
  void OnPointerClick() override;

 private:
  void ApplyMark();
  CallbackList<bool> m_lOnChange;
  engine::Ref<engine::GameObject> m_pMark;
  bool m_isValue = false;
  int m_iGroup = 0;
  bool m_isOptionCanBeNone = false;
};

}  // namespace engine::ui
