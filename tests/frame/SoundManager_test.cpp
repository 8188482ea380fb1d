// Music and effects on the silent audio backend: the settings gates, the one-clip rule,
// fades, and muting around an advertisement without touching the stored settings.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/audio/Audio.h"
#include "frame/SoundManager.h"

namespace {

class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::audio::AudioClipLibrary::Reset();
    ASSERT_TRUE(SoundManager::LoadBuiltInClips());
    SoundManager::DestroyObject();
    SoundManager::SetSettingReader([this](std::string_view key, int def) {
      const auto it = m_dSettings.find(std::string(key));
      return it == m_dSettings.end() ? def : it->second;
    });
  }
  void TearDown() override {
    SoundManager::DestroyObject();
    SoundManager::SetSettingReader(nullptr);
    engine::audio::AudioClipLibrary::Reset();
  }
  std::map<std::string, int> m_dSettings;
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
  sm.Play("dh_footstep", 2, true);
  EXPECT_TRUE(sm.GetSource(1).isPlaying());
  EXPECT_FALSE(sm.GetSource(2).isPlaying());
}

TEST_F(SoundManagerTest, EffectsOffSilencesShotsButNotMusic) {
  m_dSettings["effectSound"] = 0;
  SoundManager& sm = SoundManager::Instance();
  sm.Play("dh_main", 0, true);
  sm.PlayShot("dh_button");
  EXPECT_TRUE(sm.GetSource(0).isPlaying());
  EXPECT_FALSE(sm.GetSource(4).isPlaying());
  EXPECT_FLOAT_EQ(sm.GetSource(0).volume, 1.0f);
}

TEST_F(SoundManagerTest, FadeToZeroStopsTheSource) {
  SoundManager& sm = SoundManager::Instance();
  sm.Play("explore", 0, true);
  EXPECT_FLOAT_EQ(sm.GetSource(0).volume, 0.6f);
  sm.Update(10.0f);
  sm.SetVolume(0, 0.0f, 2.0f);
  sm.Update(11.0f);
  EXPECT_FLOAT_EQ(sm.GetSource(0).volume, 0.3f);
  EXPECT_TRUE(sm.GetSource(0).isPlaying());
  sm.Update(12.0f);
  EXPECT_FALSE(sm.GetSource(0).isPlaying());
}

TEST_F(SoundManagerTest, AdvertisementMuteRestoresTheStateBeforeAndKeepsSettings) {
  m_dSettings["bgmSound"] = 1;
  m_dSettings["effectSound"] = 0;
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
  ASSERT_TRUE(sm.GetSource(0).isPlaying());
  EXPECT_EQ(sm.GetSource(0).clip->name, "battle");
  // The player's effects stay off: the stored choices were never written.
  EXPECT_EQ(m_dSettings.at("bgmSound"), 1);
  EXPECT_EQ(m_dSettings.at("effectSound"), 0);
  sm.PlayShot("dh_button");
  EXPECT_FALSE(sm.GetSource(4).isPlaying());
}

TEST_F(SoundManagerTest, AdvertisementWithMusicOffChangesNothing) {
  m_dSettings["bgmSound"] = 0;
  SoundManager& sm = SoundManager::Instance();
  sm.OffAllSound();
  EXPECT_FALSE(sm.IsAdMuted());
  EXPECT_FALSE(sm.beforeActive);
  sm.OnAllSound();
  EXPECT_FALSE(sm.GetSource(0).isPlaying());
}

TEST_F(SoundManagerTest, ShotEndsAfterItsLength) {
  SoundManager& sm = SoundManager::Instance();
  sm.PlayShot("dh_button");  // 0.2 s in the clip metadata
  EXPECT_TRUE(sm.GetSource(4).isPlaying());
  engine::audio::AudioSystem::Advance(0.25f);
  EXPECT_FALSE(sm.GetSource(4).isPlaying());
}

}  // namespace
