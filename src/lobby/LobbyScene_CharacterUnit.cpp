// The lobby citizen unit: placement, destinations, walking, slots and the unit's side of
// the elevator.
//
// Sections: helpers, Init and icons, start placement, destinations, walking, slots and
// shots, leaving the shelter, the elevator (unit side).

#include "lobby/LobbyScene_CharacterUnit.h"

#include <cmath>
#include <string>

#include "data/GlobalManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/ObjectTweens.h"
#include "frame/SceneTransManager.h"
#include "frame/SoundManager.h"
#include "lobby/LobbyFigures.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"
#include "platform/Settings.h"

namespace {

using engine::tween::Ease;

/// Seconds to cover a distance at a speed; zero distance or a non-positive speed take no
/// time (never a division by zero).
float TravelTime(float distance, float speed) {
  // The sign of the distance is dropped, so callers can subtract in either order. A distance of -3
  // at speed 1.5 gives 2 seconds.
  const float d = std::fabs(distance);
  return (d > 0.0f && speed > 0.0f) ? d / speed : 0.0f;
}

// Bounds of idle strolling in room-local x: a random target lies between -2.8 and 2.8.
constexpr float kWanderHalfWidth = 2.8f;
// Fixed local z of a unit that has walked into the cabin. Outside it, z follows y (base z plus y),
// so leaving the cabin must compute z again.
constexpr float kCabinDepth = -0.5f;
// How far the standing height in the cabin lies below the door position: a door at y 1.0 puts the
// unit at y 0.6. Boarding, leaving and the gate worker's start placement share it, so they must
// agree.
constexpr float kCabinDrop = 0.4f;

}  // namespace

// --- helpers ---------------------------------------------------------------------------------

engine::Vector3 LobbyScene_CharacterUnit::GetLocalPos() const { return GetTransform().GetLocalPosition(); }

// Grade 1 marks a mutant. A unit without character data counts as a citizen, so callers that read
// the data still need their own null check.
bool LobbyScene_CharacterUnit::IsMutant() const {
  return m_pCharacterOwn && m_pCharacterOwn->m_pData && m_pCharacterOwn->m_pData->m_iGrade == 1;
}

// Looks the room up by floor number on every call, so the result follows m_iNowFloor as it
// changes. It can be null, and callers fall back to the unit's own position or stop.
LobbyScene_Room* LobbyScene_CharacterUnit::NowRoom() const {
  return m_pLobbyScene != nullptr ? m_pLobbyScene->GetRoomByFloor(m_iNowFloor) : nullptr;
}

LobbyScene_Room* LobbyScene_CharacterUnit::GateRoom() const {
  return m_pLobbyScene != nullptr ? m_pLobbyScene->GetRoomByFloor(m_pLobbyScene->GetGateFloor()) : nullptr;
}

// The position is local to the room, so the unit must be a child of that room for walk heights and
// door positions to mean the same thing.
void LobbyScene_CharacterUnit::PlaceIn(LobbyScene_Room& room, engine::Vector3 localPos) {
  GetGameObject().SetParent(&room.GetGameObject(), false);
  GetTransform().SetLocalPosition(localPos);
}

// Kills the running movement before replacing it, so two sequences never move the unit at once.
// The returned reference is the member itself: a later call replaces what an earlier caller still
// holds.
engine::tween::Sequence& LobbyScene_CharacterUnit::NewMoveSequence() {
  m_pMoveSequence.Kill();
  m_pMoveSequence = engine::tween::NewSequence();
  m_pMoveSequence.SetTarget(*this);
  return m_pMoveSequence;
}

// The sequences carry callbacks that capture this unit, so they are killed here. The scene is told
// as well, because it keeps pointers to units, for example in its elevator waiting list.
void LobbyScene_CharacterUnit::OnDestroy() {
  if (SoundManager::HasInstance()) SoundManager::Instance().StopAudioSource(m_kAudioSource);
  m_pMoveSequence.Kill();
  m_pAnimationSequence.Kill();
  if (m_pLobbyScene != nullptr) m_pLobbyScene->ForgetCharacterUnit(*this);
}

// --- Init and icons -----------------------------------------------------------------------------

void LobbyScene_CharacterUnit::Init(CharacterManager::CharacterOwnPtr characterOwn, LobbyScene_Controller* scene) {
  // A unit starts without a destination. SetStartState fills one in later, once the scene and the
  // character are set.
  m_pNextPos = NextPos{};
  m_pCharacterOwn = std::move(characterOwn);
  m_pLobbyScene = scene;
  const bool isMutant = IsMutant();
  m_kMutationSkeletonAnim.m_isShown = isMutant;
  m_kPeopleSkeletonAnim.m_isShown = !isMutant;
  // The rest of the code animates through this one pointer, so it must be set before any placement
  // or movement call.
  m_pSkeletonAnim = isMutant ? &m_kMutationSkeletonAnim : &m_kPeopleSkeletonAnim;
  MakeUnitFigure(*this);
  UpdateState();
  if (m_pCharacterOwn) m_pCharacterOwn->m_iPlusHp = 0;
}

// Refreshes icons and face from the character's current data. The icon flags change only while the
// player views their own shelter; the face is set in every view.
void LobbyScene_CharacterUnit::UpdateState() {
  if (!m_pCharacterOwn || !m_pCharacterOwn->m_pData) return;
  const CharacterManager& characters = CharacterManager::GetInst();
  const CharacterManager::CharacterOwn& own = *m_pCharacterOwn;
  const bool isOwnView =
      SceneTransManager::GetInst().GetLobbyViewPoint() == SceneTransManager::ViewPoint::ePlayerView;
  // Mutants show one icon, for a cure that is running or complete, and skip health, desire, level
  // and happiness.
  if (IsMutant()) {
    if (isOwnView) m_isCureCompleteIcon = characters.GetIsCureComplete(own) || characters.GetIsCure(own);
    m_strFace = "happy";
    return;
  }
  if (isOwnView) {
    const bool isHpLack = characters.GetNowHp(own) < characters.GetMaxHp(own);
    if (isHpLack) {
      m_isHpLackIcon = true;
    } else {
      // At full health the icon depends on where the citizen is assigned: it shows only if their
      // floor belongs to a room of type Live. A citizen without a floor gets no icon.
      m_isCureCompleteIcon = false;
      auto floor = RoomManager::GetInst().GetIsCharacterFloorData(own.m_iId);
      if (floor) {
        auto room = RoomManager::GetInst().GetRoomData(floor->m_iShelterRoomId);
        m_isCureCompleteIcon = room && room->m_iType == LobbyScene_Room::Live;
      }
      m_isHpLackIcon = false;
    }
    m_isDesireIcon = own.m_iDesireId != 0;
    // The level-up flag is left as it is during a random event. Otherwise it needs a level below
    // the maximum and enough experience for the next one; reaching the threshold exactly counts.
    if (!m_isRandomEvent) {
      const int exp = own.GetExp();
      auto level = characters.GetCitizenLevelData(characters.GetCitizenLevelByExp(exp));
      m_isLevelUpIcon = !characters.IsMaxLevel(exp) && level && characters.GetNowExp(own) >= level->m_iNextExp;
    }
  }
  // An open desire overrides happiness. Without one, the rate must be strictly above the constant:
  // with a constant of 30, a rate of 30 gives "sad" and 31 gives "happy".
  if (own.m_iDesireId != 0) {
    m_strFace = "angry";
  } else {
    const int sad = GlobalManager::GetInst().GetConstValue_Int("SAD_HAPPINESS");
    m_strFace = characters.GetNowHappinessRate(own) > sad ? "happy" : "sad";
  }
}

// --- start placement ---------------------------------------------------------------------------------

void LobbyScene_CharacterUnit::SetStartState() {
  // Chooses the first position in a fixed order: battle, expedition queue, free wandering, then
  // work slot. The battle test comes first, so a fighting citizen with a slot is not placed in it.
  UpdateState();
  if (!m_pCharacterOwn || m_pLobbyScene == nullptr) return;
  CharacterManager::CharacterOwn& own = *m_pCharacterOwn;
  RoomManager::RoomFloorDataPtr floorData = RoomManager::GetInst().GetIsCharacterFloorData(own.m_iId);
  if (!floorData || own.m_isBattleEnb) {
    // Normal lets the SetNextPos calls below start moving at once. In most other states they would
    // only store the destination.
    m_eCharacterMoveState = CharacterMoveState::Normal;
    if (own.m_isBattleEnb) {
      SetRaidStartState();
      return;
    }
    if (own.m_iExploreWaitType != 0) {
      m_iNowFloor = m_pLobbyScene->GetGateFloor();
      LobbyScene_Room* gate = NowRoom();
      if (gate == nullptr) return;
      const float walkY = gate->GetWalkYPos();
      // The counter hands out queue places 0.634 apart, leftwards from the gate door. The third
      // citizen (n = 2) stands 1.268 left of it. Standing and arriving citizens share this
      // counter, so their places don't overlap.
      const int n = m_pLobbyScene->m_iExploreWaitCharacterCnt++;
      const engine::Vector2 queuePlace{gate->GetDoorPos().x - 0.634f * static_cast<float>(n), walkY};
      // Type 1 means the citizen already stands in the queue, so they are put straight on their
      // place. Any other non-zero type walks in from the left and becomes type 1, so the entrance
      // is not repeated on the next placement.
      if (own.m_iExploreWaitType == 1) {
        m_pSkeletonAnim->m_isFlipX = true;
        m_pSkeletonAnim->SetAnimation(0, "idle", true);
        PlaceIn(*gate, {queuePlace.x, walkY, walkY + m_fBaseZPos});
        m_pNextPos = NextPos{DestinationType::ExploreReturn, m_iNowFloor, queuePlace};
      } else {
        own.m_iExploreWaitType = 1;
        // A second counter spaces out only the arriving citizens at their starting points, from x
        // = -4 leftwards, so that several don't start on top of each other.
        const int s = m_pLobbyScene->m_iExploreWaitStartCnt++;
        PlaceIn(*gate, {-4.0f - 0.634f * static_cast<float>(s), walkY, walkY + m_fBaseZPos});
        SetNextPos(NextPos{DestinationType::ExploreReturn, m_iNowFloor, queuePlace});
        platform::Settings& settings = platform::Settings::Get();
        // The stored setting makes the first-return scene run once. It is written before the call,
        // so later returns skip it.
        if (settings.GetInt("FirstExploreReturn", 0) == 0) {
          settings.SetInt("FirstExploreReturn", 1);
          m_pLobbyScene->FirstExploreReturnShow(*gate);
        }
      }
      return;
    }
    m_iNowFloor = RoomManager::GetInst().GetRandomFloor();
    LobbyScene_Room* room = NowRoom();
    if (room == nullptr) return;
    const float x = engine::Random::Range(-kWanderHalfWidth, kWanderHalfWidth);
    m_pSkeletonAnim->SetAnimation(0, "walk", true);
    PlaceIn(*room, {x, room->GetWalkYPos(), room->GetWalkYPos() + m_fBaseZPos});
    SetRandomNextMove();
    return;
  }
  m_iNowFloor = floorData->m_iNowFloor;
  int slotNumber = -1;
  // Finds the citizen's slot by id. The slot number is the key for the slot row, which holds the
  // position, direction and animation; -1 means no slot was found.
  for (const auto& [slot, worker] : floorData->m_dWorkSlotList) {
    if (worker && worker->m_iId == own.m_iId) {
      slotNumber = slot;
      break;
    }
  }
  // Two different ids are used here: the slot row is found by the shelter room id, the room object
  // by the id of the floor entry. They must not be swapped.
  std::shared_ptr<RoomManager::RoomSlotData> slotRow = m_pLobbyScene->FindSlotRow(floorData->m_iShelterRoomId, slotNumber);
  LobbyScene_Room* room = m_pLobbyScene->GetRoomById(floorData->m_iId);
  if (!slotRow || room == nullptr || slotRow->m_aPosition.size() < 2) return;
  m_pNextPos.m_iFloor = m_iNowFloor;
  // Gate work takes place in the elevator cabin, so the unit is placed at the door, lowered by the
  // cabin drop, instead of at the slot row's position.
  if (room->GetRoomType() == LobbyScene_Room::Gate) {
    const engine::Vector2 door = room->GetDoorPos();
    PlaceIn(*room, {door.x, door.y - kCabinDrop, -1.5f});
    m_pNextPos = NextPos{DestinationType::GateSlotEntry, m_iNowFloor, door};
  } else {
    const float sx = slotRow->m_aPosition[0];
    const float sy = slotRow->m_aPosition[1];
    PlaceIn(*room, {sx, sy, sy + m_fBaseZPos});
    m_pNextPos = NextPos{DestinationType::NormalSlotEntry, m_iNowFloor, {sx, sy}};
  }
  SetSlotAnimation(*floorData);
}

// --- destinations ------------------------------------------------------------------------------------

void LobbyScene_CharacterUnit::SetNextPos(const NextPos& pos) {
  // Only a unit that is walking freely or settled in a slot can be redirected at once. While it
  // steps out of a slot or uses the elevator, the destination is stored, and a newer one replaces
  // it, so the last order wins.
  if (m_eCharacterMoveState == CharacterMoveState::Normal || m_eCharacterMoveState == CharacterMoveState::SlotEntry) {
    m_pMoveSequence.Kill();
    m_pNextPos = pos;
    NextMove();
  } else {
    m_pRemainPos = pos;
  }
}

// Takes up the stored destination, if there is one, and tells the caller whether it did. The store
// is emptied before NextMove, so the same order cannot run twice.
bool LobbyScene_CharacterUnit::SetRemainNextMove() {
  if (!m_pRemainPos) return false;
  m_pNextPos = *m_pRemainPos;
  m_pRemainPos.reset();
  NextMove();
  return true;
}

void LobbyScene_CharacterUnit::NextMove() {
  // Speed and walk animation must be set first, because MoveStart and the steps after it read
  // both. Mutants stop here: they get a destination but never walk to it.
  SetMoveSpeed();
  if (!IsMutant()) MoveStart();
}

void LobbyScene_CharacterUnit::SetMoveSpeed() {
  // Wandering and leaving for good use the base speed and "walk". The other destinations use three
  // times the speed and "run".
  const bool isWalk = m_pNextPos.m_eMoveState == DestinationType::FreeMove ||
                      m_pNextPos.m_eMoveState == DestinationType::BanishMove;
  const float factor = isWalk ? 1.0f : 3.0f;
  m_fMoveXNowSpeed = m_fMoveXBaseSpeed * factor;
  m_fMoveYNowSpeed = m_fMoveYBaseSpeed * factor;
  m_strWalkState = isWalk ? "walk" : "run";
}

void LobbyScene_CharacterUnit::SetRandomNextMove() {
  const float x = engine::Random::Range(-kWanderHalfWidth, kWanderHalfWidth);
  int floor = m_iNowFloor;
  // About one stroll in 200 may change floor, and only if no citizen already waits for the
  // elevator on this floor. The random floor can also turn out to be the current one.
  if (engine::Random::Range(0, 200) == 0 && m_pLobbyScene != nullptr) {
    bool isSomeoneWaitingHere = false;
    for (const LobbyScene_CharacterUnit* waiting : m_pLobbyScene->m_lElevatorWaitCitizenList) {
      if (waiting->m_iNowFloor == m_iNowFloor) isSomeoneWaitingHere = true;
    }
    if (!isSomeoneWaitingHere) floor = RoomManager::GetInst().GetRandomFloor();
  }
  LobbyScene_Room* room = m_pLobbyScene != nullptr ? m_pLobbyScene->GetRoomByFloor(floor) : nullptr;
  const float walkY = room != nullptr ? room->GetWalkYPos() : GetLocalPos().y;
  SetNextPos(NextPos{DestinationType::FreeMove, floor, {x, walkY}});
}

// --- walking -------------------------------------------------------------------------------------------

void LobbyScene_CharacterUnit::MoveStart() {
  // First stage of a trip: leave the slot if the unit is in one, then go on in
  // AfterMoveStartSequence towards the destination or the elevator door.
  engine::tween::Sequence& sequence = NewMoveSequence();
  m_pSkeletonAnim->SetAnimation(0, m_strWalkState, true);
  LobbyScene_Room* nowRoom = NowRoom();
  if (nowRoom == nullptr) return;
  // On another floor the first target is this floor's elevator door, because the destination's x
  // belongs to a different room.
  const float targetX = m_pNextPos.m_iFloor == m_iNowFloor ? m_pNextPos.m_vPos.x : nowRoom->GetDoorPos().x;
  bool isEmpty = true;
  if (m_eCharacterMoveState == CharacterMoveState::SlotEntry) {
    m_pSkeletonAnim->m_fTimeScale = 1.0f;
    // A gate worker already stands in the cabin and has no slot to step out of. Their state stays
    // SlotEntry, which later sends them straight to waiting in the cabin.
    if (nowRoom->GetRoomType() != LobbyScene_Room::Gate) {
      OutSlot(*nowRoom);
      isEmpty = false;
    }
  }
  if (isEmpty) {
    // With nothing to animate, the empty sequence is dropped and the next stage runs directly.
    // That stage may create its own sequence in the same member.
    sequence.Kill();
    AfterMoveStartSequence(targetX);
    return;
  }
  // OutSlot has added its steps to this same sequence, so the next stage starts once the unit is
  // back on the walk line.
  sequence.OnComplete([this, targetX] { AfterMoveStartSequence(targetX); });
}

void LobbyScene_CharacterUnit::OutSlot(LobbyScene_Room& nowRoom) {
  // SlotMove makes SetNextPos store new orders until the step out of the slot is done.
  m_eCharacterMoveState = CharacterMoveState::SlotMove;
  const engine::Vector3 pos = GetLocalPos();
  const float walkY = nowRoom.GetWalkYPos();
  const float time = TravelTime(walkY - pos.y, m_fMoveYNowSpeed);
  engine::GameObject& self = GetGameObject();
  // Height and depth change together over the same time, so z stays base z plus y at both ends of
  // the step.
  m_pMoveSequence.Append(engine::tween::LocalMoveY(self, walkY, time).SetEase(Ease::Linear))
      .Join(engine::tween::LocalMoveZ(self, m_fBaseZPos + walkY, time).SetEase(Ease::Linear));
}

void LobbyScene_CharacterUnit::AfterMoveStartSequence(float targetX) {
  SetCharacterDirection(targetX);
  LobbyScene_Room* nowRoom = NowRoom();
  if (m_pNextPos.m_iFloor == m_iNowFloor) {
    if (m_eCharacterMoveState == CharacterMoveState::SlotEntry && nowRoom != nullptr &&
        nowRoom->GetRoomType() == LobbyScene_Room::Gate) {
      ElevatorWait(true);
      return;
    }
    // A gate slot is reached through the cabin even from the gate floor itself, so this case goes
    // on to the elevator instead of walking to a position.
    if (m_pNextPos.m_eMoveState != DestinationType::GateSlotEntry) {
      MoveDestinationPos();
      return;
    }
  }
  MoveNowFloorElevator();
}

void LobbyScene_CharacterUnit::SetCharacterDirection(float destinationXPos) {
  // The figure is flipped when the target lies to the right or at the same x.
  m_pSkeletonAnim->m_isFlipX = destinationXPos >= GetLocalPos().x;
}

void LobbyScene_CharacterUnit::MoveDestinationPos() {
  // Back in Normal, the walk can be interrupted: SetNextPos kills this sequence, and its
  // completion callback with it, before it sets another destination.
  m_eCharacterMoveState = CharacterMoveState::Normal;
  SetCharacterDirection(m_pNextPos.m_vPos.x);
  engine::tween::Sequence& sequence = NewMoveSequence();
  engine::GameObject& self = GetGameObject();
  const engine::Vector3 pos = GetLocalPos();
  sequence.Append(engine::tween::LocalMoveX(self, m_pNextPos.m_vPos.x,
                                            TravelTime(m_pNextPos.m_vPos.x - pos.x, m_fMoveXNowSpeed))
                      .SetEase(Ease::Linear));
  // A slot lies off the walk line, so the unit first walks level to the slot's x and only then
  // moves to its height and depth.
  if (m_pNextPos.m_eMoveState == DestinationType::NormalSlotEntry) {
    LobbyScene_Room* room = m_pLobbyScene->GetRoomByFloor(m_pNextPos.m_iFloor);
    const float walkY = room != nullptr ? room->GetWalkYPos() : pos.y;
    const float slotY = m_pNextPos.m_vPos.y;
    sequence.Append(engine::tween::LocalMoveY(self, slotY, TravelTime(slotY - pos.y, m_fMoveYNowSpeed)).SetEase(Ease::Linear))
        .Join(engine::tween::LocalMoveZ(self, m_fBaseZPos + slotY, TravelTime(slotY - walkY, m_fMoveYNowSpeed))
                  .SetEase(Ease::Linear));
    sequence.OnComplete([this] {
      LobbyScene_Room* target = m_pLobbyScene->GetRoomByFloor(m_pNextPos.m_iFloor);
      // Arrival looks the room up again instead of keeping a pointer from the start of the walk.
      // Only with floor data does the unit enter SlotEntry and play its work animation.
      if (target != nullptr && target->m_pFloorData) {
        SetSlotAnimation(*target->m_pFloorData);
        LobbyHooks::Get().Trace("citizen-arrive " + std::to_string(m_pCharacterOwn->m_iId) + " floor " +
                                std::to_string(m_pNextPos.m_iFloor));
      }
      // Runs after the slot state is set, so an order stored on the way makes the unit step out of
      // the slot properly.
      SetRemainNextMove();
    });
    return;
  }
  sequence.OnComplete([this] {
    switch (m_pNextPos.m_eMoveState) {
      case DestinationType::FreeMove:
        if (!SetRemainNextMove()) {
          // Without a stored order, one arrival in three leads to an idle animation; the others
          // start the next stroll at once.
          if (engine::Random::Range(0, 3) == 1) {
            IdleAnimation();
          } else {
            SetRandomNextMove();
          }
        }
        break;
      case DestinationType::BanishMove:
        engine::Destroy(GetGameObject());
        // The unit is being destroyed, so the callback must not go on to use it.
        return;
      case DestinationType::ExploreReturn:
        m_pSkeletonAnim->SetAnimation(0, "idle", true);
        break;
      default:
        break;
    }
    if (m_pNextPos.m_eMoveState == DestinationType::NormalSlotEntry) {
      m_eCharacterMoveState = CharacterMoveState::SlotMove;
    }
  });
}

// Plays one of five idle animations for 5 to 10 seconds, then strolls on. The wait uses the move
// sequence and leaves the state alone, so a new order can cut it short.
void LobbyScene_CharacterUnit::IdleAnimation() {
  static constexpr const char* kIdles[] = {"idel_cat", "idel_cleaning", "idle_bug", "idle_groove", "idle_stretching"};
  engine::tween::Sequence& sequence = NewMoveSequence();
  m_pSkeletonAnim->SetAnimation(0, kIdles[engine::Random::Range(0, 5)], true);
  sequence.AppendInterval(engine::Random::Range(5.0f, 10.0f)).OnComplete([this] { SetRandomNextMove(); });
}

// --- slots and shots -------------------------------------------------------------------------------------

void LobbyScene_CharacterUnit::SetSlotAnimation(const RoomManager::RoomFloorData& floorData) {
  // Set before the lookups, so the unit counts as being in its slot even when no slot row is found
  // and the animation stays unchanged.
  m_eCharacterMoveState = CharacterMoveState::SlotEntry;
  if (!m_pCharacterOwn || m_pLobbyScene == nullptr) return;
  int slotNumber = -1;
  for (const auto& [slot, worker] : floorData.m_dWorkSlotList) {
    if (worker && worker->m_iId == m_pCharacterOwn->m_iId) {
      slotNumber = slot;
      break;
    }
  }
  std::shared_ptr<RoomManager::RoomSlotData> row = m_pLobbyScene->FindSlotRow(floorData.m_iShelterRoomId, slotNumber);
  if (!row) return;
  static constexpr const char* kAnimations[] = {"cure",     "work",      "recovery",         "work_bag", "work_milk",
                                                "work_mine", "work_steamengine", "work_iron", "work_pen"};
  // A slightly different speed for each worker keeps neighbours from moving in step. MoveStart
  // sets it back to 1 when the unit leaves the slot.
  m_pSkeletonAnim->m_fTimeScale = engine::Random::Range(0.9f, 1.1f);
  m_pSkeletonAnim->m_isFlipX = row->m_iDirection == 1;
  // Animation types count from 1 while the table counts from 0: type 4 plays "work_bag". A type
  // outside 1 to 9 keeps the current animation.
  if (row->m_iAnimationtype >= 1 && row->m_iAnimationtype <= 9) {
    m_pSkeletonAnim->SetAnimation(0, kAnimations[row->m_iAnimationtype - 1], true);
  }
}

void LobbyScene_CharacterUnit::StartShotAnimation(int index, const std::string& name) {
  m_pAnimationSequence.Kill();
  m_pSkeletonAnim->SetAnimation(index, name, true);
  // The shot is timed on a sequence of its own, so it doesn't stop a movement in progress. When
  // its duration is over, the floors are searched again for the worker's slot to restore the work
  // animation.
  m_pAnimationSequence = engine::tween::NewSequence();
  m_pAnimationSequence.SetTarget(*this).AppendInterval(LobbySkeleton::Duration(name)).OnComplete([this] {
    for (const auto& floor : *RoomManager::GetInst().m_lRoomFloorData) {
      if (floor) SetSlotAnimation(*floor);
    }
  });
}

// --- leaving the shelter ----------------------------------------------------------------------------------

void LobbyScene_CharacterUnit::OutShelter() {
  LobbyScene_Room* gate = GateRoom();
  const float walkY = gate != nullptr ? gate->GetWalkYPos() : 0.0f;
  // BanishMove makes the unit walk at base speed and destroys it on arrival. A unit busy with the
  // elevator stores this order and leaves later.
  SetNextPos(NextPos{DestinationType::BanishMove, 1, {-4.0f, walkY + 0.1f}});
}

// --- the elevator (unit side) -----------------------------------------------------------------------------

void LobbyScene_CharacterUnit::MoveNowFloorElevator() {
  engine::tween::Sequence& sequence = NewMoveSequence();
  LobbyScene_Room* room = NowRoom();
  // A gate worker is already in the cabin, so there is no walk to the door.
  if (m_eCharacterMoveState == CharacterMoveState::SlotEntry && room != nullptr &&
      room->GetRoomType() == LobbyScene_Room::Gate) {
    sequence.Kill();
    ElevatorWait(true);
    return;
  }
  const float doorX = room != nullptr ? room->GetDoorPos().x : GetLocalPos().x;
  sequence
      .Append(engine::tween::LocalMoveX(GetGameObject(), doorX, TravelTime(doorX - GetLocalPos().x, m_fMoveXNowSpeed))
                  .SetEase(Ease::Linear))
      .OnComplete([this] { ElevatorWait(false); });
}

void LobbyScene_CharacterUnit::ElevatorWait(bool isGateSlot) {
  // The two waiting states record whether the unit is already in the cabin, and InElevator chooses
  // its path by them. Both also make SetNextPos store new orders.
  m_eCharacterMoveState = isGateSlot ? CharacterMoveState::ElevatorGateWait : CharacterMoveState::ElevatorNormalWait;
  m_pSkeletonAnim->SetAnimation(0, "idle", true);
  if (m_pLobbyScene != nullptr) m_pLobbyScene->ElevatorBtnPushNextMoveCheck(*this);
}

void LobbyScene_CharacterUnit::InElevator(float delay) {
  // The gate worker only changes state; the room is refreshed and the elevator closed without any
  // walking.
  if (m_eCharacterMoveState == CharacterMoveState::ElevatorGateWait) {
    m_eCharacterMoveState = CharacterMoveState::ElevatorEntry;
    m_pLobbyScene->UpdateGateRoom();
    m_pLobbyScene->CloseElevator();
    return;
  }
  m_eCharacterMoveState = CharacterMoveState::ElevatorMove;
  LobbyScene_Room* room = NowRoom();
  const float doorY = room != nullptr ? room->GetDoorPos().y : GetLocalPos().y;
  const float walkY = room != nullptr ? room->GetWalkYPos() : GetLocalPos().y;
  const float cabinY = doorY - kCabinDrop;
  engine::GameObject& self = GetGameObject();
  const float time = TravelTime(walkY - cabinY, m_fMoveYNowSpeed);
  NewMoveSequence()
      .Append(engine::tween::LocalMoveY(self, walkY, delay).SetEase(Ease::Linear))
      .AppendCallback([this] { m_pSkeletonAnim->SetAnimation(0, m_strWalkState, true); })
      .Append(engine::tween::LocalMoveY(self, cabinY, time).SetEase(Ease::Linear))
      .Join(engine::tween::LocalMoveZ(self, m_fBaseZPos + cabinY, time).SetEase(Ease::Linear))
      .OnComplete([this, cabinY] {
        m_eCharacterMoveState = CharacterMoveState::ElevatorEntry;
        m_pSkeletonAnim->SetAnimation(0, "idle", true);
        // Puts the unit exactly at its cabin height and depth before the elevator is closed,
        // replacing the z used during the walk in.
        GetTransform().SetLocalPosition({GetLocalPos().x, cabinY, kCabinDepth});
        m_pLobbyScene->CloseElevator();
      });
}

void LobbyScene_CharacterUnit::OutElevator(float delay) {
  LobbyScene_Room* room = NowRoom();
  // For a gate slot the cabin is the destination, so the unit stays inside and counts as arrived.
  // A stored order is taken up only after the slot state is set and the elevator closed.
  if (m_pNextPos.m_eMoveState == DestinationType::GateSlotEntry) {
    m_eCharacterMoveState = CharacterMoveState::SlotEntry;
    m_pLobbyScene->UpdateGateRoom();
    m_pLobbyScene->CloseElevator();
    LobbyHooks::Get().Trace("citizen-arrive " + std::to_string(m_pCharacterOwn->m_iId) + " floor " +
                            std::to_string(m_iNowFloor));
    SetRemainNextMove();
    return;
  }
  const float doorY = room != nullptr ? room->GetDoorPos().y : GetLocalPos().y;
  const float walkY = room != nullptr ? room->GetWalkYPos() : GetLocalPos().y;
  const float cabinY = doorY - kCabinDrop;
  engine::GameObject& self = GetGameObject();
  const float time = TravelTime(cabinY - walkY, m_fMoveYNowSpeed);
  NewMoveSequence()
      .Append(engine::tween::LocalMoveY(self, cabinY, delay).SetEase(Ease::Linear))
      .AppendCallback([this, cabinY] {
        m_eCharacterMoveState = CharacterMoveState::ElevatorMove;
        m_pSkeletonAnim->SetAnimation(0, m_strWalkState, true);
        // Replaces the fixed cabin depth with the one that belongs to this height, so the walk out
        // starts from a matching z.
        GetTransform().SetLocalPosition({GetLocalPos().x, cabinY, m_fBaseZPos + cabinY});
        m_pLobbyScene->CloseElevator();
      })
      .Append(engine::tween::LocalMoveY(self, walkY, time).SetEase(Ease::Linear))
      .Join(engine::tween::LocalMoveZ(self, m_fBaseZPos + walkY, time).SetEase(Ease::Linear))
      .OnComplete([this] {
        // An order stored during the ride replaces the old destination here, and may lead straight
        // back to the elevator. Otherwise the unit finishes its original trip on this floor.
        if (!SetRemainNextMove()) MoveDestinationPos();
      });
}
