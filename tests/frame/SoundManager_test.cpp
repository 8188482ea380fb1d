// Music and effects on the silent audio backend: the settings gates, the one-clip rule,
// fades, and muting around an advertisement without touching the stored settings.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "frame/SoundManager.h"
#include "platform/Settings.h"

namespace {

// Engine, settings and clip library are shared by the whole process, so they are reset both before
// and after each test to keep stored choices and objects from leaking into the next one.
class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    platform::Settings::Reset();
    engine::audio::AudioClipLibrary::Reset();
    // Has to follow the library reset, which would drop the clips again. A failed load is fatal
    // here, so the test body does not run without clips.
    ASSERT_TRUE(SoundManager::LoadBuiltInClips());
  }
  void TearDown() override {
    // The manager goes first, while the engine that holds its object is still as the test left it.
    SoundManager::DestroyObject();
    engine::Engine::Reset();
    platform::Settings::Reset();
    engine::audio::AudioClipLibrary::Reset();
  }
  static void Store(const char* key, int value) { platform::Settings::Get().SetInt(key, value); }
  // The default of -1 tells a key that was never written from a stored 0.
  static int Stored(const char* key) { return platform::Settings::Get().GetInt(key, -1); }
};

TEST_F(SoundManagerTest, LoadsTheClipTableWithVolumes) {
  SoundManager& sm = SoundManager::Instance();
  EXPECT_EQ(sm.m_kResMap.size(), 47u);
  ASSERT_NE(sm.GetAudioClip("battle"), nullptr);
  EXPECT_FLOAT_EQ(sm.m_kResVol.at("battle"), 0.6f);
  EXPECT_EQ(sm.GetAudioClip("no_such_clip"), nullptr);
}

TEST_F(SoundManagerTest, ClipPlayingAnywhereIsNotStartedAgain) {
  SoundManager& sm = SoundManager::Instance();
  sm.Play("dh_footstep", 1, true);
  // Source 2 is free; the call is refused because the same clip already plays on source 1.
  sm.Play("dh_footstep", 2, true);
  EXPECT_TRUE(sm.GetSource(1).isPlaying());
  EXPECT_FALSE(sm.GetSource(2).isPlaying());
}

TEST_F(SoundManagerTest, EffectsOffSilencesShotsButNotMusic) {
  Store("effectSound", 0);
  SoundManager& sm = SoundManager::Instance();
  sm.Play("dh_main", 0, true);
  sm.PlayShot("dh_button");
  EXPECT_TRUE(sm.GetSource(0).isPlaying());
  // Source 4 is where PlayShot plays, as ShotEndsAfterItsLength shows, so an idle source 4 means
  // the shot was refused.
  EXPECT_FALSE(sm.GetSource(4).isPlaying());
  EXPECT_FLOAT_EQ(sm.GetSource(0).volume, 1.0f);
}

TEST_F(SoundManagerTest, FadeToZeroStopsTheSource) {
  SoundManager& sm = SoundManager::Instance();
  sm.Play("explore", 0, true);
  EXPECT_FLOAT_EQ(sm.GetSource(0).volume, 0.6f);
  // Step takes the current time, not the time since the last step. The fade starts at 10 and lasts
  // 2 seconds: at 11 it is half done, 0.6 * 0.5 = 0.3, and at 12 it reaches zero, which also stops
  // the source.
  sm.Step(10.0f);
  sm.SetVolume(0, 0.0f, 2.0f);
  sm.Step(11.0f);
  EXPECT_FLOAT_EQ(sm.GetSource(0).volume, 0.3f);
  EXPECT_TRUE(sm.GetSource(0).isPlaying());
  sm.Step(12.0f);
  EXPECT_FALSE(sm.GetSource(0).isPlaying());
}

TEST_F(SoundManagerTest, AdvertisementMuteRestoresTheStateBeforeAndKeepsSettings) {
  Store("bgmSound", 1);
  Store("effectSound", 0);
  SoundManager& sm = SoundManager::Instance();
  sm.Play("battle", 0, true);
  sm.OffAllSound();
  EXPECT_FALSE(sm.GetSource(0).isPlaying());
  EXPECT_TRUE(sm.IsAdMuted());
  // Nothing plays while the advertisement runs.
  sm.Play("dh_main", 0, true);
  EXPECT_FALSE(sm.GetSource(0).isPlaying());
  sm.OnAllSound();
  EXPECT_FALSE(sm.IsAdMuted());
  // The clip from before the mute comes back; the "dh_main" asked for in between was dropped, not
  // queued.
  ASSERT_TRUE(sm.GetSource(0).isPlaying());
  EXPECT_EQ(sm.GetSource(0).clip->name, "battle");
  // The player's effects stay off: the stored choices were never written.
  EXPECT_EQ(Stored("bgmSound"), 1);
  EXPECT_EQ(Stored("effectSound"), 0);
  sm.PlayShot("dh_button");
  EXPECT_FALSE(sm.GetSource(4).isPlaying());
}

TEST_F(SoundManagerTest, AdvertisementWithMusicOffChangesNothing) {
  Store("bgmSound", 0);
  SoundManager& sm = SoundManager::Instance();
  sm.OffAllSound();
  EXPECT_FALSE(sm.IsAdMuted());
  // There was no music to bring back, so the OnAllSound below must not start any.
  EXPECT_FALSE(sm.beforeActive);
  sm.OnAllSound();
  EXPECT_FALSE(sm.GetSource(0).isPlaying());
  EXPECT_EQ(Stored("bgmSound"), 0);
  // Stronger than comparing values: the key must not even have been created with a default.
  EXPECT_FALSE(platform::Settings::Get().HasKey("effectSound"));
}

TEST_F(SoundManagerTest, ShotEndsAfterItsLength) {
  SoundManager& sm = SoundManager::Instance();
  sm.PlayShot("dh_button");  // 0.2 s in the clip metadata
  EXPECT_TRUE(sm.GetSource(4).isPlaying());
  // Moves the backend directly, without frames, by a little more than the 0.2 s of the clip.
  engine::audio::AudioSystem::Advance(0.25f);
  EXPECT_FALSE(sm.GetSource(4).isPlaying());
}

TEST_F(SoundManagerTest, LivesOnASurvivingObjectThatTheFramesDrive) {
  engine::SceneManager::RegisterScene("Next", [] { engine::GameObject::Create("Other"); });
  SoundManager& sm = SoundManager::Instance();
  ASSERT_EQ(engine::GameObject::Find(SoundManager::kObjectName), &sm.GetGameObject());
  EXPECT_EQ(&SoundManager::Instance(), &sm);
  sm.Play("dh_button", 1, false);  // 0.2 s long
  engine::SceneManager::LoadScene("Next");
  // One tick reaches 0.125 s, short of the clip's 0.2 s, and the second reaches 0.25 s, past it.
  // The first tick also brings in the new scene.
  engine::Engine::Tick(0.125f);
  // The scene changed and the manager stayed, with its sound still going.
  EXPECT_EQ(engine::SceneManager::GetActiveSceneName(), "Next");
  // Checked before Instance(), which makes a new manager on demand and would hide the loss of the
  // old one.
  ASSERT_TRUE(SoundManager::HasInstance());
  EXPECT_EQ(&SoundManager::Instance(), &sm);
  EXPECT_TRUE(sm.GetSource(1).isPlaying());
  // Its frame step moves the backend on: the clip ends after its length.
  engine::Engine::Tick(0.125f);
  EXPECT_FALSE(sm.GetSource(1).isPlaying());
}

TEST_F(SoundManagerTest, FramesFadeOnGameTime) {
  SoundManager& sm = SoundManager::Instance();
  sm.Play("dh_main", 0, true);
  // Puts game time at 0.25 before the fade is set. The fade then runs to 0.75, so the next tick
  // finds it half done at volume 0.5 and the one after ends it.
  engine::Engine::Tick(0.25f);
  sm.SetVolume(0, 0.0f, 0.5f);
  engine::Engine::Tick(0.25f);
  EXPECT_FLOAT_EQ(sm.GetSource(0).volume, 0.5f);
  engine::Engine::Tick(0.25f);
  EXPECT_FALSE(sm.GetSource(0).isPlaying());
}

TEST_F(SoundManagerTest, DestroyObjectRemovesTheObjectAndANewOneIsMadeOnDemand) {
  SoundManager::Instance();
  SoundManager::DestroyObject();
  EXPECT_FALSE(SoundManager::HasInstance());
  EXPECT_EQ(engine::GameObject::Find(SoundManager::kObjectName), nullptr);
  // A manager made anew fills its clip table again from the clips loaded in SetUp.
  EXPECT_EQ(SoundManager::Instance().m_kResMap.size(), 47u);
}

}  // namespace
