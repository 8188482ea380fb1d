// Date-time conversions past 2038, the store link and quitting through the device.

#include <gtest/gtest.h>

#include "frame/SubUtill.h"
#include "platform/Config.h"
#include "platform/Device.h"

namespace {

class SubUtillDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Device::Reset();
    SubUtill::ResetBuildSettings();
  }
  void TearDown() override {
    platform::Device::Reset();
    SubUtill::ResetBuildSettings();
  }
};

TEST_F(SubUtillDeviceTest, DateTimeConversionsFloorAndPass2038) {
  using std::chrono::milliseconds;
  EXPECT_EQ(SubUtill::DateTimeToSecondTime(SubUtill::DateTime(milliseconds(1999))), 1);
  // One millisecond before the epoch floors to second -1; plain integer division would give 0.
  EXPECT_EQ(SubUtill::DateTimeToSecondTime(SubUtill::DateTime(milliseconds(-1))), -1);
  const std::int64_t after2038 = 3000000000;  // above the 32-bit signed range
  EXPECT_EQ(SubUtill::DateTimeToSecondTime(SubUtill::SecondTimeToDateTime(after2038)), after2038);
  SubUtill::m_iServerTimeStamp = after2038;
  EXPECT_EQ(SubUtill::m_iServerTimeStamp + 1, 3000000001);
  // The offset is static and the fixture does not reset it, so it is put back here for the tests
  // that follow.
  SubUtill::m_iServerTimeStamp = 0;
}

TEST_F(SubUtillDeviceTest, StoreLinkFromConfiguration) {
  platform::Config config;
  config.LoadText("store_host = https://store.test\npackage_id = org.sample.game\n");
  // The link is put together from two settings, with the store path between host and package id
  // added by the code.
  SubUtill::SetBuildSettingsFromConfig(config);
  EXPECT_EQ(SubUtill::GetGameMarketLink(), "https://store.test/store/apps/details?id=org.sample.game");
}

TEST_F(SubUtillDeviceTest, QuitAsksTheDevice) {
  EXPECT_FALSE(platform::Device::Instance().QuitRequested());
  // Quit only leaves a request on the device and returns, so the test process lives on to read it.
  SubUtill::Quit();
  EXPECT_TRUE(platform::Device::Instance().QuitRequested());
}

}  // namespace
