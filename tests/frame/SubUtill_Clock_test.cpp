// The server clock over the platform clock, the engine's random draws (inclusive range and
// the random direction), and the support mail: its escaping, and that it never carries the
// guest's login id.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "engine/core/Random.h"
#include "frame/SubUtill.h"
#include "net/PlayerManager.h"
#include "platform/Clock.h"
#include "platform/Device.h"

namespace {

// Decodes %XX escapes, so the mail's fields can be checked in clear.
std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out.push_back(static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16)));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

class SubUtillClockTest : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() {
    PlayerManager::Destroy();
    platform::Device::Reset();
    platform::Clock::Reset();
    engine::Random::Reset();
    SubUtill::ResetBuildSettings();
    SubUtill::m_iServerTimeStamp = 0;
  }
};

TEST_F(SubUtillClockTest, ServerTimeIsTheDeviceClockPlusTheOffsetIn64Bits) {
  platform::ManualClock& clock = platform::InstallManualClock(1700000000999);
  EXPECT_EQ(SubUtill::GetServerTime(), 1700000000);  // whole seconds, before any login
  // An offset that carries the server time past 2038 (2^31 s) must not wrap.
  SubUtill::m_iServerTimeStamp = 2200000000 - 1700000000;
  EXPECT_EQ(SubUtill::GetServerTime(), 2200000000);
  // The device clock itself past 2038, and a server behind it.
  clock.SetNow(4102444800000);
  SubUtill::m_iServerTimeStamp = -10;
  EXPECT_EQ(SubUtill::GetServerTime(), 4102444790);
  EXPECT_EQ(SubUtill::DateTimeToSecondTime(SubUtill::GetUtcNow()), 4102444800);
}

TEST_F(SubUtillClockTest, InclusiveRangeReachesBothEnds) {
  engine::Random::InitState(7);
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) {
    const int r = SubUtill::RandomRangeInclusive(1, 4);
    ASSERT_GE(r, 1);
    ASSERT_LE(r, 4);
    seen.insert(r);
  }
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3, 4}));
  EXPECT_EQ(SubUtill::RandomRangeInclusive(5, 5), 5);
  EXPECT_EQ(SubUtill::RandomRangeInclusive(5, 2), 5);
  const int top = std::numeric_limits<int>::max();
  for (int i = 0; i < 50; ++i) {
    const int r = SubUtill::RandomRangeInclusive(top - 1, top);
    ASSERT_TRUE(r == top - 1 || r == top) << r;
  }
}

TEST_F(SubUtillClockTest, RandomMoveDirIsAUnitVectorAtAWholeAngle) {
  engine::Random::InitState(11);
  std::set<int> angles;
  for (int i = 0; i < 3000; ++i) {
    const engine::Vector2 dir = SubUtill::GetRandomMoveDir();
    ASSERT_NEAR(std::hypot(dir.x, dir.y), 1.0, 1e-6);
    // (-sin a, cos a): the angle counter-clockwise from up.
    double degrees = std::atan2(-dir.x, dir.y) * 180.0 / 3.14159265358979323846;
    if (degrees < 0) degrees += 360.0;
    const double whole = std::round(degrees);
    ASSERT_NEAR(degrees, whole, 1e-3);
    angles.insert(static_cast<int>(whole) % 360);
  }
  // 361 values, of which 0 and 360 share the direction (0, 1).
  EXPECT_EQ(angles.size(), 360u);
}

TEST_F(SubUtillClockTest, SupportMailEscapesEveryFieldAndCarriesNoLoginId) {
  platform::InstallManualClock(1700000000000);  // 2023-11-14 22:13:20 UTC
  platform::Device& device = platform::Device::Instance();
  device.SetLocalUtcOffsetSeconds(9 * 3600);
  device.SetModel("Model & X");
  device.SetOperatingSystem("OS 1.0?");
  SubUtill::GetBuildSettings().m_strSupportMail = "help@support.test";
  SubUtill::GetBuildSettings().m_strGameTitle = "Title #1";
  PlayerManager& p = PlayerManager::GetInst();
  p.SetNickName("nick&body=evil\nBcc: x");
  p.ChannelType(0);
  p.ChannelId(std::string("guest-secret-login-id"));
  p.UserSrl(std::string("10042"));

  SubUtill::InQuireOpen();
  ASSERT_EQ(device.OpenedUrls().size(), 1u);
  const std::string& url = device.OpenedUrls()[0];
  const std::string head = "mailto:help@support.test?subject=";
  ASSERT_EQ(url.rfind(head, 0), 0u) << url;
  const std::size_t bodyAt = url.find("&body=");
  ASSERT_NE(bodyAt, std::string::npos);
  const std::string subject = url.substr(head.size(), bodyAt - head.size());
  const std::string body = url.substr(bodyAt + 6);
  // No raw separator, blank or line break is left inside a field.
  for (const std::string* field : {&subject, &body}) {
    EXPECT_EQ(field->find_first_of(" \n\r&=?#+"), std::string::npos) << *field;
  }
  EXPECT_EQ(Unescape(subject), "【Title #1】 nick&body=evil\nBcc: x");
  const std::string text = Unescape(body);
  EXPECT_EQ(text.rfind("■お問い合わせ内容\n問い合わせ時間 : 2023/11/15 07:13:20 AM\n", 0), 0u) << text;
  EXPECT_NE(text.find("ユーザー名 : nick&body=evil\nBcc: x\nユーザーID : 10042\n"), std::string::npos);
  EXPECT_NE(text.find("Device Model : Model & X\nDevice OS : OS 1.0?\nGame Version : 1.5.1\n"),
            std::string::npos);
  EXPECT_NE(text.find("ドメイン「＠support.test」の受信許可設定を行ってください。"), std::string::npos);
  // The guest's channel id is its login credential: neither in clear nor escaped.
  EXPECT_EQ(url.find("guest-secret-login-id"), std::string::npos);
  EXPECT_EQ(text.find("guest-secret-login-id"), std::string::npos);
}

TEST_F(SubUtillClockTest, SupportMailTimeUsesTheTwelveHourClock) {
  struct Case {
    std::int64_t ms;
    const char* shown;
  };
  const Case cases[] = {
      {1700000000000, "2023/11/14 10:13:20 PM"},  // 22:13:20
      {1699920000000, "2023/11/14 12:00:00 AM"},  // midnight
      {1699963200000, "2023/11/14 12:00:00 PM"},  // noon
  };
  for (const Case& c : cases) {
    platform::Device::Reset();
    platform::InstallManualClock(c.ms);
    SubUtill::InQuireOpen();
    const std::string text = Unescape(platform::Device::Instance().OpenedUrls().at(0));
    EXPECT_NE(text.find(c.shown), std::string::npos) << c.shown;
  }
}

TEST_F(SubUtillClockTest, SupportAddressIsEscapedToo) {
  SubUtill::GetBuildSettings().m_strSupportMail = "help?cc=x@support.test";
  const std::string url = SubUtill::BuildInquireMailUrl();
  EXPECT_EQ(url.rfind("mailto:help%3Fcc%3Dx@support.test?subject=", 0), 0u) << url;
}

}  // namespace
