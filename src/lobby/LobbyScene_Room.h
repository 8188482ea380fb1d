#pragma once
// LobbyScene_Room: the view of one floor of the shown shelter, a component on a child of
// the lobby's rooms root. It draws the room (skin by level), carries the floor's elevator
// door and its walk line for the citizen units, marks locked floors, and shows the gate's
// guards and HP bar. Units standing on the floor are children of its object and move in its
// local coordinates.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "lobby/LobbySkeleton.h"
#include "model/RoomManager.h"

namespace engine {
class GameObject;
namespace fx {
class FigureMark;
}
}  // namespace engine

class LobbyScene_Room : public engine::Component {
 public:
  /// Room type codes of RoomManager::RoomsData::m_iType.
  enum RoomType : int { Live = 1, Create = 2, Cure = 3, Gate = 4, Product = 5, Train = 6 };

  /// Binds the floor and draws it.
  void Init(RoomManager::RoomFloorDataPtr floorData);
  /// Skin, lock markers, bonus-event marker.
  void SetRoom();
  /// Gate picture and guards from the slot count and the guards in the work-slot map.
  void UpdateGateState();
  /// Gate HP bar: shown when the gate lost HP, and always in the raid views.
  void UpdateGateHpBar();
  /// The level-up show; the new skin appears when it has played.
  void UpgradeAnim();
  /// The floor's elevator indicator: "green" on the cabin's floor, "red" elsewhere.
  void SetElevatorSkin(std::string_view name) { m_pElevatorDoorAnim->m_strSkin.assign(name.data(), name.size()); }
  float GetWalkYPos() const { return m_fWalkGroundYPos; }
  /// The unlock pulse on or off.
  void SetUnlockCondition(bool ok);
  void TrainOutIdleAnim() { m_kRoomAnim.SetAnimation(0, "out_idle", true); }
  void TrainInIdleAnim() { m_kRoomAnim.SetAnimation(0, "in_idle", true); }
  void TrainUpAnim() { m_kRoomAnim.SetAnimation(0, "train_up", false); }
  void TrainOutAnim() { m_kRoomAnim.SetAnimation(0, "train_out", false); }
  void TrainInAnim() { m_kRoomAnim.SetAnimation(0, "train_in", false); }
  void UpdateTrainState() { TrainOutIdleAnim(); }

  /// The room type of the floor's room (0 when the room row is missing).
  int GetRoomType() const;
  /// Local position of the elevator door of this floor.
  engine::Vector2 GetDoorPos() const { return m_vDoorPos; }
  bool IsUnlockPulse() const { return m_isUnlockPulse; }
  /// Shows the room's skeleton to the renderer (LobbyFigures.cpp).
  void LateUpdate() override;

  // --- fields ------------------------------------------------------------------------
  float m_fWalkGroundYPos = -0.9f;
  RoomManager::RoomFloorDataPtr m_pFloorData;
  /// The door skeleton in use: the own door, or in the gate room the active gate.
  LobbySkeleton* m_pElevatorDoorAnim = &m_kDoorAnim;
  LobbySkeleton m_kRoomAnim;
  LobbySkeleton m_kDoorAnim;
  /// The three gate skeletons ("gate1" to "gate3").
  LobbySkeleton m_aGateAnim[3];
  int m_iShownGate = 0;
  engine::GameObject* m_pNextOpen = nullptr;
  engine::GameObject* m_pLock = nullptr;
  engine::GameObject* m_pHpBar = nullptr;
  engine::GameObject* m_pEventObject = nullptr;
  /// Door position in the room's local coordinates (editor value).
  engine::Vector2 m_vDoorPos{3.3f, -0.9f};
  /// Gate HP ratio of the bar.
  float m_fHpRatio = 1.0f;
  /// The stand-in drawable the renderer draws for the room (made by Init).
  engine::fx::FigureMark* m_pFigure = nullptr;

 private:
  bool m_isUnlockPulse = false;
};
