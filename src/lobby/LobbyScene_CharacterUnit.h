#pragma once
// LobbyScene_CharacterUnit: one citizen or mutant shown in the shelter view. It displays a
// citizen record it does not own, walks on the walk lines of the room views (it is a child
// of the room view of its floor and moves in that room's local coordinates), calls and
// rides the elevator, settles in room slots and picks its animations.
//
// Sections: NextPos and the move states, the operations, the fields.
//
// A new destination is taken at once in states Normal and SlotEntry; in every other state
// it is held (m_pRemainPos) and served at the end of the current move. Moves are tween
// sequences targeted at the unit's object, so destroying the unit stops them.

#include <memory>
#include <optional>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "lobby/LobbySkeleton.h"
#include "model/CharacterManager.h"
#include "model/RoomManager.h"

namespace engine {
class GameObject;
namespace fx {
class FigureMark;
}
}  // namespace engine
class LobbyScene_Controller;
class LobbyScene_Room;

class LobbyScene_CharacterUnit : public engine::Component {
 public:
  /// A destination: its kind, floor number and position local to that floor's room view.
  struct NextPos {
    enum class DestinationType : int {
      FreeMove = 0,
      BanishMove = 1,
      ExploreReturn = 2,
      NormalSlotEntry = 3,
      GateSlotEntry = 4,
    };
    DestinationType m_eMoveState = DestinationType::FreeMove;
    int m_iFloor = 0;
    engine::Vector2 m_vPos{};
  };
  using DestinationType = NextPos::DestinationType;

  enum class CharacterMoveState : int {
    Normal = 0,
    SlotEntry = 1,
    SlotMove = 2,
    ElevatorGateWait = 3,
    ElevatorNormalWait = 4,
    ElevatorMove = 5,
    ElevatorEntry = 6,
  };

  /// Binds the record and the controller, picks the skeleton, refreshes the icons; the
  /// record's Live-room HP accrual starts again at 0.
  void Init(CharacterManager::CharacterOwnPtr characterOwn, LobbyScene_Controller* scene);
  /// Icons (own view only) and face.
  void UpdateState();
  /// First placement and first move.
  void SetStartState();
  /// A new destination: taken at once in Normal and SlotEntry, else held.
  void SetNextPos(const NextPos& pos);
  /// Draws a wandering destination.
  void SetRandomNextMove();
  /// Starts serving m_pNextPos (citizens only; a mutant stays where it is).
  void NextMove();
  void SetRemainPos(const NextPos& pos) { m_pRemainPos = pos; }
  /// Takes the held destination and starts it; false when none was held.
  bool SetRemainNextMove();
  void SetMoveSpeed();
  /// One-shot animation over the slot animation; the slot animation returns after it.
  void StartShotAnimation(int index, const std::string& name);
  /// Sends the unit out of the shelter; it is destroyed when it arrives.
  void OutShelter();
  /// Boarding the cabin; `delay` is the door's opening time.
  void InElevator(float delay);
  /// Leaving the cabin; `delay` is the door's opening time.
  void OutElevator(float delay);
  /// Walks to the door of its floor and calls the cabin.
  void MoveNowFloorElevator();
  /// Waits at the door (or inside the gate) and calls the cabin.
  void ElevatorWait(bool isGateSlot);
  void SetSlotAnimation(const RoomManager::RoomFloorData& floorData);

  void SetUnitState(CharacterMoveState state) { m_eCharacterMoveState = state; }
  CharacterMoveState GetUnitState() const { return m_eCharacterMoveState; }
  const NextPos& GetNextPos() const { return m_pNextPos; }
  const std::optional<NextPos>& GetRemainPos() const { return m_pRemainPos; }
  /// Alpha of the shown skeleton (see-through wanderers).
  void SetAlpha(float alpha) { m_pSkeletonAnim->m_fAlpha = alpha; }
  /// The unit answers taps.
  void SetTouchAble(bool isTouchAble) { m_isTouchAble = isTouchAble; }
  bool IsTouchAble() const { return m_isTouchAble; }
  /// Local position of the unit in its room view.
  engine::Vector3 GetLocalPos() const;
  bool IsMutant() const;

  // --- raid attacker (LobbyScene_CharacterUnit_Raid.cpp) ---------------------------------
  // The raid's battle core decides; these only show it.
  /// The start of a raider: step 1 on the gate floor at x = -4 - 0.6 x its squad index on
  /// the walk line, icons hidden, HP bar shown, mirrored, "run" looped.
  void SetRaidStartState();
  /// Places the running raider at local x and `rise` above the walk line; once it passes
  /// right of the gate door it faces back toward it.
  void SetRaidPosition(float x, float rise);
  /// Arrived: attack sound "a1".."a3" looped on the unit's own source and the attack
  /// animation of `kind` (0..2) looped; step 2.
  void StartRaidAttack(int kind);
  /// The gate broke: step 3, moves and sound stopped, "idle", then after 2 s it walks into
  /// the broken gate.
  void RaidGateBroken();
  /// Knocked out: moves and sound stopped, "dead" once, the view destroyed after 3 s.
  void RaidFall();
  /// Shows "HPBar": its first bar RP / max RP, its second HP / max HP (stored values).
  void RefreshHPBar();

  void OnDestroy() override;
  /// Shows the skeleton in use to the renderer (LobbyFigures.cpp).
  void LateUpdate() override;

  // --- fields ------------------------------------------------------------------------
  LobbySkeleton* m_pSkeletonAnim = &m_kPeopleSkeletonAnim;
  LobbySkeleton m_kPeopleSkeletonAnim;
  LobbySkeleton m_kMutationSkeletonAnim;
  bool m_isCureCompleteIcon = false;
  bool m_isRandomEventIcon = false;
  bool m_isHpLackIcon = false;
  bool m_isDesireIcon = false;
  bool m_isLevelUpIcon = false;
  std::string m_strFace;
  float m_fMoveXBaseSpeed = 1.0f;
  float m_fMoveYBaseSpeed = 1.0f;
  float m_fMoveXNowSpeed = 1.0f;
  float m_fMoveYNowSpeed = 1.0f;
  std::string m_strWalkState = "walk";
  LobbyScene_Controller* m_pLobbyScene = nullptr;
  engine::tween::Sequence m_pMoveSequence;
  engine::tween::Sequence m_pAnimationSequence;
  CharacterMoveState m_eCharacterMoveState = CharacterMoveState::Normal;
  NextPos m_pNextPos;
  std::optional<NextPos> m_pRemainPos;
  CharacterManager::CharacterOwnPtr m_pCharacterOwn;
  int m_iNowFloor = 0;
  float m_fBaseZPos = -3.0f;
  bool m_isRandomEvent = false;
  /// The stand-in drawable the renderer draws for the skeleton in use (made by Init).
  engine::fx::FigureMark* m_pFigure = nullptr;
  /// Raid attacker: 1 running to the gate, 2 attacking, 3 walking into the broken gate.
  int m_iBattleStep = 0;
  std::string m_strAttackSoundName;
  /// The unit's own audio source (the raider's attack sound).
  engine::audio::AudioSource m_kAudioSource;

 private:
  void MoveStart();
  void OutSlot(LobbyScene_Room& nowRoom);
  void SetCharacterDirection(float destinationXPos);
  void MoveDestinationPos();
  void IdleAnimation();
  void AfterMoveStartSequence(float targetX);
  /// Kills the running move sequence and starts a new, empty one (not yet playing).
  engine::tween::Sequence& NewMoveSequence();
  LobbyScene_Room* NowRoom() const;
  LobbyScene_Room* GateRoom() const;
  void PlaceIn(LobbyScene_Room& room, engine::Vector3 localPos);

  bool m_isTouchAble = true;
};
