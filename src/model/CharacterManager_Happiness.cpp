// Happiness of a citizen and its desires.
//
// Sections:
//   happiness       - GetNowHappiness, GetNowHappinessRate, GetPlusHappinessByHp
//   production      - GetCreateGoldByHappinessRate
//   desire texts    - GetDesireTitleText, GetDesireBodyText
//   desire progress - CharacterOwn::IncreaseDesireCondition, WebRequestIncreaseDesire
//
// Nothing is cached: every call reads the rows, the floors and the "global" values again.
// A desire id that the desire table lacks adds no happiness, has empty texts and counts
// no progress.

#include <cmath>
#include <string>
#include <utility>

#include "data/GlobalManager.h"
#include "frame/LanguageManager.h"
#include "json/PlainValue.h"
#include "model/CharacterManager.h"
#include "model/RoomManager.h"
#include "model/Saturate.h"
#include "net/WebServer.h"

namespace {

constexpr std::int32_t kGradeMutant = 1;
constexpr std::string_view kDesireIncreaseApi = "character/desireIncrs";
/// An explore-time desire counts every second; it reports every this many steps.
constexpr std::int32_t kExploreTimeReportStep = 10;

int Const(std::string_view key) { return GlobalManager::GetInst().GetConstValue_Int(key); }

}  // namespace

// --- happiness ----------------------------------------------------------------------

std::int32_t CharacterManager::GetNowHappiness(const CharacterOwn& characterOwn) const {
  // The room, HP and desire bonuses add up here first; the base value and the clamp come only at
  // the end, so a negative bonus can offset a positive one before any limit applies.
  std::int32_t sum = 0;
  const RoomManager& rooms = RoomManager::GetInst();
  // A character without a floor gets neither room bonus. With a floor, the two are independent:
  // the room's own bonus needs a matching job, the level bonus does not, and a missing room row
  // drops only the first.
  if (const RoomManager::RoomFloorDataPtr floor = rooms.GetIsCharacterFloorData(characterOwn.m_iId)) {
    const RoomManager::RoomsDataPtr room = rooms.GetRoomData(floor->m_iShelterRoomId);
    if (room && room->m_iRelationJobId == characterOwn.m_pData->m_iJobId) {
      sum += room->m_iPlusHappiness;
    }
    if (const RoomManager::RoomLevelDataPtr level = rooms.GetRoomNowLevelData(*floor)) {
      sum += level->m_iPlusHappiness;
    }
  }
  sum += GetPlusHappinessByHp(characterOwn);
  if (characterOwn.m_iDesireId != 0) {
    if (const auto desire = GetDesire(characterOwn.m_iDesireId)) {
      sum += desire->m_iPlusHappiness;
    }
  }
  const std::int32_t maxHappiness = Const("MAX_HAPPINESS");
  const std::int32_t happiness = Const("BASIC_HAPPINESS") + sum;
  // The result is held between 0 and the maximum: with a base of 50 and a maximum of 100, a sum of
  // 70 gives 100 and a sum of -60 gives 0.
  if (happiness < 0) {
    return 0;
  }
  if (happiness > maxHappiness) {
    return maxHappiness;
  }
  return happiness;
}

std::int32_t CharacterManager::GetNowHappinessRate(const CharacterOwn& characterOwn) const {
  // GetNowHappiness does not look at the grade, so a mutant is given its rate of 0 here. The
  // character must have its m_pData set.
  if (characterOwn.m_pData->m_iGrade == kGradeMutant) {
    return 0;
  }
  const float maxHappiness = static_cast<float>(Const("MAX_HAPPINESS"));
  if (maxHappiness == 0.0f) {
    // 0 / 0 has no rate; the citizen counts as having none.
    return 0;
  }
  const float rate = static_cast<float>(GetNowHappiness(characterOwn)) / maxHappiness * 100.0f;
  // Under the default rounding mode a half goes to the even neighbour: 1 of 8 is 12.5 and gives
  // 12, while 3 of 8 is 37.5 and gives 38.
  return static_cast<std::int32_t>(std::nearbyint(rate));
}

std::int32_t CharacterManager::GetPlusHappinessByHp(const CharacterOwn& characterOwn) const {
  const std::int32_t maxHp = GetMaxHp(characterOwn);
  if (maxHp == 0) {
    // The current HP is capped at the maximum, so it is at most 0: no percentage is
    // reached.
    return 0;
  }
  // Working in double keeps the fraction and avoids integer overflow in the multiplication by 100.
  const double percent = static_cast<double>(GetNowHp(characterOwn)) * 100.0 / static_cast<double>(maxHp);
  // Walking from the back, the first threshold reached wins, so the rows must be in ascending
  // m_iHp order. With thresholds 0, 30 and 70, 50 percent takes the bonus of row 30. Null rows are
  // skipped.
  for (auto it = m_lCitizenHpPlusHappiness.rbegin(); it != m_lCitizenHpPlusHappiness.rend(); ++it) {
    if (*it && static_cast<double>((*it)->m_iHp) <= percent) {
      return (*it)->m_iHappinessBonus;
    }
  }
  return 0;
}

// --- production ---------------------------------------------------------------------

std::int32_t CharacterManager::GetCreateGoldByHappinessRate(std::int32_t rate) const {
  // The same backward search as for HP: it relies on ascending m_iHappinessRate, and a rate below
  // every threshold yields no gold.
  for (auto it = m_lHappinessCreate.rbegin(); it != m_lHappinessCreate.rend(); ++it) {
    if (*it && (*it)->m_iHappinessRate <= rate) {
      return (*it)->m_iGold;
    }
  }
  return 0;
}

// --- desire texts -------------------------------------------------------------------

std::string CharacterManager::GetDesireTitleText(std::int32_t iDesireId) const {
  const auto desire = GetDesire(iDesireId);
  if (!desire) {
    return {};
  }
  const LanguageManager& texts = LanguageManager::GetInst();
  switch (desire->m_eDesireType) {
    case DesireType::eLevelUp:
      return texts.GetText("DESIRE_LEVEL_UP");
    case DesireType::eExploreTime:
      return texts.GetText("DESIRE_EXPLORE");
    case DesireType::eSpecificEnemyKill:
      return texts.GetText("DESIRE_KILL_MONSTER");
    case DesireType::eRescueMutant:
      return texts.GetText("DESIRE_RESCUE_MUTATION");
  }
  return {};
}

std::string CharacterManager::GetDesireBodyText(std::int32_t iDesireId) const {
  const auto desire = GetDesire(iDesireId);
  if (!desire) {
    return {};
  }
  const LanguageManager& texts = LanguageManager::GetInst();
  // This is the target of the desire, not the progress made so far. The level-up text takes no
  // count.
  const std::string count = std::to_string(desire->m_iDesireRef);
  switch (desire->m_eDesireType) {
    case DesireType::eLevelUp:
      return texts.GetText("CITIZEN_LEVEL_UP");
    case DesireType::eExploreTime:
      return texts.GetText("EXPLORE_TIME_PROGRESS", count);
    case DesireType::eSpecificEnemyKill:
      return texts.GetText("MONSTER_KILL", count);
    case DesireType::eRescueMutant:
      return texts.GetText("RESCUE_MUTATION", count);
  }
  return {};
}

// --- desire progress ----------------------------------------------------------------

void CharacterManager::CharacterOwn::IncreaseDesireCondition(CharacterManager::DesireType eDesireType,
                                                             std::int32_t iDesireRefId) {
  if (m_iDesireId == 0) {
    return;
  }
  const auto desire = CharacterManager::GetInst().GetDesire(m_iDesireId);
  if (!desire || desire->m_eDesireType != eDesireType) {
    return;
  }
  // A reference id of 0 in the row accepts any iDesireRefId; otherwise only the exact one counts.
  if (desire->m_iDesireRefId != 0 && desire->m_iDesireRefId != iDesireRefId) {
    return;
  }
  m_iDesireCnt = saturate::Add(m_iDesireCnt, 1);
  if (m_iDesireCnt >= desire->m_iDesireRef) {
    // The server is told the final count; the client drops the desire on its own.
    WebRequestIncreaseDesire(m_iDesireCnt);
    // With the id at 0, later calls stop at the first check until a new desire is set, and the
    // count starts again from 0 for it.
    m_iDesireId = 0;
    m_iDesireCnt = 0;
    return;
  }
  // Other desire types report each step. An explore-time desire with a target of 25 reports at 10
  // and 20 here, and at 25 through the completion branch above.
  if (eDesireType != CharacterManager::DesireType::eExploreTime || m_iDesireCnt % kExploreTimeReportStep == 0) {
    WebRequestIncreaseDesire(m_iDesireCnt);
  }
}

// Sends the running total, not the increase, keyed by the character's id as text: id 17 at count 4
// gives {"desireCntPerSrl": {"17": 4}}. The desire id is not part of the request.
void CharacterManager::CharacterOwn::WebRequestIncreaseDesire(std::int32_t iDesireCnt) const {
  TolvyJson::PlainMap counts;
  counts.Add(std::to_string(m_iId), iDesireCnt);
  TolvyJson::PlainMap request;
  request.Add("desireCntPerSrl", std::move(counts));
  WebServer::Instance().StartWebRequest(std::string(kDesireIncreaseApi), std::move(request), false,
                                        WebServer::RequestData::Type::Play);
}
