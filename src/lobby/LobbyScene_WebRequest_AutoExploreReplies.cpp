// Reply handlers of the automatic expeditions: the citizen leaves the shelter view at once
// (also out of the elevator), the checks open the matching panels, the info panel's periodic
// check is unlocked after the replies that leave it open, and every homecoming brings a new
// unit that waits at the door.
//
// Sections: helpers, setting off, checks and the way home, homecomings.

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "json/JsonRead.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_CharacterUnit.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "net/PlayerManager.h"

namespace {

// Request members are read strictly here: an absent one throws a JsonError naming the key instead
// of passing as id 0. The reference points into the request, so use it only while the request
// lives.
const TolvyJson::PlainValue& Member(const TolvyJson::PlainMap& request, const char* key) {
  const TolvyJson::PlainValue* value = request.Find(key);
  if (value == nullptr) throw TolvyJson::JsonError(std::string("request member \"") + key + "\" is missing");
  return *value;
}

// The key is handed on to ToInt as well, next to the value it belongs to.
int Int(const TolvyJson::PlainMap& request, const char* key) { return TolvyJson::ToInt(Member(request, key), key); }

/// The "themaId" of the first entry of the request's "autoExploreDatas", when there is one.
bool FirstThema(const TolvyJson::PlainMap& request, int& themaId) {
  // A null or empty list gives false and leaves themaId untouched, and the caller then opens no
  // panel. An absent member still throws in Member.
  const TolvyJson::PlainListPtr& list = Member(request, "autoExploreDatas").GetList();
  if (!list || list->Size() == 0) return false;
  // Only entry 0 counts; further entries do not influence the theme.
  const TolvyJson::PlainMapPtr& entry = list->At(0).GetMap();
  if (!entry) throw TolvyJson::JsonError("\"autoExploreDatas\" entry is not an object");
  themaId = Int(*entry, "themaId");
  return true;
}

// The redraw goes through a hook that may be unset, in which case nothing happens.
void RefreshInfoPanel() {
  if (LobbyHooks::Get().refreshAutoExploreInfo) LobbyHooks::Get().refreshAutoExploreInfo();
}

// First argument of OpenAutoExplorePanel. A start of type 1 and a check of type 1 use
// kInfoExplore; a start of any other type and a check of type 2 use kInfoList.
constexpr int kInfoList = 0;
constexpr int kInfoExplore = 1;

}  // namespace

// --- setting off --------------------------------------------------------------------------------------

void LobbyScene_WebRequest::AutoExploreStartComplete(const Request& request) {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  lobby->SetGoodsUI();
  // The hook closes the citizen card when it is set; hiding the panel object directly is the
  // fallback.
  if (LobbyHooks::Get().onlyCloseCitizenInfo) {
    LobbyHooks::Get().onlyCloseCitizenInfo();
  } else if (lobby->m_pCitizenInfoPanel != nullptr) {
    lobby->m_pCitizenInfoPanel->SetActive(false);
  }
  if (lobby->m_pAlarm != nullptr) lobby->m_pAlarm->AutoExploreCheck();
  // Type 1 with themaId 7 opens state 1 for theme 7, type 2 opens state 0. Both members are
  // required: if one is absent the throw also skips the removal of the unit below.
  lobby->OpenAutoExplorePanel(Int(request, "type") == 1 ? kInfoExplore : kInfoList, Int(request, "themaId"));

  // From here the unit is taken out of the elevator, the waiting queue and the unit list, and only
  // then destroyed, because each of these can hold a pointer to it.
  LobbyScene_CharacterUnit* unit = lobby->GetCharacterUnit(Int(request, "characterSrl"));
  if (unit == nullptr) return;
  // Rider and queue entries are matched by record id, not by unit pointer; a unit without a record
  // searches for id 0.
  const int srl = unit->m_pCharacterOwn ? unit->m_pCharacterOwn->m_iId : 0;
  LobbyScene_CharacterUnit* rider = lobby->m_pElevetorInCitizen;
  if (rider != nullptr && rider->m_pCharacterOwn && rider->m_pCharacterOwn->m_iId == srl) {
    lobby->m_pElevetorInCitizen = nullptr;
    // A ride in progress is ended by hand: timer back to 0 and flag off before the next move is
    // looked for. A standing elevator only loses its rider.
    if (lobby->m_isElevatorMoving) {
      lobby->m_fElevatorTimer = 0.0f;
      lobby->m_isElevatorMoving = false;
      lobby->ElevatorLeaveNextMoveCheck();
    }
  }
  auto& queue = lobby->m_lElevatorWaitCitizenList;
  const auto queued = std::find_if(queue.begin(), queue.end(), [srl](const LobbyScene_CharacterUnit* waiting) {
    return waiting->m_pCharacterOwn && waiting->m_pCharacterOwn->m_iId == srl;
  });
  if (queued != queue.end()) {
    queue.erase(queued);
    lobby->ElevatorLeaveNextMoveCheck();
  }
  auto& units = lobby->m_lCharacterUnitList;
  // This has to come before Destroy, or the list would keep a pointer to a destroyed unit.
  units.erase(std::remove(units.begin(), units.end(), unit), units.end());
  engine::Destroy(unit->GetGameObject());
}

// --- checks and the way home ---------------------------------------------------------------------------

void LobbyScene_WebRequest::AutoExploreUpdateComplete(const Reply& /*data*/, const Request& request) {
  LobbyScene_Controller* lobby = m_pLobbyScene;
  if (lobby == nullptr) return;
  int themaId = 0;
  // The type the request was sent with decides what its reply opens. Types 1 and 2 need a theme
  // and do nothing for an empty list; an unknown type is ignored.
  switch (Int(request, "type")) {
    case 1:  // ThemaExplore
      if (FirstThema(request, themaId)) {
        // The map panel is closed only once the theme is known, so an empty list leaves it on
        // screen.
        lobby->CloseMapSelectPanel();
        lobby->OpenAutoExplorePanel(kInfoExplore, themaId);
      }
      break;
    case 2:  // ListExplore
      if (FirstThema(request, themaId)) {
        lobby->CloseAutoExploreListPanel();
        lobby->OpenAutoExplorePanel(kInfoList, themaId);
      }
      break;
    case 3:
      RefreshInfoPanel();
      break;  // Refresh
    case 4:
      lobby->OpenMapSelectPanel();
      break;  // MapSelect
    case 5:
      lobby->OpenAutoExploreListPanel();
      break;  // AutoExploreList
    default:
      break;
  }
}

void LobbyScene_WebRequest::AutoExploreReturnStartComplete() { RefreshInfoPanel(); }
void LobbyScene_WebRequest::AutoExploreReExploreComplete() { RefreshInfoPanel(); }
void LobbyScene_WebRequest::AutoExploreRevivalComplete() { RefreshInfoPanel(); }

// --- homecomings ----------------------------------------------------------------------------------------

namespace {

// Fast alone refreshes the goods display, Timed alone raises the return-end flag and may leave the
// panels as they are, GiveUp does neither of the first two.
enum class Homecoming { Timed, Fast, GiveUp };

void ComeHome(LobbyScene_Controller& lobby, const TolvyJson::PlainMap& request, Homecoming kind) {
  const int srl = Int(request, "characterSrl");
  PlayerManager& player = PlayerManager::GetInst();
  // The record is looked up by id in the character list. Without a match no unit appears and
  // nobody joins the waiting list, but the panels and alarms below are still updated.
  for (const auto& own : *player.m_lCharacterList) {
    if (!own || own->m_iId != srl) continue;
    LobbyScene_CharacterUnit& unit = lobby.CreateCharacterUnit(own);
    lobby.m_lCharacterUnitList.push_back(&unit);
    unit.SetStartState();
    // The record is not moved: it stays in the character list and is listed among the waiting
    // explorers too.
    player.m_lExploreWaitList->push_back(own);
    break;
  }
  if (kind == Homecoming::Fast) lobby.SetGoodsUI();
  engine::GameObject* info = lobby.m_pAutoExplorePanel;
  // Fast and GiveUp close the info panel and the backdrop in every case. A timed return does so
  // only while the info panel is showing, so a backdrop belonging to another panel stays.
  if (kind != Homecoming::Timed || (info != nullptr && info->IsActiveSelf())) {
    if (lobby.m_pBlackBG != nullptr) lobby.m_pBlackBG->SetActive(false);
    if (info != nullptr) info->SetActive(false);
  }
  if (kind == Homecoming::Timed) lobby.m_isAutoExploreReturnEndCheck = true;
  // The alarms come last because the waiting list has to contain the newcomer before it is
  // checked.
  if (lobby.m_pAlarm != nullptr) {
    lobby.m_pAlarm->AutoExploreCheck();
    lobby.m_pAlarm->ExploreWaitCharacterCheck();
  }
}

}  // namespace

void LobbyScene_WebRequest::AutoExploreReturnEndComplete(const Request& request) {
  if (m_pLobbyScene != nullptr) ComeHome(*m_pLobbyScene, request, Homecoming::Timed);
}

void LobbyScene_WebRequest::AutoExploreFastReturnEndComplete(const Request& request) {
  if (m_pLobbyScene != nullptr) ComeHome(*m_pLobbyScene, request, Homecoming::Fast);
}

void LobbyScene_WebRequest::AutoExploreGiveUpComplete(const Request& request) {
  if (m_pLobbyScene != nullptr) ComeHome(*m_pLobbyScene, request, Homecoming::GiveUp);
}
