#pragma once
// Shared fixture of the engine core tests: a fresh world per test and a component that
// records its callbacks into a journal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/EngineCore.h"

namespace coretest {

inline constexpr float kDt = 1.0f / 64.0f;

/// Journal of recorded callback names ("A.Update", ...).
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

/// Records every lifecycle callback as "<label>.<Callback>".
class Recorder : public engine::Component {
 public:
  explicit Recorder(std::string label) : m_strLabel(std::move(label)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const std::string& what) const { Journal().push_back(m_strLabel + "." + what); }
  const std::string& Label() const { return m_strLabel; }

 private:
  std::string m_strLabel;
};

/// A component that does nothing by itself (an owner for step functions).
class Host : public engine::Component {};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    Journal().clear();
  }
  void TearDown() override {
    engine::Engine::Reset();
    Journal().clear();
  }
  static void Tick(int frames = 1, float dt = kDt) {
    for (int i = 0; i < frames; ++i) engine::Engine::Tick(dt);
  }
  /// Journal entries, then clears it.
  static std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(Journal());
    return out;
  }
};

}  // namespace coretest
