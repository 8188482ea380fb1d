// The shelter view: the room stack, the walking citizens, drag and fling of the camera, and
// the taps on rooms and citizens.
//
// Sections: room stack, citizens, lookups, touch, taps.

#include <algorithm>
#include <cmath>

#include "data/GlobalManager.h"
#include "data/MapManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/UiSystem.h"
#include "frame/LanguageManager.h"
#include "frame/ResourcesManager.h"
#include "frame/SceneTransManager.h"
#include "frame/SoundManager.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_CharacterUnit.h"
#include "lobby/LobbyAdBox.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "lobby/LobbyShelterGeometry.h"
#include "net/PlayerManager.h"

namespace {

bool IsTutorial() { return TutorialManager::Instance().isEnable(); }

// Checks for an instance first, so taps still work in a setup where no SoundManager has been
// created.
void PlaySound(const char* name) {
  if (SoundManager::HasInstance()) SoundManager::Instance().PlayShot(name);
}

}  // namespace

// --- room stack ------------------------------------------------------------------------------

void LobbyScene_Controller::RoomsInit() {
  // The running y position of the next room. It starts over here, grows with each room below, and
  // AddNextRoom carries on from where it ends.
  m_fNowRoomYPos = LobbyShelterGeometry::kFirstRoomY;
  // DestroyImmediate is required: the loop waits for the child count to fall, and a deferred
  // destroy would keep it running forever. Citizen units are children of m_pRooms too and go with
  // the rooms, so CharactersInit has to run afterwards, before the unit list is used again.
  if (m_pRooms != nullptr) {
    while (m_pRooms->GetChildCount() > 0) engine::DestroyImmediate(m_pRooms->GetChild(0));
  }
  if (m_pBackGround != nullptr) {
    while (m_pBackGround->GetChildCount() > 0) engine::DestroyImmediate(m_pBackGround->GetChild(0));
  }
  const RoomManager::RoomFloorDataListPtr& shown = SceneTransManager::GetInst().GetRoomFloorDataList();
  if (!shown || m_pRooms == nullptr) return;
  // Sorts the shared list itself, not a copy, so other users of it see the new order as well. The
  // search for the deepest floor and the indexing below both depend on ascending floors.
  std::stable_sort(shown->begin(), shown->end(), [](const auto& a, const auto& b) {
    return a->m_iNowFloor < b->m_iNowFloor;
  });
  int deepest = 0;
  for (const auto& floor : *shown) {
    // A plain assignment is enough because the list is sorted: the last unlocked floor seen is the
    // deepest.
    if (floor && !floor->m_isLock) deepest = floor->m_iNowFloor;
  }
  // Shows the unlocked floors plus the next locked one, which the player can open. With floors 1
  // to 5 and the first 3 unlocked, deepest is 3, floor 4 exists, and 4 rooms are built. The lookup
  // asks RoomManager while the rooms come from the shown list, so the count is capped at the list
  // size.
  int count = deepest;
  if (RoomManager::GetInst().GetRoomFloorDataByFloor(deepest + 1)) ++count;
  count = std::min<int>(count, static_cast<int>(shown->size()));
  for (int i = 0; i < count; ++i) {
    const RoomManager::RoomFloorDataPtr& floor = (*shown)[static_cast<std::size_t>(i)];
    auto roomRow = RoomManager::GetInst().GetRoomData(floor->m_iShelterRoomId);
    // A floor without a room row still gets a view, with type and kind 0. A row of type 2 and kind
    // 1 gives the name Shelter_Room_2_1.
    const int type = roomRow ? roomRow->m_iType : 0;
    const std::string name = "Shelter_Room_" + std::to_string(type) + "_" +
                             std::to_string(roomRow ? roomRow->m_iTypeKind : 0);
    engine::GameObject& view = engine::GameObject::Create(name, m_pRooms);
    view.GetTransform().SetLocalPosition({0.0f, m_fNowRoomYPos, 0.0f});
    view.SetTag("Room");
    LobbyScene_Room& room = view.AddComponent<LobbyScene_Room>();
    room.Init(floor);
    // The gate takes a different height than the other rooms. The step is added before the
    // background piece is placed, so the piece sits at the y where the next room would start.
    m_fNowRoomYPos += type == LobbyScene_Room::Gate ? LobbyShelterGeometry::kGateStep : LobbyShelterGeometry::kRoomStep;
    if (m_pBackGround != nullptr) {
      // The last piece gets its own name because it closes the stack. AddNextRoom finds it by that
      // name to replace it.
      engine::GameObject& back =
          engine::GameObject::Create(i + 1 == count ? "lobby_back_1(Clone)" : "lobby_back_0(Clone)", m_pBackGround);
      back.GetTransform().SetLocalPosition({0.0f, m_fNowRoomYPos, 1.0f});
    }
  }
  // These two limits bound the camera's y in dragging and flinging. The bottom must not lie above
  // the top, since std::clamp requires ordered bounds.
  m_fScrollTopY = 0.0f;
  m_fScrollBottomY = LobbyShelterGeometry::BottomLimit(static_cast<int>(m_pRooms->GetChildCount()));
  ResourcesManager::GetInst().GetShelterRoomMap().clear();
}

// Appends the floor below the deepest unlocked one without rebuilding the stack, so the citizens
// stay in place. It continues from the y position RoomsInit left behind, which must therefore have
// run before.
void LobbyScene_Controller::AddNextRoom() {
  const RoomManager::RoomFloorDataListPtr& shown = SceneTransManager::GetInst().GetRoomFloorDataList();
  if (!shown || m_pRooms == nullptr) return;
  int deepest = 0;
  for (const auto& floor : *shown) {
    // Takes the maximum because this method does not sort the list and cannot count on its order.
    if (floor && !floor->m_isLock) deepest = std::max(deepest, floor->m_iNowFloor);
  }
  RoomManager::RoomFloorDataPtr next = RoomManager::GetInst().GetRoomFloorDataByFloor(deepest + 1);
  // Stops at the end of the floor data, and also when the room already stands, so repeated calls
  // do not stack it twice.
  if (!next || GetRoomByFloor(next->m_iNowFloor) != nullptr) return;
  auto roomRow = RoomManager::GetInst().GetRoomData(next->m_iShelterRoomId);
  const int type = roomRow ? roomRow->m_iType : 0;
  engine::GameObject& view = engine::GameObject::Create(
      "Shelter_Room_" + std::to_string(type) + "_" + std::to_string(roomRow ? roomRow->m_iTypeKind : 0), m_pRooms);
  view.GetTransform().SetLocalPosition({0.0f, m_fNowRoomYPos, 0.0f});
  view.SetTag("Room");
  view.AddComponent<LobbyScene_Room>().Init(next);
  if (m_pBackGround != nullptr) {
    // The closing piece is swapped for a middle piece at the same height, which works because
    // m_fNowRoomYPos has not moved yet. After the step below, a new closing piece goes under the
    // added room.
    if (engine::GameObject* end = m_pBackGround->FindChild("lobby_back_1(Clone)")) engine::DestroyImmediate(*end);
    engine::GameObject::Create("lobby_back_0(Clone)", m_pBackGround)
        .GetTransform()
        .SetLocalPosition({0.0f, m_fNowRoomYPos, 1.0f});
  }
  m_fNowRoomYPos += type == LobbyScene_Room::Gate ? LobbyShelterGeometry::kGateStep : LobbyShelterGeometry::kRoomStep;
  if (m_pBackGround != nullptr) {
    engine::GameObject::Create("lobby_back_1(Clone)", m_pBackGround)
        .GetTransform()
        .SetLocalPosition({0.0f, m_fNowRoomYPos, 1.0f});
  }
  m_fScrollBottomY = LobbyShelterGeometry::BottomLimit(static_cast<int>(m_pRooms->GetChildCount()));
  ResourcesManager::GetInst().GetShelterRoomMap().clear();
}

// --- citizens -------------------------------------------------------------------------------------

LobbyScene_CharacterUnit& LobbyScene_Controller::CreateCharacterUnit(const CharacterManager::CharacterOwnPtr& own) {
  // Units live under m_pRooms and are destroyed with its children. The caller adds the unit to
  // m_lCharacterUnitList; nothing is registered here.
  engine::GameObject& object = engine::GameObject::Create("CharacterUnit", m_pRooms);
  object.SetTag("Character");
  LobbyScene_CharacterUnit& unit = object.AddComponent<LobbyScene_CharacterUnit>();
  unit.Init(own, this);
  return unit;
}

void LobbyScene_Controller::CharactersInit() {
  // Drops the pointers and destroys nothing. The unit objects belong to m_pRooms and disappear
  // when RoomsInit empties it.
  m_lCharacterUnitList.clear();
  const auto& list = SceneTransManager::GetInst().GetCharacterOwnList();
  const MapManager& maps = MapManager::GetInst();
  if (list) {
    for (const auto& own : *list) {
      // Citizens waiting to come in are left out here because the second loop adds them from the
      // wait list; taking them twice would give two units for one citizen. Those on an auto
      // expedition are away and get no unit.
      if (!own || own->m_iExploreWaitType != 0 || maps.IsAutoExploreCharacter(own->m_iId)) continue;
      LobbyScene_CharacterUnit& unit = CreateCharacterUnit(own);
      m_lCharacterUnitList.push_back(&unit);
      // Runs after the unit has joined the list, so lookups made during the start state already
      // find it.
      unit.SetStartState();
    }
  }
  // The wait list belongs to the local player, so it is left out when another shelter is being
  // viewed.
  if (IsPlayerView()) {
    for (const auto& own : *PlayerManager::GetInst().m_lExploreWaitList) {
      if (!own) continue;
      LobbyScene_CharacterUnit& unit = CreateCharacterUnit(own);
      m_lCharacterUnitList.push_back(&unit);
      unit.SetStartState();
    }
    m_iExploreWaitStartCnt = 0;
  }
}

// --- lookups ----------------------------------------------------------------------------------------

LobbyScene_Room* LobbyScene_Controller::GetRoomById(int floorId) const {
  // Searches by the floor's id, whereas GetRoomByFloor goes by its number in the stack; the two
  // are not interchangeable. Citizens share the same parent, so children without a room component
  // are passed over.
  if (m_pRooms == nullptr) return nullptr;
  for (engine::GameObject* child : m_pRooms->GetChildren()) {
    auto* room = child->GetComponent<LobbyScene_Room>();
    if (room != nullptr && room->m_pFloorData && room->m_pFloorData->m_iId == floorId) return room;
  }
  return nullptr;
}

LobbyScene_Room* LobbyScene_Controller::GetRoomByFloor(int floor) const {
  if (m_pRooms == nullptr) return nullptr;
  for (engine::GameObject* child : m_pRooms->GetChildren()) {
    auto* room = child->GetComponent<LobbyScene_Room>();
    if (room != nullptr && room->m_pFloorData && room->m_pFloorData->m_iNowFloor == floor) return room;
  }
  return nullptr;
}

LobbyScene_CharacterUnit* LobbyScene_Controller::GetCharacterUnit(int characterSrl) const {
  for (LobbyScene_CharacterUnit* unit : m_lCharacterUnitList) {
    if (unit->m_pCharacterOwn && unit->m_pCharacterOwn->m_iId == characterSrl) return unit;
  }
  return nullptr;
}

LobbyScene_CharacterUnit* LobbyScene_Controller::GetCharacterUnitByCharOwn(
    const CharacterManager::CharacterOwnPtr& own) const {
  // Matches by id, not by pointer, so a different record of the same citizen still finds its unit.
  return own ? GetCharacterUnit(own->m_iId) : nullptr;
}

void LobbyScene_Controller::UpdateRooms() {
  if (m_pRooms == nullptr) return;
  for (engine::GameObject* child : m_pRooms->GetChildren()) {
    if (auto* room = child->GetComponent<LobbyScene_Room>()) room->SetRoom();
  }
}

// --- touch ----------------------------------------------------------------------------------------------

void LobbyScene_Controller::TouchUpdate() {
  using engine::Input;
  // The control lock stops new touches but not a fling already under way, which continues below.
  // Just the first finger is followed.
  if (!m_isControllLock && Input::TouchCount() > 0) {
    const engine::Touch& touch = Input::GetTouch(0);
    switch (touch.phase) {
      case engine::TouchPhase::Began: TouchScrollBegan(touch.position); break;
      case engine::TouchPhase::Moved: TouchScrollMoved(touch.position); break;
      case engine::TouchPhase::Ended: TouchScrollEnded(touch.position); break;
      default: break;
    }
  }
  if (m_isScrollTranslating) TouchScrollTranslating();
}

namespace {
// Turns pixels into fractions of the screen, so drag distance, fling speed and the tap threshold
// do not depend on the resolution.
engine::Vector2 Viewport(engine::Vector2 pixel) {
  return {pixel.x / engine::Input::kScreenWidth, pixel.y / engine::Input::kScreenHeight};
}
}  // namespace

void LobbyScene_Controller::TouchScrollBegan(engine::Vector2 pixel) {
  if (m_isRoomScrollLock) return;
  // A touch that begins on the UI leaves m_isScroll false, and the move and end handlers then
  // ignore the whole gesture. A touch also halts a running fling.
  m_isScroll = !engine::ui::UiSystem::Get().IsScreenPointOverUi(pixel);
  m_isScrollTranslating = false;
  if (m_pCamera != nullptr) {
    const engine::Vector3 pos = m_pCamera->GetTransform().GetLocalPosition();
    m_vOldPos = {pos.x, pos.y};
  }
  m_fInputDownTime = engine::Time::GameTime();
  m_vInputDownPos = Viewport(pixel);
}

void LobbyScene_Controller::TouchScrollMoved(engine::Vector2 pixel) {
  if (m_isRoomScrollLock || !m_isScroll || m_pCamera == nullptr) return;
  m_fInputMoveTime = engine::Time::GameTime();
  m_vInputMovePos = Viewport(pixel);
  engine::Vector3 pos = m_pCamera->GetTransform().GetLocalPosition();
  // Measured from where the gesture began, not from the previous move, so rounding does not add up
  // and the camera returns when the finger does. A full screen height equals 10 units: with the
  // camera at -3, a viewport y change of +0.1 moves it to -4, within the limits.
  pos.y = std::clamp(m_vOldPos.y + (m_vInputMovePos.y - m_vInputDownPos.y) * -10.0f, m_fScrollBottomY, m_fScrollTopY);
  m_pCamera->GetTransform().SetLocalPosition(pos);
}

void LobbyScene_Controller::TouchScrollEnded(engine::Vector2 pixel) {
  if (m_isRoomScrollLock || !m_isScroll) return;
  m_fInputUpTime = engine::Time::GameTime();
  m_vInputUpPos = Viewport(pixel);
  const engine::Vector2 moved = m_vInputUpPos - m_vInputDownPos;
  // A zero-length move is a tap; the length is never divided by.
  if (std::sqrt(moved.x * moved.x + moved.y * moved.y) < LobbyShelterGeometry::kTapThreshold) {
    TapAt(pixel);
  } else {
    const float duration = m_fInputUpTime - m_fInputDownTime;
    m_isScrollTranslating = true;
    // Fling speed in units per step. A move of 0.3 of the screen in 0.2 seconds gives 1.5 * 0.2 =
    // 0.3. A zero duration gives no speed instead of a division by zero.
    m_vScrollDelta = {0.0f, duration > 0.0f ? moved.y / duration * 0.2f : 0.0f};
  }
  m_isScroll = false;
}

void LobbyScene_Controller::TouchScrollTranslating() {
  // A scroll lock pauses the fling rather than ending it: the flag and the speed stay and the
  // motion resumes once the lock is lifted.
  if (m_isRoomScrollLock || m_pCamera == nullptr) return;
  engine::Vector3 pos = m_pCamera->GetTransform().GetLocalPosition();
  // The minus sign matches the negative factor in TouchScrollMoved, so the fling goes on in the
  // drag's direction. The speed drops 5 percent per call, not per second; a start of 0.3 falls
  // below 0.01 after 67 calls unless a limit stops it earlier.
  pos.y -= m_vScrollDelta.y;
  m_vScrollDelta.y *= 0.95f;
  if (std::fabs(m_vScrollDelta.y) < 0.01f) m_isScrollTranslating = false;
  if (pos.y <= m_fScrollBottomY) {
    pos.y = m_fScrollBottomY;
    m_isScrollTranslating = false;
  } else if (pos.y >= m_fScrollTopY) {
    pos.y = m_fScrollTopY;
    m_isScrollTranslating = false;
  }
  m_pCamera->GetTransform().SetLocalPosition(pos);
}

engine::Vector2 LobbyScene_Controller::ScreenToWorld(engine::Vector2 pixel) const {
  const float cameraY = m_pCamera != nullptr ? m_pCamera->GetTransform().GetLocalPosition().y : 0.0f;
  return LobbyShelterGeometry::ScreenToWorld(pixel, cameraY);
}

// Goes through gift box, citizens and rooms in that order and stops at the first hit, so one tap
// triggers one action. Among overlapping citizens, the one earlier in the list wins.
void LobbyScene_Controller::TapAt(engine::Vector2 pixel) {
  const engine::Vector2 world = ScreenToWorld(pixel);
  // The gift box lies in front of everything on the gate floor.
  if (engine::GameObject* box = m_pLobbyRandomAdBoxObj.Get(); box != nullptr && box->IsActiveInHierarchy()) {
    const engine::Vector3 pos = box->GetTransform().GetPosition();
    if (std::fabs(world.x - pos.x) <= LobbyAdBox::kHalfWidth && std::fabs(world.y - pos.y) <= LobbyAdBox::kHalfHeight) {
      SelectAdBox();
      return;
    }
  }
  // The point query: a citizen in front of its room wins over the room.
  for (LobbyScene_CharacterUnit* unit : m_lCharacterUnitList) {
    if (!unit->IsTouchAble() || !unit->GetGameObject().IsActiveInHierarchy()) continue;
    const engine::Vector3 pos = unit->GetTransform().GetPosition();
    if (LobbyShelterGeometry::IsOnUnit(world, {pos.x, pos.y})) {
      SelectCharacter(*unit);
      return;
    }
  }
  if (m_pRooms == nullptr) return;
  for (engine::GameObject* child : m_pRooms->GetChildren()) {
    auto* room = child->GetComponent<LobbyScene_Room>();
    if (room == nullptr) continue;
    const engine::Vector3 pos = child->GetTransform().GetPosition();
    if (LobbyShelterGeometry::IsOnRoom(world, {pos.x, pos.y}, room->GetRoomType() == LobbyScene_Room::Gate)) {
      SelectRoom(*room);
      return;
    }
  }
}

// --- taps ------------------------------------------------------------------------------------------------

void LobbyScene_Controller::SelectRoom(LobbyScene_Room& room) {
  if (!IsPlayerView() || !room.m_pFloorData) return;
  PlaySound("dh_button");
  // Set before a panel opens, so the panel can read which room was tapped. It is also set for a
  // locked room.
  m_pSelectRoom = &room;
  LobbyHooks::Get().Trace("select-room " + std::to_string(room.m_pFloorData->m_iId));
  TutorialManager& tutorial = TutorialManager::Instance();
  if (room.m_pFloorData->m_isLock) {
    // Just the floor directly below the open ones can be unlocked: with 3 floors open, floor 4
    // reacts and floor 5 does not. During the tutorial this works at step 3100 alone.
    if (room.m_pFloorData->m_iNowFloor == RoomManager::GetInst().GetNowOpenFloorCount() + 1 &&
        (!tutorial.isEnable() || tutorial.GetNowStep() == 3100)) {
      OpenUnLockRoomPanel();
      if (tutorial.isEnable()) tutorial.NextStep();
    }
    return;
  }
  switch (room.GetRoomType()) {
    case LobbyScene_Room::Cure:
      // The cure room is the one unlocked room that opens during the tutorial, and then just at
      // step 3400. The step moves on after the panel has opened.
      if (!tutorial.isEnable() || tutorial.GetNowStep() == 3400) {
        OpenRoomPanel(2);
        if (tutorial.isEnable()) tutorial.NextStep();
      }
      return;
    case LobbyScene_Room::Live:
      if (!tutorial.isEnable()) OpenRoomPanel(0);
      return;
    case LobbyScene_Room::Create:
      if (!tutorial.isEnable()) OpenRoomPanel(1);
      return;
    case LobbyScene_Room::Gate:
      if (!tutorial.isEnable()) OpenRoomPanel(4);
      return;
    case LobbyScene_Room::Product:
      if (!tutorial.isEnable()) OpenRoomPanel(3);
      return;
    default:
      return;
  }
}

void LobbyScene_Controller::SelectCharacter(LobbyScene_CharacterUnit& character) {
  if (IsTutorial() || !IsPlayerView() || !character.m_pCharacterOwn) return;
  PlayerManager& player = PlayerManager::GetInst();
  const CharacterManager::CharacterOwnPtr& own = character.m_pCharacterOwn;
  const bool isExploreWait = std::find(player.m_lExploreWaitList->begin(), player.m_lExploreWaitList->end(), own) !=
                             player.m_lExploreWaitList->end();
  const bool isInside = std::find(player.m_lCharacterList->begin(), player.m_lCharacterList->end(), own) !=
                        player.m_lCharacterList->end();
  // A citizen in neither of the player's lists is not selectable, even if a unit for it is still
  // on screen.
  if (!isInside && !isExploreWait) return;
  LobbyScene_Room* here = GetRoomByFloor(character.m_iNowFloor);
  // On the gate floor, citizens on their way into a slot or waiting for the elevator ignore taps
  // until they have moved on.
  if (here != nullptr && here->GetRoomType() == LobbyScene_Room::Gate &&
      (character.GetUnitState() == LobbyScene_CharacterUnit::CharacterMoveState::SlotEntry ||
       character.GetUnitState() == LobbyScene_CharacterUnit::CharacterMoveState::ElevatorGateWait)) {
    return;
  }
  PlaySound("dh_snd_char");
  m_pSelectCharacter = own;
  LobbyHooks::Get().Trace("select-citizen " + std::to_string(own->m_iId));
  if (isExploreWait) {
    OpenExploreFindListPanel(true, 2, 1);
    return;
  }
  const CharacterManager& characters = CharacterManager::GetInst();
  RoomManager::RoomFloorDataPtr floor = RoomManager::GetInst().GetIsCharacterFloorData(own->m_iId);
  auto roomRow = floor ? RoomManager::GetInst().GetRoomData(floor->m_iShelterRoomId) : nullptr;
  const int type = roomRow ? roomRow->m_iType : 0;
  // Grade 1 citizens react in the cure room and nowhere else, and they do not reach the info
  // panel. A finished cure is collected, a running one goes to CureMutation, and without a cure
  // the tap just selects.
  if (own->m_pData && own->m_pData->m_iGrade == 1) {
    if (type != LobbyScene_Room::Cure || m_pLobbyWebRequest == nullptr) return;
    if (characters.GetIsCureComplete(*own)) {
      int waiting = 0;
      for (const auto& w : *player.m_lWaitCharacterList) {
        if (w && w->m_pData && w->m_pData->m_iGrade == 2) ++waiting;
      }
      // Collecting needs a free place among the waiting citizens of grade 2. With a maximum of 10,
      // 9 waiting lets the request through and 10 shows the message instead.
      if (waiting < GlobalManager::GetInst().GetConstValue_Int("MAX_OUTSIDE_CHARACTER_CNT")) {
        m_pLobbyWebRequest->ChangeMutation(true);
      } else {
        OpenOkPanel(LanguageManager::GetInst().GetText("WAIT_CITIZEN_LIST_FULL"), UI_Ok::State::Normal);
      }
    } else if (characters.GetIsCure(*own)) {
      m_pLobbyWebRequest->CureMutation(false, true);
    }
    return;
  }
  if (type == LobbyScene_Room::Create && m_pLobbyWebRequest != nullptr) {
    // A pending random event goes before a level-up, so one tap handles one of them and the next
    // tap can handle the other.
    if (character.m_isRandomEvent) {
      m_pLobbyWebRequest->RandomEvent(own->m_iId);
      return;
    }
    const int exp = own->GetExp();
    auto level = characters.GetCitizenLevelData(characters.GetCitizenLevelByExp(exp));
    // At the maximum level the experience may still meet the threshold, so that case is excluded
    // and the tap falls through to the info panel.
    if (level && characters.GetNowExp(*own) >= level->m_iNextExp && !characters.IsMaxLevel(exp)) {
      m_pLobbyWebRequest->UpdateExp(own->m_iId);
      return;
    }
  }
  if (type == LobbyScene_Room::Live && m_pLobbyWebRequest != nullptr &&
      characters.GetNowHp(*own) >= characters.GetMaxHp(*own)) {
    // A tap on a citizen does not pass through SelectRoom, so the room is selected here before the
    // exit request. Otherwise m_pSelectRoom could still be a room tapped earlier.
    m_pSelectRoom = GetRoomById(floor->m_iId);
    m_pLobbyWebRequest->RoomSlotExit(true, false);
    return;
  }
  OpenCitizenInfoPanel(1);
}
