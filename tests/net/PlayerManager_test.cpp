// The player profile: defaults, accessors and the readers of the handshake, country,
// channel update and total-rank replies.

#include <gtest/gtest.h>

#include "json/Json.h"
#include "model/CharacterManager.h"
#include "net/PlayerManager.h"
#include "platform/Settings.h"

namespace {

using TolvyJson::JsonError;
using TolvyJson::JsonObjectCollection;

// Tests pass `*ParseObject(...)` straight to a reader. The temporary pointer keeps the object
// alive until that call has returned and no longer. EXPECT is used because the ASSERT macros
// cannot appear in a function that returns a value.
std::shared_ptr<JsonObjectCollection> ParseObject(std::string_view text) {
  auto obj = TolvyJson::AsObject(TolvyJson::JsonTextParser::Parse(text));
  EXPECT_NE(obj, nullptr) << text;
  return obj;
}

CharacterManager::CharacterOwnPtr MakeCharacter(int id, int grade) {
  auto c = std::make_shared<CharacterManager::CharacterOwn>();
  c->m_iId = id;
  // The grade is written through m_pData without creating it first, so this relies on a new
  // CharacterOwn already holding a data record.
  c->m_pData->m_iGrade = grade;
  return c;
}

class PlayerManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The profile is a singleton and the channel readers also write login keys to the settings, so
    // both are cleared before and after each test. Otherwise checks such as "LoginType is not set"
    // would depend on test order.
    PlayerManager::Destroy();
    platform::Settings::Reset();
  }
  void TearDown() override {
    PlayerManager::Destroy();
    platform::Settings::Reset();
  }
};

TEST_F(PlayerManagerTest, NewProfileAfterDestroyIsEmpty) {
  PlayerManager& first = PlayerManager::GetInst();
  first.m_strNationCode = "KR";
  first.m_lCharacterList->push_back(MakeCharacter(1, 2));
  first.SetGold(5);
  PlayerManager::Destroy();

  // The profile is fetched anew because `first` refers to the one just destroyed and must not be
  // used from here on.
  const PlayerManager& fresh = PlayerManager::GetInst();
  EXPECT_EQ(fresh.m_strNationCode, "");
  EXPECT_TRUE(fresh.m_lCharacterList->empty());
  EXPECT_TRUE(fresh.m_lWaitCharacterList->empty());
  EXPECT_TRUE(fresh.m_lExploreWaitList->empty());
  EXPECT_EQ(fresh.GetGold(), 0);
  // The nickname and the session id start with no value at all, which is distinct from the nation
  // code, which starts as an empty text.
  EXPECT_FALSE(fresh.GetNickName().has_value());
  EXPECT_FALSE(fresh.m_strSessionId.has_value());
  // The own rank record exists from the start, so code may read it before a rank reply has
  // arrived. The fatal check guards the dereference that follows.
  ASSERT_NE(fresh.m_pMyTopRankData, nullptr);
  EXPECT_EQ(fresh.m_pMyTopRankData->m_iRank, 0);
}

TEST_F(PlayerManagerTest, RubyIsFreePlusBoughtAndSettersStoreUnchecked) {
  PlayerManager& p = PlayerManager::GetInst();
  p.SetRuby(10);
  p.SetPayRuby(20);
  EXPECT_EQ(p.GetRuby(), 30);
  EXPECT_EQ(p.GetFreeRuby(), 10);
  EXPECT_EQ(p.GetPayRuby(), 20);
  // A negative amount is stored as it is, with no clamping to zero, so range checks are up to the
  // caller.
  p.SetGold(-7);
  EXPECT_EQ(p.GetGold(), -7);
}

TEST_F(PlayerManagerTest, TimeStampsHoldValuesPast2038) {
  PlayerManager& p = PlayerManager::GetInst();
  // A signed 32-bit count of seconds ends at 2147483647, so this value and the one after it
  // survive only in a wider type.
  const std::int64_t after2038 = 4102444800;  // 2100-01-01
  p.SetLastCreateTime(after2038);
  p.m_iProtectTime = after2038 + 1;
  EXPECT_EQ(p.m_iLastCreateTime, after2038);
  EXPECT_EQ(p.m_iProtectTime, after2038 + 1);
}

TEST_F(PlayerManagerTest, CitizenCountIgnoresMutants) {
  PlayerManager& p = PlayerManager::GetInst();
  // The grades are 2, 1, 2 and 0, and two of the four characters count as citizens.
  p.m_lCharacterList->push_back(MakeCharacter(1, 2));
  p.m_lCharacterList->push_back(MakeCharacter(2, 1));
  p.m_lCharacterList->push_back(MakeCharacter(3, 2));
  p.m_lCharacterList->push_back(MakeCharacter(4, 0));
  EXPECT_EQ(p.GetCitizenCount(), 2);
}

TEST_F(PlayerManagerTest, AssetBundleVerTakesTheLargerOfEachPair) {
  PlayerManager& p = PlayerManager::GetInst();
  // Each version is paired with its minimum: 50 against 52 gives 52, and 4000000000 against 7
  // gives 4000000000. In a signed 32-bit type the latter would wrap to -294967296 and lose to 7.
  // Quoted and bare numbers are mixed because the reader takes both.
  p.ParseAssetBundleVer(*ParseObject(
      R"({"clientVer":"50","assetBundleVer":"4000000000","minClientVer":52,"minAssetBundleVer":"7"})"));
  EXPECT_EQ(p.m_iClientVer, 52);
  // Compared as unsigned: 4,000,000,000 is above the signed range but still the larger.
  EXPECT_EQ(p.m_iAssetBundleVer, 4000000000u);
}

TEST_F(PlayerManagerTest, AssetBundleVerNeedsAllFourKeys) {
  PlayerManager& p = PlayerManager::GetInst();
  // Here "minAssetBundleVer" is the missing one. A minimum is therefore not optional, and its
  // absence is not treated as zero.
  EXPECT_THROW(p.ParseAssetBundleVer(*ParseObject(R"({"clientVer":1,"assetBundleVer":2,"minClientVer":3})")),
               JsonError);
}

TEST_F(PlayerManagerTest, NationCodeOnlyOnSuccess) {
  PlayerManager& p = PlayerManager::GetInst();
  // This reply has no "countryCode", yet it must not throw, so the status has to be looked at
  // before the country is read.
  p.ParseNationData(*ParseObject(R"({"status":"fail"})"));
  EXPECT_EQ(p.m_strNationCode, "");
  p.ParseNationData(*ParseObject(R"({"status":"success","countryCode":"JP"})"));
  EXPECT_EQ(p.m_strNationCode, "JP");
}

TEST_F(PlayerManagerTest, TotalRanksAreSortedAndOwnRowKept) {
  PlayerManager& p = PlayerManager::GetInst();
  // The row already in the list must be gone afterwards. The size of 3 checked below shows that a
  // reply replaces the list instead of adding to it.
  p.m_lTopRankList.push_back({99, 1, "old"});
  // The rows arrive in the order 3, 1, 2, so the sequence a, b, c below can come only from sorting
  // by rank.
  p.ParseTotalRankData(*ParseObject(R"({"top100Ranks":[
      {"rank":3,"name":"c","value":10},{"rank":1,"name":"a","value":30},{"rank":2,"name":"b","value":20}],
      "myRanks":{"rank":7,"name":"me","value":4}})"));
  ASSERT_EQ(p.m_lTopRankList.size(), 3u);
  EXPECT_EQ(p.m_lTopRankList[0].m_strName, "a");
  EXPECT_EQ(p.m_lTopRankList[1].m_strName, "b");
  EXPECT_EQ(p.m_lTopRankList[2].m_strName, "c");
  EXPECT_EQ(p.m_pMyTopRankData->m_iRank, 7);
  EXPECT_EQ(p.m_pMyTopRankData->m_strName, "me");
  EXPECT_EQ(p.m_pMyTopRankData->m_iValue, 4);
}

TEST_F(PlayerManagerTest, TotalRanksWithoutOwnRowIsAnError) {
  PlayerManager& p = PlayerManager::GetInst();
  // The top list is present, though empty, which leaves the missing "myRanks" as the cause of the
  // error.
  EXPECT_THROW(p.ParseTotalRankData(*ParseObject(R"({"top100Ranks":[]})")), JsonError);
}

TEST_F(PlayerManagerTest, UpdateChannelToTheAndroidAccountStoresItsLogin) {
  platform::Settings& settings = platform::Settings::Get();
  settings.SetString("GuestLoginID", "guest-1");
  PlayerManager& p = PlayerManager::GetInst();
  // The reader works on the request that was sent, not on a reply: "channel" is a list of the new
  // type followed by the new id.
  TolvyJson::PlainMap request{{"channel", TolvyJson::PlainList{1, "g-77"}}};
  p.ParseUpdateChannel(request);
  EXPECT_EQ(p.ChannelType(), 1);
  EXPECT_EQ(p.ChannelId(), "g-77");
  // The fallback "unset" tells a key that was removed from one that holds an empty text. The guest
  // id is expected to be blanked, not deleted.
  EXPECT_EQ(settings.GetString("GuestLoginID", "unset"), "");
  EXPECT_EQ(settings.GetString("GoogleLoginID"), "g-77");
  EXPECT_EQ(settings.GetString("LoginType"), "GOOGLE");
}

// For type 2 the profile changes but the settings do not. ParseLoginData differs here, as it saves
// a login type and an id for type 2 as well.
TEST_F(PlayerManagerTest, UpdateChannelOfAnotherTypeLeavesTheStoredLogin) {
  platform::Settings& settings = platform::Settings::Get();
  settings.SetString("GuestLoginID", "guest-1");
  PlayerManager& p = PlayerManager::GetInst();
  p.ParseUpdateChannel(TolvyJson::PlainMap{{"channel", TolvyJson::PlainList{2, "ios-5"}}});
  EXPECT_EQ(p.ChannelType(), 2);
  EXPECT_EQ(p.ChannelId(), "ios-5");
  EXPECT_EQ(settings.GetString("GuestLoginID"), "guest-1");
  EXPECT_FALSE(settings.HasKey("LoginType"));
}

TEST_F(PlayerManagerTest, UpdateChannelWithABadRequestChangesNothing) {
  PlayerManager& p = PlayerManager::GetInst();
  // Starting from known values makes a half-applied update visible.
  p.ChannelType(0);
  p.ChannelId(std::string("guest-1"));
  // The rows are a missing "channel", a text instead of a list, a list without the id, and a type
  // that is not a number. In the third the type 1 is readable, so type and id must both be read
  // before either is stored, or the type would have changed from 0 to 1.
  const TolvyJson::PlainMap bad[] = {
      TolvyJson::PlainMap{},
      TolvyJson::PlainMap{{"channel", "1,x"}},
      TolvyJson::PlainMap{{"channel", TolvyJson::PlainList{1}}},
      TolvyJson::PlainMap{{"channel", TolvyJson::PlainList{"one", "x"}}},
  };
  for (const TolvyJson::PlainMap& request : bad) {
    EXPECT_THROW(p.ParseUpdateChannel(request), JsonError);
    EXPECT_EQ(p.ChannelType(), 0);
    EXPECT_EQ(p.ChannelId(), "guest-1");
    EXPECT_FALSE(platform::Settings::Get().HasKey("LoginType"));
  }
}

}  // namespace
