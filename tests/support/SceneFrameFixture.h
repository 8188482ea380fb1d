#pragma once
// A fixture for tests that drive scene changes, fades and the crash handler frame by
// frame: every engine service and every singleton they touch starts fresh and is reset
// again afterwards. Frames are 1/64 s, so 0.5 s is exactly 32 frames.

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiSystem.h"
#include "frame/AutoFade.h"
#include "frame/ErrorExceptionManager.h"
#include "frame/LanguageManager.h"
#include "frame/PopupActions.h"
#include "frame/SceneTransManager.h"
#include "frame/SoundManager.h"
#include "game/App.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"
#include "platform/Settings.h"

namespace testsupport {

class SceneFrameTest : public ::testing::Test {
 public:
  static constexpr float kDt = 1.0f / 64.0f;
  /// Frames of one 0.5 s fade.
  static constexpr int kFadeFrames = 32;

  /// Every engine service and game singleton, as a fresh process has them.
  static void ResetAll() { App::ResetAll(); }

  /// Runs `frames` frames of 1/64 s.
  static void Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine::Engine::Tick(kDt);
  }

 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }
};

}  // namespace testsupport
