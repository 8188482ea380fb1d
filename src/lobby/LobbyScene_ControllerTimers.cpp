// The citizen timers of the one-second tick: the slot accrual (experience in a production
// room, HP in a living room), the desire passes and their "character/desireSets", and the
// end of automatic expeditions whose way home is over. Every value is recomputed from the
// server clock; nothing counts down locally.
//
// Sections: helpers, slot accrual, desire passes, automatic-expedition returns.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data/GlobalManager.h"
#include "data/MapManager.h"
#include "frame/SubUtill.h"
#include "json/JsonRead.h"
#include "lobby/LobbyScene_CharacterUnit.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "net/PlayerManager.h"

namespace {

int Const(std::string_view key) { return GlobalManager::GetInst().GetConstValue_Int(key); }

bool IsGrade(const CharacterManager::CharacterOwnPtr& own, int grade) {
  return own && own->m_pData && own->m_pData->m_iGrade == grade;
}

bool Contains(const CharacterManager::CharacterOwnList& list, const CharacterManager::CharacterOwnPtr& own) {
  return std::find(list.begin(), list.end(), own) != list.end();
}

}  // namespace

// --- slot accrual -----------------------------------------------------------------------------------

void LobbyScene_Controller::CharacterSlotCheck() {
  const RoomManager& rooms = RoomManager::GetInst();
  const std::int64_t now = SubUtill::GetServerTime();
  for (LobbyScene_CharacterUnit* unit : m_lCharacterUnitList) {
    unit->UpdateState();
    const CharacterManager::CharacterOwnPtr& own = unit->m_pCharacterOwn;
    if (!own || !own->m_isSlotStart) continue;
    RoomManager::RoomFloorDataPtr floor = rooms.GetIsCharacterFloorData(own->m_iId);
    if (!floor) continue;
    RoomManager::RoomsDataPtr room = rooms.GetRoomData(floor->m_iShelterRoomId);
    if (!room) continue;
    // A slot start ahead of the clock counts as just started.
    const std::int64_t elapsed = std::max<std::int64_t>(0, now - own->m_iSlotStartTime);
    if (room->m_iType == LobbyScene_Room::Create) {
      const int interval = Const("EXP_UP_BY_SECOND");
      const int bonus = own->m_pData && room->m_iRelationJobId == own->m_pData->m_iJobId ? room->m_iPlusExp : 0;
      const int step = Const("EXP_UP_VALUE") + bonus;
      own->m_iPlusExp = interval > 0 ? static_cast<int>(elapsed / interval) * step : 0;
    } else if (room->m_iType == LobbyScene_Room::Live) {
      const int interval = Const("HP_ONE_CURE_BY_SECOND");
      own->m_iPlusHp = interval > 0 ? static_cast<int>(elapsed / interval) : 0;
    }
  }
}

// --- desire passes ------------------------------------------------------------------------------------

void LobbyScene_Controller::DesireTimeCheck() {
  PlayerManager& player = PlayerManager::GetInst();
  const CharacterManager& characters = CharacterManager::GetInst();
  // Until the login reply gives the desire clock there is nothing to count from.
  if (player.m_iLastDesireTime == 0) return;
  const std::int64_t interval = static_cast<std::int64_t>(Const("DESIRE_INTERVAL")) * 60;
  if (interval <= 0) return;
  const std::int64_t now = SubUtill::GetServerTime();
  const CharacterManager::CharacterOwnList& inside = *player.m_lCharacterList;
  const CharacterManager::CharacterOwnList& waiting = *player.m_lWaitCharacterList;
  TolvyJson::PlainMap desires;
  for (int pass = 0; pass < 10 && now - player.m_iLastDesireTime > interval; ++pass) {
    player.m_iLastDesireTime += interval;
    if (pass == 9) player.m_iLastDesireTime = now;

    const int n = static_cast<int>(inside.size());
    const int want = SubUtill::RandomRangeInclusive(1, Const("DESIRE_EVENT_CITIZEN_RANGE"));
    const int limit = static_cast<int>(
        static_cast<float>(Const("DESIRE_MAX_CITIZEN_RATE_PER")) / 100.0f * static_cast<float>(n) + 1.0f);
    int have = 0;
    for (const auto& own : inside) {
      if (IsGrade(own, 2) && own->m_iDesireId != 0) ++have;
    }
    // Each gift draws one (citizen, desire row) pair among those that may go together; the
    // pass ends when no pair is left, so it never waits for a draw that cannot succeed.
    for (int given = 0; given < want && have < limit; ++given) {
      std::vector<std::pair<CharacterManager::CharacterOwnPtr, const CharacterManager::HappinessDesire*>> pairs;
      for (const auto& own : inside) {
        if (!IsGrade(own, 2) || own->m_iDesireId != 0 || Contains(waiting, own)) continue;
        const bool isMaxLevel = characters.IsMaxLevel(own->GetExp());
        for (const auto& row : characters.m_lHappinessDesire) {
          if (!row) continue;
          if (isMaxLevel && row->m_eDesireType == CharacterManager::DesireType::eLevelUp) continue;
          pairs.emplace_back(own, row.get());
        }
      }
      if (pairs.empty()) break;
      const auto& [own, row] =
          pairs[static_cast<std::size_t>(SubUtill::RandomRangeInclusive(0, static_cast<int>(pairs.size()) - 1))];
      own->m_iDesireId = row->m_iId;
      desires.Add(std::to_string(own->m_iId), row->m_iId);
      if (LobbyScene_CharacterUnit* unit = GetCharacterUnitByCharOwn(own)) unit->m_isDesireIcon = true;
      ++have;
    }
  }
  if (!desires.Empty()) WebRequestCreateDesire(std::move(desires));
}

void LobbyScene_Controller::WebRequestCreateDesire(TolvyJson::PlainMap pCharacterDesireList) {
  TolvyJson::PlainMap data;
  data.Add("idPerSrl", std::move(pCharacterDesireList));
  if (m_pLobbyWebRequest != nullptr) m_pLobbyWebRequest->SendQuietRequest("character/desireSets", std::move(data));
}

void LobbyScene_Controller::RollbackDesires(const TolvyJson::PlainMap& request) {
  const TolvyJson::PlainValue* sent = request.Find("idPerSrl");
  if (sent == nullptr || !sent->IsMap() || !sent->GetMap()) return;
  LobbyScene_Controller* lobby = Find();
  for (const auto& [srlText, desire] : *sent->GetMap()) {
    const std::optional<std::int64_t> desireId = desire.GetInteger();
    if (!desireId) continue;
    for (const auto& own : *PlayerManager::GetInst().m_lCharacterList) {
      // A desire changed since (cleared, or a new one) is left as it stands.
      if (!own || std::to_string(own->m_iId) != srlText || own->m_iDesireId != *desireId) continue;
      own->m_iDesireId = 0;
      if (lobby == nullptr) continue;
      if (LobbyScene_CharacterUnit* unit = lobby->GetCharacterUnitByCharOwn(own)) unit->UpdateState();
    }
  }
}

// --- automatic-expedition returns ---------------------------------------------------------------------

void LobbyScene_Controller::AutoExploreReturnEndCheck() {
  const std::int64_t now = SubUtill::GetServerTime();
  if (!m_isAutoExploreReturnEndCheck && m_iAutoExploreEndRetryTime != 0 && now >= m_iAutoExploreEndRetryTime) {
    m_iAutoExploreEndRetryTime = 0;
    m_isAutoExploreReturnEndCheck = true;
  }
  if (!m_isAutoExploreReturnEndCheck) return;
  for (const auto& thema : *MapManager::GetInst().m_lThemaDataList) {
    if (!thema || thema->m_iAECharacterSrl == 0 || thema->m_iAECharacterState != 2 ||
        thema->m_iAERetrunCompleteTs >= now) {
      continue;
    }
    m_isAutoExploreReturnEndCheck = false;
    if (m_pLobbyWebRequest != nullptr) m_pLobbyWebRequest->AutoExploreReturnEnd(thema->m_iAECharacterSrl, thema->m_iId);
  }
}

void LobbyScene_Controller::AutoExploreReturnEndRetryLater() {
  m_iAutoExploreEndRetryTime = SubUtill::GetServerTime() + kAutoExploreEndRetrySeconds;
}
