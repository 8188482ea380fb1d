// The lobby's two small chances: the gift box that may fall onto the gate floor after an
// expedition (its reward is watched for), and the random event marks on production workers
// rolled at each lobby start (a tap collects bonus gold).

#include <string>

#include "data/GlobalManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/ObjectTweens.h"
#include "frame/SubUtill.h"
#include "lobby/LobbyAdBox.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_CharacterUnit.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"
#include "model/CharacterManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"

// Only decides whether a box may fall and leaves the answer in the player's flag. The flag is
// cleared first, so each early return means no box.
void LobbyScene_Controller::LobbyRandomAdBoxCheck() {
  PlayerManager& player = PlayerManager::GetInst();
  player.m_isLobbyRandomAdBox = false;
  GlobalManager& globals = GlobalManager::GetInst();
  const std::int64_t minutes = globals.GetConstValue_Int("RANDOM_AD_GACHA_NEXT_TIME");
  const SubUtill::DateTime last = SubUtill::SecondTimeToDateTime(player.m_iLastLobbyRandomAdBoxTs);
  // The next chance comes the given number of minutes after the last box: with a last time of 1000
  // seconds and 30 minutes, it is due at 2800. The due second itself already counts.
  const std::int64_t due = SubUtill::DateTimeToSecondTime(last + std::chrono::minutes(minutes));
  if (SubUtill::GetServerTime() < due) return;
  const float roll = engine::Random::Range(0.0f, 100.0f);
  // The rate is a percentage: at 30, rolls below 30 win. At 0 no roll can win, because the
  // comparison is strict.
  if (roll < static_cast<float>(globals.GetConstValue_Int("RANDOM_AD_GACHA_RATE"))) player.m_isLobbyRandomAdBox = true;
}

// Creates the box under the gate room and plays its fall, then goes on with the scene steps. The
// step check also runs when there is no template, so the lobby start does not stop here.
void LobbyScene_Controller::MakeLobbyRandomAdBox() {
  if (m_pLobbyRandomAdBox) {
    engine::GameObject* gate = nullptr;
    if (m_pRooms != nullptr) {
      for (engine::GameObject* child : m_pRooms->GetChildren()) {
        auto* room = child->GetComponent<LobbyScene_Room>();
        if (room == nullptr || !room->m_pFloorData) continue;
        const RoomManager::RoomsDataPtr kind = RoomManager::GetInst().GetRoomData(room->m_pFloorData->m_iShelterRoomId);
        if (kind && kind->m_iType == LobbyScene_Room::Gate) {
          gate = child;
          break;
        }
      }
    }
    // The box is created and remembered even when no gate was found; only its placing and fall
    // need the gate.
    engine::GameObject& box = m_pLobbyRandomAdBox->Instantiate(gate);
    m_pLobbyRandomAdBoxObj = engine::Ref<engine::GameObject>(&box);
    if (gate != nullptr) {
      box.GetTransform().SetLocalPosition({engine::Random::Range(-2.3f, 2.3f), 4.4f, -10.0f});
      if (auto* look = box.GetComponent<LobbyAdBox>()) look->m_kSkeleton.SetAnimation(0, "fall", true);
      // The box may be destroyed during the fall, so the callbacks hold a checked handle and do
      // nothing once it is gone.
      const engine::Ref<engine::GameObject> held(&box);
      const auto play = [held](const char* name, bool isLoop) {
        engine::GameObject* object = held.Get();
        if (auto* look = object != nullptr ? object->GetComponent<LobbyAdBox>() : nullptr) {
          look->m_kSkeleton.SetAnimation(0, name, isLoop);
        }
      };
      engine::tween::Sequence fall = engine::tween::NewSequence();
      // Falls from 4.4 to -2.2 at an even speed, 6.6 units in 5 seconds, while "fall" loops.
      fall.Append(engine::tween::LocalMoveY(box, -2.2f, 5.0f).SetEase(engine::tween::Ease::Linear));
      fall.AppendCallback([play] { play("drop", false); });
      // Waits for the length of "drop", so "idle" does not cut it off.
      fall.AppendInterval(LobbySkeleton::Duration("drop"));
      fall.AppendCallback([play] { play("idle", true); });
    }
  }
  LobbySceneStepCheck();
}

// Rolls a random event for each production worker who is not ready to level up. Nothing is rolled
// during the tutorial.
void LobbyScene_Controller::RandomEventCheck() {
  if (TutorialManager::Instance().isEnable()) return;
  PlayerManager& player = PlayerManager::GetInst();
  // A call that finds this flag unset only sets it and returns. The flag belongs to the player and
  // not to the lobby controller.
  if (!player.m_isLobbySceneRandomEventCheck) {
    player.m_isLobbySceneRandomEventCheck = true;
    return;
  }
  CharacterManager& characters = CharacterManager::GetInst();
  RoomManager& rooms = RoomManager::GetInst();
  for (LobbyScene_CharacterUnit* unit : m_lCharacterUnitList) {
    if (unit == nullptr) continue;
    // Cleared before any check, so a mark from an earlier roll does not outlive this one.
    unit->m_isRandomEvent = false;
    const CharacterManager::CharacterOwnPtr& own = unit->m_pCharacterOwn;
    if (!own) continue;
    // Works in a production room: its record sits in a work slot of a Create floor.
    bool producing = false;
    for (const auto& floor : *rooms.m_lRoomFloorData) {
      if (!floor) continue;
      const RoomManager::RoomsDataPtr kind = rooms.GetRoomData(floor->m_iShelterRoomId);
      if (!kind || kind->m_iType != LobbyScene_Room::Create) continue;
      for (const auto& [slot, worker] : floor->m_dWorkSlotList) {
        if (worker == own) producing = true;
      }
    }
    if (!producing) continue;
    const auto level = characters.GetCitizenLevelData(characters.GetCitizenLevelByExp(own->GetExp()));
    if (!level || characters.GetNowExp(*own) >= level->m_iNextExp) continue;  // ready to level up
    const auto luck = characters.GetLuckData(own->GetLuck());
    // The lowest roll is 1, so a rate of 0 never wins and a rate of 5 wins on rolls 1 to 5.
    if (luck && luck->m_iRandomEventRate >= engine::Random::Range(1, 101)) {
      unit->m_isRandomEvent = true;
      unit->m_isRandomEventIcon = true;
    }
  }
}
