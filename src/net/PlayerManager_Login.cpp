// PlayerManager's reader of the login and registration reply: the profile part. The members
// of "user" that belong to other managers (mission change time, inventory level, pre-expedition
// buff stock) are checked here in their place in the reply and applied by the login reply
// reader of the composition root, with the collections.

#include <cmath>
#include <string>

#include "frame/SubUtill.h"
#include "json/Json.h"
#include "net/PlayerManager.h"
#include "platform/Settings.h"

namespace {

/// Offset in whole seconds (truncated toward zero) of a server clock in milliseconds from
/// the device's clock in whole seconds: 10.5 s ahead gives 10, 0.5 s behind gives 0.
std::int64_t ServerOffset(double serverMilliseconds, std::int64_t deviceSeconds) {
  const double offset = std::trunc(serverMilliseconds / 1000.0 - static_cast<double>(deviceSeconds));
  // Far outside any clock: refuse instead of converting out of range.
  if (!std::isfinite(offset) || std::fabs(offset) > 1.0e15) {
    throw TolvyJson::JsonError("member \"serverTime\" is out of range");
  }
  return static_cast<std::int64_t>(offset);
}

/// The stored login type and channel id of a channel type; other types store nothing.
void StoreLoginChannel(int channelType, const std::string& channelId) {
  platform::Settings& settings = platform::Settings::Get();
  switch (channelType) {
    case 2:
      settings.SetString("IosLoginId", channelId);
      settings.SetString("LoginType", "GAMECENTER");
      break;
    case 1:
      settings.SetString("GoogleLoginID", channelId);
      settings.SetString("LoginType", "GOOGLE");
      break;
    case 0:
      settings.SetString("GuestLoginID", channelId);
      settings.SetString("LoginType", "GUEST");
      break;
    default:
      break;
  }
}

}  // namespace

void PlayerManager::ParseLoginData(const TolvyJson::JsonObjectCollection& reply, bool /*isRegist*/,
                                   const TolvyJson::PlainMap* /*request*/) {
  using namespace TolvyJson;

  const double serverTime = ReadDouble(reply, "serverTime");
  const std::int64_t deviceSeconds = SubUtill::DateTimeToSecondTime(SubUtill::GetUtcNow());
  SubUtill::m_iServerTimeStamp = ServerOffset(serverTime, deviceSeconds);

  m_strSessionId = ReadString(reply, "sessId");

  const JsonObjectCollectionPtr userPtr = ReadObject(reply, "user");
  const JsonObjectCollection& user = *userPtr;
  m_strSrl = ReadString(user, "srl");
  m_iChannelType = ReadInt(user, "channelType");
  m_strChannelId = ReadString(user, "channelRefId");
  m_iLastCreateTime = ReadInt64(user, "lastProductTs");
  m_iLastDesireTime = ReadInt64(user, "lastDesireTs");
  m_iCreateGoldCount = ReadInt(user, "productCnt");
  m_isSkipAdVideo = ReadBool(user, "isSkipAdMovie");
  ReadBool(user, "isSkipAdForward");
  ReadInt64(user, "lastRefreshMissionTs");
  ReadInt(user, "inventoryLevel");
  m_iGuideStep = ReadInt(user, "tutorialDepth");
  m_isGuideClear = ReadInt(user, "tutorialReward") != 0;

  StoreLoginChannel(m_iChannelType, *m_strChannelId);

  m_strNickName = ReadString(user, "name");
  platform::Settings::Get().SetString("NickName", *m_strNickName);
  m_iGold = ReadInt(user, "gold");
  m_iRuby = ReadInt(user, "ruby");
  m_iPayRuby = ReadInt(user, "pay_ruby");
  m_iFuel = ReadInt(user, "fuel");
  ReadInt(user, "lobbyAdCnt");
  ReadInt(user, "lastLobbyAdTs");
  m_isPvPMatch = ReadBool(user, "isMatchAllow");
  m_iPvPWin = ReadInt(user, "pvpWinCnt");
  m_iPvPLose = ReadInt(user, "pvpLoseCnt");
  m_iPvPBP = ReadInt(user, "bp");
  m_iProtectTime = ReadInt64(user, "expireProtectTs");
  m_iMissionClearCnt = ReadInt(user, "missionClearCnt");
  m_iShelterUpgradeCnt = ReadInt(user, "shelterUpgradeCnt");
  m_isClearTutorial = ReadInt(user, "tutorialProcType") != 0;
  m_isTutorialFirstClear = false;
  m_iLastDailyRewardDay = ReadInt(user, "lastProcDailyRewardDay");
  // Required, but null keeps the nation code.
  if (!user.Item("countryCode")) {
    throw JsonError("member \"countryCode\" is missing");
  }
  if (const JsonObjectPtr country = user.Item("countryCode"); !country->GetValue().IsNull()) {
    m_strNationCode = ReadString(user, "countryCode");
  }
  m_strMappingId = ReadString(user, "id");
  // The account-transfer password: checked for presence, never kept, stored or shown.
  ReadString(user, "pw");
  m_iBanishPoint = ReadInt(user, "banishPoint");

  if (!user.Item("prepareBuffCntPerId")) {
    throw JsonError("member \"prepareBuffCntPerId\" is missing");
  }
  ReadOptObject(user, "prepareBuffCntPerId");

  m_isShowIgaworksPopup = true;
  m_isLobbySceneRandomEventCheck = true;
  m_isEndExplore = false;
  m_iLastLobbyRandomAdBoxTs = ReadInt64(user, "lastLobbyRandomAdTs");
  m_pvpSearchCnt = ReadInt(user, "pvpSearchCnt");
}
