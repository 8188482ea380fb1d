#pragma once
// The player profile: currencies, nickname, login channel, session id, citizen lists,
// counters and server time stamps. A plain lazily created singleton; the login scene
// destroys it at every start so that each login builds a fresh profile.
//
// Sections:
//   TopRankData           - one row of the total-rank list
//   fields                - in the order the profile declares them
//   accessors, properties - plain reads and writes, no checks
//   readers               - the reply and request readers that fill the profile
//
// Server time stamps are whole seconds since 1970 held in 64-bit integers, so that they
// stay correct past 2038.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/ModelRecordsFwd.h"

namespace TolvyJson {
class JsonObjectCollection;
class PlainMap;
}  // namespace TolvyJson

class PlayerManager {
 public:
  /// One row of the total-rank list.
  struct TopRankData {
    int m_iRank = 0;
    int m_iValue = 0;
    std::string m_strName;
  };

  static PlayerManager& GetInst();
  static void Destroy();

  // --- fields, in declaration order ------------------------------------------------
  int m_iGold = 0;
  int m_iRuby = 0;
  int m_iPayRuby = 0;
  int m_iFuel = 0;
  std::optional<std::string> m_strNickName;
  std::string m_strNationCode;
  int m_iGuideStep = 0;
  bool m_isGuideClear = false;
  /// Server session id, sent as "sessId" with every play request; unset until the login.
  std::optional<std::string> m_strSessionId;
  /// Citizens and mutants inside the shelter (shared with the lobby hand-over).
  CharacterOwnListPtr m_lCharacterList = std::make_shared<CharacterOwnList>();
  /// Rescued citizens and mutants waiting outside.
  CharacterOwnListPtr m_lWaitCharacterList = std::make_shared<CharacterOwnList>();
  /// Citizens back from an expedition waiting to report (also in the citizen list).
  CharacterOwnListPtr m_lExploreWaitList = std::make_shared<CharacterOwnList>();
  CharacterOwnPtr m_pSelectCharacter;
  MissionDataList m_pMissionList;
  int m_iMissionClearCnt = 0;
  int m_iShelterUpgradeCnt = 0;
  int m_iChannelType = 0;
  std::optional<std::string> m_strChannelId;
  /// Nothing sets the channel e-mail; it stays unset.
  std::optional<std::string> m_strChannelEmail;
  std::optional<std::string> m_strSrl;
  std::int64_t m_iLastCreateTime = 0;
  std::int64_t m_iLastDesireTime = 0;
  int m_iLastQuestId = 0;
  int m_iGateHP = 0;
  int m_iPvPWin = 0;
  int m_iPvPLose = 0;
  int m_iPvPBP = 0;
  std::int64_t m_iProtectTime = 0;
  int m_pvpSearchCnt = 0;
  bool m_isPvPMatch = false;
  bool m_isEndExplore = false;
  /// The expedition just ended cleared a boss; the lobby shows its box reward once.
  bool m_isClear = false;
  /// The expedition just ended found an ad box; the lobby shows it once.
  bool m_isExploreGetAdBox = false;
  bool m_isLobbyRandomAdBox = false;
  std::int64_t m_iLastLobbyRandomAdBoxTs = 0;
  int m_iCreateGoldCount = 0;
  bool m_isSkipAdVideo = false;
  bool m_isShowIgaworksPopup = false;
  /// Table version announced by "getClientSync"; selects the table archive to fetch.
  std::uint32_t m_iAssetBundleVer = 0;
  int m_iClientVer = 0;
  bool m_isClearTutorial = false;
  bool m_isTutorialFirstClear = false;
  bool m_isAllClear = false;
  std::optional<std::string> m_strTempNickName;
  bool m_isLobbySceneRandomEventCheck = false;
  int m_iRandomEventGold = 0;
  bool m_isGetDailyReward = false;
  int m_iLastDailyRewardDay = 0;
  int m_iLevelUpFailCount = 0;
  std::optional<std::string> m_strMappingId;
  int m_iBanishPoint = 0;
  bool m_isChallengeExplore = false;
  std::vector<TopRankData> m_lTopRankList;
  std::shared_ptr<TopRankData> m_pMyTopRankData = std::make_shared<TopRankData>();

  // --- accessors -------------------------------------------------------------------
  int GetGold() const { return m_iGold; }
  void SetGold(int gold) { m_iGold = gold; }
  /// Free plus bought ruby: what the player can spend.
  int GetRuby() const { return m_iRuby + m_iPayRuby; }
  int GetFreeRuby() const { return m_iRuby; }
  void SetRuby(int ruby) { m_iRuby = ruby; }
  int GetPayRuby() const { return m_iPayRuby; }
  void SetPayRuby(int ruby) { m_iPayRuby = ruby; }
  int GetFuel() const { return m_iFuel; }
  void SetFuel(int fuel) { m_iFuel = fuel; }
  int GetBanishPoint() const { return m_iBanishPoint; }
  void SetBanishPoint(int point) { m_iBanishPoint = point; }
  const std::optional<std::string>& GetNickName() const { return m_strNickName; }
  void SetNickName(std::string name) { m_strNickName = std::move(name); }
  void SetLastCreateTime(std::int64_t time) { m_iLastCreateTime = time; }

  // --- properties ------------------------------------------------------------------
  int ChannelType() const { return m_iChannelType; }
  void ChannelType(int type) { m_iChannelType = type; }
  const std::optional<std::string>& ChannelId() const { return m_strChannelId; }
  void ChannelId(std::optional<std::string> id) { m_strChannelId = std::move(id); }
  const std::optional<std::string>& ChannelEmail() const { return m_strChannelEmail; }
  void ChannelEmail(std::optional<std::string> email) { m_strChannelEmail = std::move(email); }
  const std::optional<std::string>& UserSrl() const { return m_strSrl; }
  void UserSrl(std::optional<std::string> srl) { m_strSrl = std::move(srl); }

  // --- other operations ------------------------------------------------------------
  /// Entries of the citizen list whose base grade is 2 (mutants are not counted).
  int GetCitizenCount() const;

  /// The "getClientSync" reader: the table version becomes the larger of "assetBundleVer"
  /// and "minAssetBundleVer" (unsigned), the demanded client version the larger of
  /// "clientVer" and "minClientVer". All four keys must be present (JsonError otherwise).
  void ParseAssetBundleVer(const TolvyJson::JsonObjectCollection& reply);
  /// The "getCountryCode" reader: when "status" equals "success" the nation code becomes
  /// "countryCode".
  void ParseNationData(const TolvyJson::JsonObjectCollection& reply);
  /// After a successful "user/updateChannel": the request's "channel" list gives the
  /// channel type (first element) and id (second). Type 1 also stores "GuestLoginID" = "",
  /// "GoogleLoginID" = the id and "LoginType" = "GOOGLE". A missing member is a JsonError.
  void ParseUpdateChannel(const TolvyJson::PlainMap& request);
  /// Fills the top-rank list from "top100Ranks" (sorted by rank, smallest first) and the
  /// own row from "myRanks". A missing member is a JsonError.
  void ParseTotalRankData(const TolvyJson::JsonObjectCollection& reply);
  /// The "login" and "regist" reader ("ret"): the server-time offset from "serverTime"
  /// (ms), the session id "sessId", and the "user" members of the profile, with the stored
  /// login type and channel id by channel type. The account-transfer password "pw" is read
  /// and dropped. A required member that is missing, null or not a number is a JsonError;
  /// the profile then stays half filled. The two last arguments change nothing.
  void ParseLoginData(const TolvyJson::JsonObjectCollection& reply, bool isRegist,
                      const TolvyJson::PlainMap* request);

 private:
  static std::unique_ptr<PlayerManager> s_pInstance;
};
