// The tutorial's life cycle and tools.
//
// Sections: start (saving the player's state, the sandbox), end and restore, the refused
// final request, the delayed step, stage events, missions, locking, pointers, pages.

#include <algorithm>
#include <memory>
#include <utility>

#include "data/GlobalManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogHub.h"
#include "engine/core/Random.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "frame/AutoFade.h"
#include "frame/ResourcesManager.h"
#include "frame/SceneTransManager.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "lobby/Tutorial_PagePanel.h"
#include "model/InventoryManager.h"
#include "model/TutorialTables.h"
#include "net/PlayerManager.h"

namespace {

/// The missions the sandbox holds.
constexpr int kTutorialMissionIds[] = {10000, 721, 722, 723, 724};

/// The names that LockAllUIBtn leaves enabled.
bool IsNeverLocked(const engine::GameObject& object) {
  const std::string& name = object.GetName();
  // The match is on the exact object name, so renaming either object in the UI would make it
  // lockable.
  return name == "MainUIBlackBG" || name == "TutorialSkipBtn";
}

/// Enables or disables the object's button, or without one the hit area of its widget.
void SetTappable(engine::GameObject& object, bool enabled) {
  // A button takes precedence: when there is one, the widget's hit area is left as it is. An
  // object with neither component is unchanged.
  if (auto* button = object.GetComponent<engine::ui::Button>()) {
    button->SetButtonEnabled(enabled);
  } else if (auto* widget = object.GetComponent<engine::ui::Widget>()) {
    widget->SetHitEnabled(enabled);
  }
}

// Goes depth first through the descendants; the object passed in is not changed itself.
void WalkUi(engine::GameObject& parent, bool enable, bool isLock) {
  for (engine::GameObject* child : parent.GetChildren()) {
    if (child == nullptr) continue;
    // The exemption counts only while locking, and only for the object itself: the recursion below
    // still enters it, so its children are locked.
    if (!isLock || !IsNeverLocked(*child)) SetTappable(*child, enable);
    if (child->GetChildCount() > 0) WalkUi(*child, enable, isLock);
  }
}

// Hands over whatever floors and citizens the managers hold at this moment, so callers must
// install the sandbox or restore the player's lists first.
void LoadLobby() {
  const PlayerManager& player = PlayerManager::GetInst();
  SceneTransManager::GetInst().GoToLobbyScene(SceneTransManager::ViewPoint::ePlayerView,
                                              RoomManager::GetInst().m_lRoomFloorData, player.m_lCharacterList,
                                              nullptr, player.m_iGateHP);
}

// Waits until no fade is running. The lists are read after the wait, not when the coroutine
// starts.
engine::Coroutine LoadLobbyAfterFade() {
  co_await engine::Until([] { return !AutoFade::Fading(); });
  LoadLobby();
}

// Keeps a plain pointer to the manager across the wait. DelayNextStep stores the handle so that a
// restart or a skip can stop the step before it fires.
engine::Coroutine DelayedStep(TutorialManager* manager, float delay) {
  co_await engine::Seconds(delay);
  manager->NextStep();
}

/// The pulse the pointers share: to 1.5 times their scale and back, endlessly.
void Pulse(engine::GameObject& pointer) {
  // The scale at the time of the call is the base, so a pointer at 0.8 swings between 0.8 and 1.2,
  // half a second each way.
  const engine::Vector3 scale = pointer.GetTransform().GetLocalScale();
  engine::tween::Scale(pointer, {scale.x * 1.5f, scale.y * 1.5f, scale.z * 1.5f}, 0.5f)
      .SetLoops(-1, engine::tween::LoopType::Yoyo)
      .SetTarget(pointer);
}

}  // namespace


// --- start -------------------------------------------------------------------------------------------

void TutorialManager::StartTutorial() {
  CharacterManager& characters = CharacterManager::GetInst();
  const int gachaId = GlobalManager::GetInst().GetConstValue_Int("REGIST_CITIZEN_GEN_ID");
  // The citizen is created before anything is stopped, saved or replaced, so a failure here leaves
  // the player's state as it was.
  const CharacterManager::CharacterOwnPtr citizen = characters.CreateCitizenFromGacha(gachaId);
  if (!citizen) {
    // Without its citizen the script cannot be played; the player stays in the shelter.
    engine::LogHub::LogWarning("the tutorial's citizen gacha row " + std::to_string(gachaId) + " is missing");
    return;
  }
  // A step still waiting from an earlier run would otherwise call NextStep in the new one.
  StopCoroutine(m_cDelayNextStepCorutine);
  m_cDelayNextStepCorutine = {};
  DeleteCursor();
  m_isEnable = true;
  m_iNowStep = 0;
  m_iNextStep = kFirstStep;
  m_iCondisionValue = 0;
  m_iNowConditionValue = 0;

  PlayerManager& player = PlayerManager::GetInst();
  RoomManager& rooms = RoomManager::GetInst();
  MissionManager& missions = MissionManager::GetInst();
  MapManager& maps = MapManager::GetInst();
  InventoryManager& inventory = InventoryManager::GetInst();
  // A start while the sandbox is still installed keeps the state saved the first time, so
  // the sandbox is never saved as the player's own.
  if (!m_isSaved) {
    // The floor, citizen, map and thema lists are shared pointers, so saving the pointer keeps the
    // player's list alive while the manager is pointed at a sandbox list below. The mission lists
    // and the inventory are held by value and are moved out instead.
    m_lOriginRoomFloorData = rooms.m_lRoomFloorData;
    m_lOriginCharacterData = player.m_lCharacterList;
    m_lOriginWaitCharacterData = player.m_lWaitCharacterList;
    m_lOriginExploreWaitData = player.m_lExploreWaitList;
    m_lOriginMissionData = std::move(player.m_pMissionList);
    m_lOriginMissionProgressData = std::move(missions.m_pMissionProgressList);
    m_lOriginMissionCompleteData = std::move(missions.m_pMissionCompleteList);
    m_lOriginMapData = maps.m_lMapDataList;
    m_lOriginThemaData = maps.m_lThemaDataList;
    m_lOriginInventoryData = std::move(inventory.m_lItemInventory);
    m_iOriginGold = player.GetGold();
    m_iOriginRuby = player.GetFreeRuby();
    m_iOriginPayRuby = player.GetPayRuby();
    m_isSaved = true;
  }

  // The gacha row decides what kind of citizen this is. The fields set here give it full HP and RP
  // and no work, desire, items or rescued citizens, so each run starts from the same condition.
  citizen->m_iId = -1;
  citizen->m_iHp = characters.GetMaxHp(*citizen);
  citizen->m_iRp = characters.GetMaxRp(*citizen);
  citizen->m_iProductItemRecipeId = 0;
  citizen->m_isSlotStart = false;
  citizen->m_iExploreWaitType = 0;
  citizen->m_iSlotStartTime = 0;
  citizen->m_iDesireId = 0;
  citizen->m_iDesireCnt = 0;
  citizen->m_iLastQuestId = 0;
  citizen->m_iNamedId = 0;
  citizen->m_lHaveItem.clear();
  citizen->m_lRescueCharacter.clear();
  // Count and value: a list with one element, the tutorial citizen.
  player.m_lCharacterList = std::make_shared<CharacterManager::CharacterOwnList>(1, citizen);
  player.m_lWaitCharacterList = std::make_shared<CharacterManager::CharacterOwnList>();
  player.m_lExploreWaitList = std::make_shared<CharacterManager::CharacterOwnList>();

  TutorialTables& copies = TutorialTables::GetInst();
  player.m_pMissionList = {};
  for (const auto& mission : *copies.m_lTutoMissionData) {
    if (!mission || std::find(std::begin(kTutorialMissionIds), std::end(kTutorialMissionIds), mission->m_iId) ==
                        std::end(kTutorialMissionIds)) {
      continue;
    }
    // The table rows are used directly, not copied, so progress from an earlier run is still in
    // them and has to be cleared.
    mission->m_iProgress = 0;
    player.m_pMissionList.push_back(mission);
  }
  missions.m_pMissionProgressList = {};
  missions.m_pMissionCompleteList = {};

  for (const auto& floor : *copies.m_lTutoRoomFloorData) {
    // These floors are shared with the table as well and are reset on each start, before the list
    // is installed.
    floor->m_dWorkSlotList.clear();
    floor->m_iLevel = 1;
    // Floors 1 and 2 start open; floor 3, for example, starts locked.
    floor->m_isLock = floor->m_iNowFloor != 1 && floor->m_iNowFloor != 2;
  }
  rooms.m_lRoomFloorData = copies.m_lTutoRoomFloorData;
  for (const auto& map : *copies.m_lTutoMapData) {
    map->m_isClear = false;
    // Only the default maps start open, and clears from an earlier run are forgotten.
    map->m_isLock = !map->m_isDefault;
  }
  maps.m_lMapDataList = copies.m_lTutoMapData;
  for (const auto& thema : *copies.m_lTutoThemaData) {
    // Clears the exploration state that an earlier run may have left in the shared rows.
    thema->m_iAECharacterSrl = 0;
    thema->m_iAECharacterState = 0;
    thema->m_iAERefreshTs = 0;
    thema->m_iAERetrunCompleteTs = 0;
    thema->m_iAEStartTs = 0;
    thema->m_iAETotalExploreTs = 0;
  }
  maps.m_lThemaDataList = copies.m_lTutoThemaData;

  // The balances can be zeroed now because the block above has saved them.
  player.SetGold(0);
  player.SetRuby(0);
  inventory.m_lItemInventory = {};
  // Comes last, since loading the lobby reads the lists installed above.
  GoToLobby();
}

// During a fade the load is put off until it ends; otherwise the lobby loads at once.
void TutorialManager::GoToLobby() {
  if (AutoFade::Fading()) {
    StartCoroutine(LoadLobbyAfterFade());
  } else {
    LoadLobby();
  }
}

// --- end and restore -------------------------------------------------------------------------------------

void TutorialManager::RestoreSaved() {
  // Must run only while m_isSaved is true, which SkipTutorial checks: without a save it would
  // replace the player's lists with empty ones.
  PlayerManager& player = PlayerManager::GetInst();
  RoomManager& rooms = RoomManager::GetInst();
  MissionManager& missions = MissionManager::GetInst();
  MapManager& maps = MapManager::GetInst();
  rooms.m_lRoomFloorData = std::move(m_lOriginRoomFloorData);
  player.m_lCharacterList = std::move(m_lOriginCharacterData);
  player.m_lWaitCharacterList = std::move(m_lOriginWaitCharacterData);
  player.m_lExploreWaitList = std::move(m_lOriginExploreWaitData);
  player.m_pMissionList = std::move(m_lOriginMissionData);
  missions.m_pMissionProgressList = std::move(m_lOriginMissionProgressData);
  missions.m_pMissionCompleteList = std::move(m_lOriginMissionCompleteData);
  maps.m_lMapDataList = std::move(m_lOriginMapData);
  maps.m_lThemaDataList = std::move(m_lOriginThemaData);
  InventoryManager::GetInst().m_lItemInventory = std::move(m_lOriginInventoryData);
  player.SetGold(m_iOriginGold);
  player.SetRuby(m_iOriginRuby);
  player.SetPayRuby(m_iOriginPayRuby);
  // A list the profile held as null before never comes back as null.
  if (!rooms.m_lRoomFloorData) rooms.m_lRoomFloorData = std::make_shared<RoomManager::RoomFloorDataList>();
  // Loops over the addresses of the three members, so a replacement list lands in PlayerManager
  // itself.
  for (CharacterManager::CharacterOwnListPtr* list :
       {&player.m_lCharacterList, &player.m_lWaitCharacterList, &player.m_lExploreWaitList}) {
    if (!*list) *list = std::make_shared<CharacterManager::CharacterOwnList>();
  }
  if (!maps.m_lMapDataList) maps.m_lMapDataList = std::make_shared<MapManager::MapDataList>();
  if (!maps.m_lThemaDataList) maps.m_lThemaDataList = std::make_shared<MapManager::ThemaDataList>();
  // Moving from a container leaves its content unspecified, so these four are emptied explicitly.
  // The shared pointers moved above are already null.
  m_lOriginMissionData = {};
  m_lOriginMissionProgressData = {};
  m_lOriginMissionCompleteData = {};
  m_lOriginInventoryData = {};
  // Lets the next StartTutorial save the player's state afresh.
  m_isSaved = false;
}

// Ends the tutorial at whatever step it is on. The step, the cursors and the pending request are
// cleared in any case, but restoring and reloading the lobby happen only when a state was saved.
void TutorialManager::SkipTutorial() {
  m_isEnable = false;
  StopCoroutine(m_cDelayNextStepCorutine);
  m_cDelayNextStepCorutine = {};
  DeleteCursor();
  m_iPendingProcType = 0;
  if (!m_isSaved) return;
  RestoreSaved();
  GoToLobby();
}

// --- the refused final request ----------------------------------------------------------------------------

void TutorialManager::ClearTutorialFailed() {
  // A second refusal is ignored, because the first one has already switched the tutorial off.
  if (!m_isEnable) return;
  // Step 4600 reports the tutorial finished; any other step sent the skip.
  const int procType = m_iNowStep == 4600 ? 2 : 1;
  SkipTutorial();
  // Set after SkipTutorial, which resets this field to 0; in the reverse order there would be
  // nothing to resend.
  m_iPendingProcType = procType;
}

bool TutorialManager::ResendPendingClear(LobbyScene_WebRequest* request) {
  // Nothing is sent while a tutorial is running, or when no refused request is pending.
  if (m_iPendingProcType == 0 || m_isEnable || request == nullptr) return false;
  // Type 1, the skip, passes true and type 2, the finish, passes false. The pending type stays set
  // here.
  request->ClearTutorial(m_iPendingProcType == 1, true);
  return true;
}

// --- the delayed step -------------------------------------------------------------------------------------

void TutorialManager::DelayNextStep() {
  // Calling again within the delay restarts it, so two quick calls give one step, timed from the
  // second.
  StopCoroutine(m_cDelayNextStepCorutine);
  m_cDelayNextStepCorutine = StartCoroutine(DelayedStep(this, kDelaySeconds));
}

// --- stage events -----------------------------------------------------------------------------------------

void TutorialManager::IncreaseNowStep(int step) {
  // An event counts only for the step being played; a late one from an earlier step is dropped.
  if (step == m_iNowStep) ++m_iNowConditionValue;
}

// --- missions ---------------------------------------------------------------------------------------------

std::shared_ptr<MissionManager::MissionData> TutorialManager::GetMissionData(int id) {
  for (const auto& mission : *TutorialTables::GetInst().m_lTutoMissionData) {
    // Returns the table's own row, so a change made through it also shows in the player's mission
    // list. An unknown id gives null.
    if (mission && mission->m_iId == id) return mission;
  }
  return nullptr;
}

// The closed mission's id has no influence: the replacement is drawn from the same candidates as
// any other pick.
std::shared_ptr<MissionManager::MissionData> TutorialManager::PickNextMission(int /*closeId*/) {
  return PickRandomMission();
}

std::shared_ptr<MissionManager::MissionData> TutorialManager::PickRandomMission() const {
  const MissionManager& missions = MissionManager::GetInst();
  const MissionManager::MissionDataList& held = PlayerManager::GetInst().m_pMissionList;
  MissionManager::MissionDataList candidates;
  for (const auto& condition : missions.m_pOpenCondiList) {
    if (!condition ||
        !missions.CheckOpenTypeCondition(condition->m_eOpenType, condition->m_iOpenRef1, condition->m_iOpenRef2)) {
      continue;
    }
    for (const std::int32_t id : condition->m_aMissionIds) {
      // The cast is needed because GetMissionData is not const, though it only searches the table
      // and changes nothing in the manager.
      const auto mission = const_cast<TutorialManager*>(this)->GetMissionData(id);
      // Comparing pointers works because StartTutorial put these same rows in the player's list.
      // An id listed under two open conditions is added twice and is twice as likely to be drawn.
      if (mission && std::find(held.begin(), held.end(), mission) == held.end()) candidates.push_back(mission);
    }
  }
  // Nothing on offer: no replacement.
  if (candidates.empty()) return nullptr;
  return candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

// --- locking ----------------------------------------------------------------------------------------------

void TutorialManager::LockAllUIBtn() {
  if (engine::GameObject* root = engine::GameObject::Find("UI Root")) WalkUi(*root, false, true);
}

// Locking records no earlier state, so this enables the buttons and hit areas it reaches whatever
// they were before, the two exempt objects included.
void TutorialManager::UnlockAllUIBtn() {
  if (engine::GameObject* root = engine::GameObject::Find("UI Root")) WalkUi(*root, true, false);
}

// --- pointers ---------------------------------------------------------------------------------------------

void TutorialManager::UnlockUIBtn(engine::GameObject* target, float yCursorPos, float xCursorPos) {
  if (target == nullptr) return;
  // Done before the cursor is looked up, so the target can be tapped even when the cursor resource
  // is missing.
  SetTappable(*target, true);
  const Resource cursor = ResourcesManager::GetInst().GetUIResources("NguiTutorialCursor");
  if (!cursor) return;
  engine::GameObject& pointer = cursor->Instantiate(engine::GameObject::Find("UI Root"));
  pointer.SetParent(target);
  // The offset is relative to the target, so it is set after the pointer has been moved under it.
  pointer.GetTransform().SetLocalPosition({xCursorPos, yCursorPos, 0.0f});
  if (auto* sprite = pointer.GetComponent<engine::ui::Widget>()) sprite->SetDepth(100);
  Pulse(pointer);
  m_pCursorObjList.emplace_back(&pointer);
}

// Creates the pointer directly under the target and, unlike UnlockUIBtn, leaves the target's
// tappable state alone.
void TutorialManager::SpriteCursor(engine::GameObject* target, engine::Vector3 pos) {
  if (target == nullptr) return;
  const Resource cursor = ResourcesManager::GetInst().GetUIResources("SpriteTutorialCursor");
  if (!cursor) return;
  engine::GameObject& pointer = cursor->Instantiate(target);
  pointer.GetTransform().SetLocalPosition(pos);
  Pulse(pointer);
  m_pCursorObjList.emplace_back(&pointer);
}

void TutorialManager::DeleteCursor() {
  for (const engine::Ref<engine::GameObject>& pointer : m_pCursorObjList) {
    // A pointer may already be gone, for instance together with its target; its reference then
    // gives null and is skipped.
    if (engine::GameObject* object = pointer.Get()) engine::DestroyImmediate(*object);
  }
  m_pCursorObjList.clear();
}

// --- pages ------------------------------------------------------------------------------------------------

void TutorialManager::OpenTutorialPagePanel(const std::string& id) {
  engine::GameObject* panel = engine::GameObject::FindIncludingInactive("UI Root/TutorialPanel");
  const Resource pages = ResourcesManager::GetInst().GetUIResources("TutorialBack_" + id);
  // When the panel or the page resource is missing nothing opens, and the old page sets stay where
  // they are.
  if (panel == nullptr || !pages) return;
  // Page sets done with (hidden past their last page) go now.
  const std::vector<engine::GameObject*> children = panel->GetChildren();
  // Walks a copy of the child list, because destroying a child changes the panel's own list during
  // the loop.
  for (engine::GameObject* child : children) {
    // A page set still showing is kept, and so is any child that is not a page set.
    if (child != nullptr && !child->IsActiveSelf() && child->GetComponent<Tutorial_PagePanel>() != nullptr) {
      engine::DestroyImmediate(*child);
    }
  }
  engine::GameObject& copy = pages->Instantiate(panel);
  copy.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  if (auto* set = copy.GetComponent<Tutorial_PagePanel>()) set->OpenPanel();
}
