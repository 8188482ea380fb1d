// PlayerManager::ParseLoginData, the profile part of the login and registration reply.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/SubUtill.h"
#include "json/Json.h"
#include "net/PlayerManager.h"
#include "platform/Clock.h"
#include "platform/Settings.h"

namespace {

// ServerTimeOffsetTruncatesTowardZero measures its cases from this instant. Because it falls on a
// whole second, a server time of 1699999999500 lies exactly half a second behind it, which is the
// case that tells truncation from rounding down.
constexpr std::int64_t kDeviceMs = 1700000000000;  // a whole second

/// A complete "ret" with `replace` applied: each pair swaps a text of the base reply.
std::string Reply(const std::vector<std::pair<std::string, std::string>>& replace = {}) {
  // Numbers and booleans come both bare and quoted ("srl":"42", "productCnt":"3",
  // "isSkipAdMovie":"true"), so the reader has to accept either form. The replacements of the
  // tests search this text literally, so a change of spacing or order here can break their `from`
  // texts.
  std::string text =
      R"({"serverTime":1700000010500,"sessId":"S-1","user":{"srl":"42","channelType":0,)"
      R"("channelRefId":"guest-1","lastProductTs":1700000000,"lastDesireTs":1700000100,"productCnt":"3",)"
      R"("isSkipAdMovie":"true","isSkipAdForward":false,"lastRefreshMissionTs":1700000200,"inventoryLevel":2,)"
      R"("tutorialDepth":7,"tutorialReward":3,"name":"Hana","gold":500,"ruby":10,"pay_ruby":4,"fuel":30,)"
      R"("lobbyAdCnt":0,"lastLobbyAdTs":0,"isMatchAllow":true,"pvpWinCnt":1,"pvpLoseCnt":2,"bp":3,)"
      R"("expireProtectTs":4102444800,"missionClearCnt":5,"shelterUpgradeCnt":6,"tutorialProcType":1,)"
      R"("lastProcDailyRewardDay":9,"countryCode":null,"id":"map-id","pw":"transfer-secret","banishPoint":11,)"
      R"("prepareBuffCntPerId":null,"lastLobbyRandomAdTs":1700000300,"pvpSearchCnt":12}})";
  for (const auto& [from, to] : replace) {
    // Only the first occurrence is swapped. A text that does not occur marks the test as failed
    // and is skipped, since string::replace at npos would throw and hide the message that names
    // it.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

void Parse(const std::string& text) {
  const auto reply = TolvyJson::AsObject(TolvyJson::JsonTextParser::Parse(text));
  // A fatal assertion returns from Parse alone and needs a function returning void, which is why
  // this helper hands nothing back and the tests read the singleton instead.
  ASSERT_NE(reply, nullptr) << text;
  PlayerManager::GetInst().ParseLoginData(*reply, false, nullptr);
}

class ParseLoginDataTest : public ::testing::Test {
 protected:
  // The state is cleared on both sides of a test, so neither leftovers from another suite nor
  // those of this one leak. The fixed clock makes the server offset a matter of plain subtraction.
  void SetUp() override { Reset(); platform::InstallManualClock(kDeviceMs); }
  void TearDown() override { Reset(); platform::Clock::Reset(); }
  static void Reset() {
    PlayerManager::Destroy();
    platform::Settings::Reset();
    // The offset is a static outside the profile, so destroying the PlayerManager does not clear
    // it and it needs its own reset.
    SubUtill::m_iServerTimeStamp = 0;
  }
};

TEST_F(ParseLoginDataTest, FillsTheProfileAndDropsThePassword) {
  Parse(Reply());
  const PlayerManager& p = PlayerManager::GetInst();
  EXPECT_EQ(p.m_strSessionId, "S-1");
  EXPECT_EQ(p.UserSrl(), "42");
  EXPECT_EQ(p.ChannelType(), 0);
  EXPECT_EQ(p.ChannelId(), "guest-1");
  EXPECT_EQ(p.m_iLastCreateTime, 1700000000);
  EXPECT_EQ(p.m_iLastDesireTime, 1700000100);
  EXPECT_EQ(p.m_iCreateGoldCount, 3);
  EXPECT_TRUE(p.m_isSkipAdVideo);
  EXPECT_EQ(p.m_iGuideStep, 7);
  EXPECT_TRUE(p.m_isGuideClear);
  EXPECT_EQ(p.GetNickName(), "Hana");
  EXPECT_EQ(p.GetGold(), 500);
  // The total is the free "ruby" 10 plus the bought "pay_ruby" 4.
  EXPECT_EQ(p.GetRuby(), 14);
  EXPECT_EQ(p.GetFuel(), 30);
  EXPECT_TRUE(p.m_isPvPMatch);
  EXPECT_EQ(p.m_iPvPBP, 3);
  // A time stamp past 2038 keeps its value.
  EXPECT_EQ(p.m_iProtectTime, 4102444800);
  EXPECT_TRUE(p.m_isClearTutorial);
  EXPECT_FALSE(p.m_isTutorialFirstClear);
  EXPECT_EQ(p.m_iLastDailyRewardDay, 9);
  // A null country code is read as an empty text, although leaving the member out is an error (see
  // MissingOrUnreadableMembersAreErrors).
  EXPECT_EQ(p.m_strNationCode, "");
  EXPECT_EQ(p.m_strMappingId, "map-id");
  EXPECT_EQ(p.GetBanishPoint(), 11);
  EXPECT_TRUE(p.m_isShowIgaworksPopup);
  EXPECT_TRUE(p.m_isLobbySceneRandomEventCheck);
  EXPECT_EQ(p.m_iLastLobbyRandomAdBoxTs, 1700000300);
  EXPECT_EQ(p.m_pvpSearchCnt, 12);
  EXPECT_EQ(platform::Settings::Get().GetString("NickName"), "Hana");
  // The whole serialised store is searched rather than one key, so the "pw" value is found under
  // whatever name it might be saved.
  EXPECT_EQ(platform::Settings::Get().Serialise().find("transfer-secret"), std::string::npos);
}

TEST_F(ParseLoginDataTest, ServerTimeOffsetTruncatesTowardZero) {
  // Against the fixed clock the differences are 10500, -500, 0 and -1500 ms. Dividing with
  // truncation gives 10, 0, 0 and -1, where rounding down would give -1 for the second and -2 for
  // the last.
  const std::vector<std::pair<std::string, std::int64_t>> cases{
      {"1700000010500", 10}, {"1699999999500", 0}, {"1700000000000", 0}, {"1699999998500", -1}};
  for (const auto& [serverTime, offset] : cases) {
    Parse(Reply({{"1700000010500", serverTime}}));
    EXPECT_EQ(SubUtill::m_iServerTimeStamp, offset) << serverTime;
  }
}

TEST_F(ParseLoginDataTest, ChannelTypeStoresItsLoginTypeAndId) {
  struct Case {
    int type;
    const char* idKey;
    const char* loginType;
  };
  // Types 0, 1 and 2 each save the channel id under their own key along with a login type. Type 5
  // stands for a type without a key, and its login type must read as empty.
  for (const Case& c : {Case{0, "GuestLoginID", "GUEST"}, Case{1, "GoogleLoginID", "GOOGLE"},
                        Case{2, "IosLoginId", "GAMECENTER"}, Case{5, nullptr, ""}}) {
    platform::Settings::Reset();
    // Seeding the guest id shows which rows write it: type 0 replaces "kept" with "guest-1", the
    // other types must leave it alone.
    platform::Settings::Get().SetString("GuestLoginID", "kept");
    Parse(Reply({{R"("channelType":0)", "\"channelType\":" + std::to_string(c.type)}}));
    EXPECT_EQ(platform::Settings::Get().GetString("LoginType"), c.loginType) << c.type;
    if (c.idKey != nullptr) {
      EXPECT_EQ(platform::Settings::Get().GetString(c.idKey), "guest-1") << c.type;
    }
    if (c.type != 0) {
      EXPECT_EQ(platform::Settings::Get().GetString("GuestLoginID"), "kept") << c.type;
    }
  }
}

TEST_F(ParseLoginDataTest, CountryCodeAndGuideFlags) {
  // Both changes are the counterpart of the base reply, where a null country gives "" and a
  // "tutorialReward" of 3 sets m_isGuideClear; here a reward of 0 leaves the flag false.
  Parse(Reply({{R"("countryCode":null)", R"("countryCode":"JP")"}, {R"("tutorialReward":3)", R"("tutorialReward":0)"}}));
  EXPECT_EQ(PlayerManager::GetInst().m_strNationCode, "JP");
  EXPECT_FALSE(PlayerManager::GetInst().m_isGuideClear);
}

TEST_F(ParseLoginDataTest, MissingOrUnreadableMembersAreErrors) {
  // The rows cover a member left out, a text that is no number, a number far beyond the 64-bit
  // range, a null where a number is needed, and a 1 in place of a boolean. "countryCode" and
  // "prepareBuffCntPerId" are null in the base reply and still parse, so for them null is allowed
  // but absence is not.
  const std::vector<std::pair<std::string, std::string>> cases{
      {R"("sessId":"S-1",)", ""},
      {R"("serverTime":1700000010500)", R"("serverTime":"soon")"},
      {R"("serverTime":1700000010500)", R"("serverTime":1.5e300)"},
      {R"("pw":"transfer-secret",)", ""},
      {R"("countryCode":null,)", ""},
      {R"("prepareBuffCntPerId":null,)", ""},
      {R"("gold":500)", R"("gold":null)"},
      {R"("isMatchAllow":true)", R"("isMatchAllow":1)"},
  };
  for (const auto& change : cases) {
    // The inner braces wrap the single pair into the list that Reply takes, so each row changes
    // one member of an otherwise complete reply and that member alone must cause the error.
    EXPECT_THROW(Parse(Reply({change})), TolvyJson::JsonError) << change.first << " -> " << change.second;
  }
}

}  // namespace
