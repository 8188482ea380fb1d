/*
 * Keeps the single profile object and fills parts of it from server replies and from the channel
 * request the server has accepted. GetInst builds a default profile on first use and again after
 * Destroy, so nothing read earlier survives a Destroy. The readers write straight into the shared
 * fields, and a later reader overwrites what an earlier one set.
 */
#include "net/PlayerManager.h"

#include <algorithm>

#include "json/Json.h"
#include "model/CharacterManager.h"
#include "platform/Settings.h"

std::unique_ptr<PlayerManager> PlayerManager::s_pInstance;

PlayerManager& PlayerManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<PlayerManager>();
  }
  return *s_pInstance;
}

// References obtained from GetInst dangle after this call; fetch the profile again instead of
// keeping one.
void PlayerManager::Destroy() { s_pInstance.reset(); }

int PlayerManager::GetCitizenCount() const {
  int count = 0;
  for (const auto& character : *m_lCharacterList) {
    // Null entries and entries without base data are skipped, not counted.
    if (character && character->m_pData && character->m_pData->m_iGrade == 2) {
      ++count;
    }
  }
  return count;
}

void PlayerManager::ParseAssetBundleVer(const TolvyJson::JsonObjectCollection& reply) {
  const int clientVer = TolvyJson::ReadInt(reply, "clientVer");
  const std::uint32_t assetBundleVer = TolvyJson::ReadUInt(reply, "assetBundleVer");
  const int minClientVer = TolvyJson::ReadInt(reply, "minClientVer");
  const std::uint32_t minAssetBundleVer = TolvyJson::ReadUInt(reply, "minAssetBundleVer");
  // Assigned only after all four reads, so a missing key changes neither version. Versions 7 and
  // minimum 9 give 9.
  m_iAssetBundleVer = std::max(assetBundleVer, minAssetBundleVer);
  m_iClientVer = std::max(clientVer, minClientVer);
}

void PlayerManager::ParseNationData(const TolvyJson::JsonObjectCollection& reply) {
  // Any other status keeps the earlier code, and "countryCode" is then not read.
  if (TolvyJson::ReadString(reply, "status") == "success") {
    m_strNationCode = TolvyJson::ReadString(reply, "countryCode");
  }
}

void PlayerManager::ParseUpdateChannel(const TolvyJson::PlainMap& request) {
  const TolvyJson::PlainValue* channel = request.Find("channel");
  if (channel == nullptr || !channel->IsList()) {
    throw TolvyJson::JsonError("request member \"channel\" is missing or not a list");
  }
  const TolvyJson::PlainList& list = *channel->GetList();
  // Read both before changing anything, so a bad request leaves the profile as it was.
  const int type = TolvyJson::ToInt(list.At(0), "channel[0]");
  std::string id = TolvyJson::ToText(list.At(1), "channel[1]");
  m_iChannelType = type;
  m_strChannelId = id;
  // Unlike the login reader, this also blanks the stored guest id. Other types change only the two
  // fields above.
  if (type == 1) {
    platform::Settings& settings = platform::Settings::Get();
    settings.SetString("GuestLoginID", "");
    settings.SetString("GoogleLoginID", id);
    settings.SetString("LoginType", "GOOGLE");
  }
}

void PlayerManager::ParseTotalRankData(const TolvyJson::JsonObjectCollection& reply) {
  const auto readRow = [](const TolvyJson::JsonObjectCollection& obj) {
    TopRankData row;
    row.m_iRank = TolvyJson::ReadInt(obj, "rank");
    row.m_strName = TolvyJson::ReadString(obj, "name");
    row.m_iValue = TolvyJson::ReadInt(obj, "value");
    return row;
  };
  // Cleared before reading, so an error further down loses the old list, while the own row,
  // assigned last, stays.
  m_lTopRankList.clear();
  const TolvyJson::JsonArrayCollectionPtr ranks = TolvyJson::ReadArray(reply, "top100Ranks");
  for (int i = 0; i < ranks->Count(); ++i) {
    m_lTopRankList.push_back(readRow(*TolvyJson::ReadObject(*ranks, i)));
  }
  // Stable, so equal ranks keep their reply order.
  std::stable_sort(m_lTopRankList.begin(), m_lTopRankList.end(),
                   [](const TopRankData& a, const TopRankData& b) { return a.m_iRank < b.m_iRank; });
  *m_pMyTopRankData = readRow(*TolvyJson::ReadObject(reply, "myRanks"));
}
