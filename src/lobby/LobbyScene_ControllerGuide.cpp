// The first-steps guide's pointers and the pulse highlight of the lobby controller, and
// the guide's own check for step 3 (a hurt citizen and a living room with a free slot).
//
// Pointers are children of their targets. A record holds its target by checked handle:
// a target destroyed behind the guide (a closed panel row, a removed alarm) drops its
// record at the next call, so a new target at the same place gets its pointer.

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Widget.h"
#include "frame/ResourcesManager.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_CharacterUnit.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"
#include "model/CharacterManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"
#include "platform/Settings.h"

namespace {

/// Records whose target is gone are dropped.
template <class Record>
void DropStale(std::vector<Record>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const Record& r) { return r.m_pTrans.Get() == nullptr; }),
             list.end());
}

}  // namespace

// A step is active when the saved step number equals it, its own flag is still 0 and the tutorial
// is not running. Steps count from 1, so step 3 reads kFlags[2], "HpCure".
bool LobbyScene_Controller::IsGuideStepActive(int step) {
  platform::Settings& settings = platform::Settings::Get();
  static constexpr const char* kFlags[] = {"ExploreStart", "ExploreReturn", "HpCure", "MutationGet", "CreateGold"};
  // Must come before kFlags is indexed, since step - 1 is used without another check.
  if (step < 1 || step > 5) return false;
  // With no saved "GuideStep" the guide counts as being at step 1.
  return settings.GetInt("GuideStep", 1) == step && settings.GetInt(kFlags[step - 1], 0) == 0 &&
         !TutorialManager::Instance().isEnable();
}

// Gives the target a pulsing pointer, at most one per target: a repeat call finds the record and
// returns. Callers such as CitizenHpCheck can therefore call it again without tracking what is
// already marked.
void LobbyScene_Controller::GuideFocusOn(engine::GameObject* target, bool isUi) {
  if (target == nullptr) return;
  DropStale(m_lGuideTransList);
  for (const GuideFocus& focus : m_lGuideTransList) {
    if (focus.m_pTrans.Get() == target) return;
  }
  Resource cursor = ResourcesManager::GetInst().GetUIResources(isUi ? "NguiTutorialCursor" : "SpriteTutorialCursor");
  if (!cursor) return;
  engine::GameObject& pointer = cursor->Instantiate(target);
  if (isUi) {
    auto* mark = pointer.GetComponent<engine::ui::Widget>();
    const auto* below = target->GetComponent<engine::ui::Widget>();
    // One above the target's own widget so the pointer is drawn over it; a target without a widget
    // counts as 0, which gives depth 1.
    if (mark != nullptr) mark->SetDepth((below != nullptr ? below->GetDepth() : 0) + 1);
    pointer.GetTransform().SetLocalPosition({0.0f, 60.0f, 0.0f});
  } else {
    pointer.GetTransform().SetLocalPosition({0.0f, 0.0f, -7.0f});
  }
  // The pulse is relative to the scale the pointer came with, so each kind of cursor keeps its
  // proportions. It grows to 1.5 times in half a second, shrinks back and repeats without end.
  const engine::Vector3 scale = pointer.GetTransform().GetLocalScale();
  engine::tween::Scale(pointer, {scale.x * 1.5f, scale.y * 1.5f, scale.z * 1.5f}, 0.5f)
      .SetLoops(-1, engine::tween::LoopType::Yoyo);
  GuideFocus focus;
  focus.m_pTrans = engine::Ref<engine::GameObject>(target);
  focus.m_pCursorObj = engine::Ref<engine::GameObject>(&pointer);
  m_lGuideTransList.push_back(focus);
}

// Stale records are dropped even when target is null, so a null call still tidies the list.
void LobbyScene_Controller::GuideFocusOff(engine::GameObject* target) {
  DropStale(m_lGuideTransList);
  if (target == nullptr) return;
  const auto found = std::find_if(m_lGuideTransList.begin(), m_lGuideTransList.end(),
                                  [target](const GuideFocus& f) { return f.m_pTrans.Get() == target; });
  if (found == m_lGuideTransList.end()) return;
  // The pointer has its own handle, as it may be gone while its target lives; the record is
  // removed either way.
  if (engine::GameObject* pointer = found->m_pCursorObj.Get()) engine::DestroyImmediate(*pointer);
  m_lGuideTransList.erase(found);
}

// Pulses the target itself and adds no pointer. The resting scale is not remembered, so the caller
// has to pass it to TransFormFocusOff.
void LobbyScene_Controller::TransFormFocusOn(engine::GameObject* target, float endValue) {
  if (target == nullptr) return;
  DropStale(m_lFocusTransList);
  for (const FocusObj& focus : m_lFocusTransList) {
    if (focus.m_pTrans.Get() == target) return;
  }
  FocusObj focus;
  focus.m_pSeq = engine::tween::NewSequence();
  focus.m_pSeq.Append(engine::tween::Scale(*target, endValue, 0.5f)).SetLoops(-1, engine::tween::LoopType::Yoyo);
  focus.m_pTrans = engine::Ref<engine::GameObject>(target);
  m_lFocusTransList.push_back(focus);
}

void LobbyScene_Controller::TransFormFocusOff(engine::GameObject* target, float value) {
  DropStale(m_lFocusTransList);
  if (target == nullptr) return;
  const auto found = std::find_if(m_lFocusTransList.begin(), m_lFocusTransList.end(),
                                  [target](const FocusObj& f) { return f.m_pTrans.Get() == target; });
  if (found == m_lFocusTransList.end()) return;
  // The endless pulse has to stop before the scale is set, or it would overwrite the value on its
  // next update.
  found->m_pSeq.Kill();
  target->GetTransform().SetLocalScale({value, value, value});
  m_lFocusTransList.erase(found);
}

// Marks a living room during guide step 3 when a citizen of grade 2 has lost health. Units are
// searched first, and the rooms are looked at only if one is hurt.
void LobbyScene_Controller::CitizenHpCheck() {
  if (!IsGuideStepActive(3) || m_pRooms == nullptr) return;
  CharacterManager& characters = CharacterManager::GetInst();
  const auto& waiting = *PlayerManager::GetInst().m_lExploreWaitList;
  bool hurt = false;
  for (const LobbyScene_CharacterUnit* unit : m_lCharacterUnitList) {
    // The conditional yields a temporary pointer, which the const reference keeps alive for the
    // whole loop body.
    const CharacterManager::CharacterOwnPtr& own = unit != nullptr ? unit->m_pCharacterOwn : nullptr;
    if (!own || own->m_pData->m_iGrade != 2) continue;
    // Citizens in the explore wait list do not count as hurt here.
    if (std::find(waiting.begin(), waiting.end(), own) != waiting.end()) continue;
    if (characters.GetNowHp(*own) < characters.GetMaxHp(*own)) {
      hurt = true;
      break;
    }
  }
  if (!hurt) return;
  for (engine::GameObject* child : m_pRooms->GetChildren()) {
    auto* room = child->GetComponent<LobbyScene_Room>();
    if (room == nullptr || !room->m_pFloorData) continue;
    const RoomManager::RoomFloorData& floor = *room->m_pFloorData;
    const RoomManager::RoomsDataPtr kind = RoomManager::GetInst().GetRoomData(floor.m_iShelterRoomId);
    if (!kind || kind->m_iType != LobbyScene_Room::Live) continue;
    const auto level = RoomManager::GetInst().GetRoomLevelDataByLevel(floor.m_iShelterRoomId, floor.m_iLevel);
    // Missing level data counts as 0 slots, so no pointer is set. With 2 slots, 1 worker leads to
    // a pointer and 2 workers do not.
    const std::size_t slots = level ? level->m_aSlot.size() : 0;
    if (floor.m_dWorkSlotList.size() < slots) GuideFocusOn(child, false);
    // The first living room among the children decides alone: when it is full, no later one is
    // tried.
    return;
  }
}
