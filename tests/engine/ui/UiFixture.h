#pragma once
// A fresh engine and UI for each test, and small builders of widget trees.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/EngineCore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"

namespace engine::ui::testing {

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }
  static void ResetAll() {
    engine::Engine::Reset();
    UiSystem::Get().Reset();
    engine::tween::TweenManager::Get().Reset();
    SpriteRegistry::Reset();
  }
  static void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Engine::Tick(1.0f / 64.0f);
  }
  /// An object at local (x, y) under `parent` with a widget of w x h.
  static engine::GameObject& MakeWidget(const std::string& name, engine::GameObject* parent, float x, float y,
                                        float w, float h, int depth = 0, bool hitArea = false) {
    engine::GameObject& o = engine::GameObject::Create(name, parent);
    o.GetTransform().SetLocalPosition({x, y, 0.0f});
    Widget& widget = o.AddComponent<Widget>(w, h);
    widget.SetDepth(depth);
    widget.SetHitArea(hitArea);
    return o;
  }
  /// A button counting its clicks into `*clicks`.
  static engine::GameObject& MakeButton(const std::string& name, engine::GameObject* parent, float x, float y,
                                        float w, float h, int depth, int* clicks) {
    engine::GameObject& o = MakeWidget(name, parent, x, y, w, h, depth);
    Button& b = o.AddComponent<Button>();
    if (clicks != nullptr) b.AddOnClick([clicks] { ++*clicks; });
    return o;
  }
  /// Queues a tap (down and up) at a UI point and runs one frame.
  static void TapAt(Vec2 ui) {
    const Vec2 s = UiToScreen(ui);
    engine::Input::QueuePointerDown({s.x, s.y});
    engine::Input::QueuePointerUp({s.x, s.y});
    Tick();
  }
};

}  // namespace engine::ui::testing
