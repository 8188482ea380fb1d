// The tutorial's script: one entry per step. Each entry either waits for the player (the
// caller that sees the asked action calls NextStep), starts the delayed step, runs the next
// step at once, or answers a server action on the device and hands over to its completion.
//
// Sections: where the script points (paths of this client's scene trees), lookups, the steps.

#include <string>

#include "engine/core/GameObject.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Alarm.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"

namespace {

// --- where the script points --------------------------------------------------------------------------

constexpr const char* kTutorialPanel = "UI Root/TutorialPanel";
// The last two names must match those Tutorial_PagePanel::BuildTutorialPanel gives its nodes,
// "TutorialPanel" and "TutorialSkipBtn"; if they differ, the lookup finds nothing and Show quietly
// does nothing.
constexpr const char* kSkipBtn = "UI Root/TutorialPanel/TutorialSkipBtn";
constexpr const char* kMenuPopupBtn = "UI Root/BasicPanel/BelowMenus/MenuPopupBtn";
constexpr const char* kMapSelectBtn = "UI Root/BasicPanel/BelowMenus/MenuGrid/MapSelectBtn";
constexpr const char* kMapStartBtn = "UI Root/MapSelectPanel/Start/StartBtn";
constexpr const char* kExploreReadyBtn = "UI Root/MapSelectPanel/ExploreTypeSelectPanel/ExploreReadyBtn";
constexpr const char* kCitizenGrid = "UI Root/CitizenListPanel/List/Grid";
constexpr const char* kExploreStartBtn = "UI Root/CitizenInfoPanel/ExploreBack/StartBtn";
constexpr const char* kStageMissionList = "UI Root/MissionList";
constexpr const char* kResultOkBtn = "UI Root/ResultPanel/OkBtn";
constexpr const char* kAlarmGrid = "UI Root/BasicPanel/AlarmGrid";
constexpr const char* kExploreReturnBtn = "UI Root/ExploreReturnPanel/ReturnBtn";
constexpr const char* kMissionGrid = "UI Root/MissionPanel/MissionGrid";
// Two grids with similar paths: this one is in the mutation list panel (steps 2700 and 3700), the
// next in the room panel (steps 3500, 3800 and 4000).
constexpr const char* kMutationGrid = "UI Root/MutationListPanel/Scroll View Back/Scroll View/Grid";
constexpr const char* kRoomMutationGrid = "UI Root/RoomPanel/Mutation Scroll View Back/Scroll View/Grid";
constexpr const char* kPopupOkBtn = "UI Root/FeedbackPanel/OkBack/OkBtn";
constexpr const char* kMutationListCloseBtn = "UI Root/MutationListPanel/CloseBtn";
constexpr const char* kUnlockFloorOpenBtn = "UI Root/UnLockRoomPanel/RoomInfo/OpenBtn";
constexpr const char* kMoveInBtn = "UI Root/CitizenInfoPanel/CureCompleteBack/OkBtn";

/// Pointer offsets: above a button, on a list row, on a button inside a row.
constexpr float kAboveY = 60.0f;
constexpr float kRowX = 300.0f;
constexpr float kRowY = -85.0f;
constexpr float kInRowY = 40.0f;

// --- lookups -------------------------------------------------------------------------------------------

engine::GameObject* At(const char* path) { return engine::GameObject::FindIncludingInactive(path); }

/// The first row of a grid: "Row0" where the grid names its rows, else its first shown child.
engine::GameObject* FirstRow(const char* gridPath) {
  engine::GameObject* grid = At(gridPath);
  if (grid == nullptr) return nullptr;
  // "Row0" is returned as found, without the active test that the fallback below applies to the
  // other children.
  if (engine::GameObject* row = grid->FindChild("Row0")) return row;
  for (engine::GameObject* child : grid->GetChildren()) {
    if (child != nullptr && child->IsActiveSelf()) return child;
  }
  return nullptr;
}

// Resolves `childPath` relative to the first row, for example "WaitState/InRoomBtn"; null when the
// grid, its row or the child is not found.
engine::GameObject* FirstRowChild(const char* gridPath, const char* childPath) {
  engine::GameObject* row = FirstRow(gridPath);
  return row != nullptr ? row->FindChild(childPath) : nullptr;
}

/// The first alarm icon of kind `id`, or null.
engine::GameObject* Alarm(int id) {
  engine::GameObject* grid = At(kAlarmGrid);
  if (grid == nullptr) return nullptr;
  for (engine::GameObject* child : grid->GetChildren()) {
    // Children without the alarm component are passed over, so the grid may hold other objects
    // too.
    const auto* alarm = child != nullptr ? child->GetComponent<LobbyScene_AlarmContent>() : nullptr;
    if (alarm != nullptr && alarm->m_iId == id) return child;
  }
  return nullptr;
}

/// The row of the mission panel showing mission `id`, or null: the panel fills its rows in
/// the order of the player's mission list.
engine::GameObject* MissionRow(int id) {
  engine::GameObject* grid = At(kMissionGrid);
  if (grid == nullptr) return nullptr;
  const MissionManager::MissionDataList& missions = PlayerManager::GetInst().m_pMissionList;
  for (std::size_t i = 0; i < missions.size(); ++i) {
    // A null entry is skipped but still counts as a position: with null at index 0 and mission
    // 10000 at index 1, the answer is grid child 1.
    if (!missions[i] || missions[i]->m_iId != id) continue;
    // The mission list can be longer than the rows the grid holds, so the index is checked before
    // it is used; a mission without a row gives null.
    return i < grid->GetChildCount() ? &grid->GetChild(i) : nullptr;
  }
  return nullptr;
}

/// The first room view of the shelter whose room is a cure room, or null.
engine::GameObject* CureRoom(const LobbyScene_Controller* lobby) {
  if (lobby == nullptr || lobby->m_pRooms == nullptr) return nullptr;
  const RoomManager& rooms = RoomManager::GetInst();
  for (engine::GameObject* child : lobby->m_pRooms->GetChildren()) {
    const auto* room = child != nullptr ? child->GetComponent<LobbyScene_Room>() : nullptr;
    // The room's type is reached only through its floor data, so a view without any cannot be
    // matched.
    if (room == nullptr || !room->m_pFloorData) continue;
    const RoomManager::RoomsDataPtr row = rooms.GetRoomData(room->m_pFloorData->m_iShelterRoomId);
    if (row && row->m_iType == 3) return child;
  }
  return nullptr;
}

// At also finds inactive objects, which is what lets this bring a hidden one back; a path that
// leads nowhere is ignored.
void Show(const char* path, bool shown) {
  if (engine::GameObject* object = At(path)) object->SetActive(shown);
}

}  // namespace

// Makes the pending step current and runs it. m_iNextStep is not cleared, so a step must set a new
// value before anything in it leads back here, or the same step runs again.
void TutorialManager::NextStep() {
  m_iNowStep = m_iNextStep;
  // The panel is built inactive, so it is switched on at each advance; this happens before the
  // step runs, which lets step 4600 hide it for good.
  if (engine::GameObject* panel = At(kTutorialPanel)) panel->SetActive(true);
  RunStep(m_iNowStep);
}

// Runs the entry of one step. A typical entry removes the old pointer, locks all buttons, then
// unlocks the single one the player should press; locking has to come first, or it would take in
// that button as well.
void TutorialManager::RunStep(int step) {
  // May be null, as the stage steps need no lobby; the steps that use it (3100, 3400 and 4600) go
  // through null checks.
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  // Takes x before y as the steps write them, but UnlockUIBtn is handed y first: a list row's
  // (300, -85) goes on as (-85, 300).
  const auto unlock = [this](engine::GameObject* target, float x, float y) { UnlockUIBtn(target, y, x); };
  // Stores the following step before the page set opens, because the set itself calls NextStep
  // once the player pages past its end. With page(200, "1"), the tap after the last page hides the
  // set and runs step 200.
  const auto page = [this](int next, const char* id) {
    m_iNextStep = next;
    OpenTutorialPagePanel(id);
  };
  switch (step) {
    // --- the lobby, up to the expedition ---
    case 100:
      // The skip button stays hidden through this step and page set "1"; step 200 shows it.
      Show(kSkipBtn, false);
      LockAllUIBtn();
      m_iNextStep = 150;
      DelayNextStep();
      break;
    case 150: page(200, "1"); break;
    case 200:
      Show(kSkipBtn, true);
      LockAllUIBtn();
      unlock(At(kMenuPopupBtn), 0.0f, kAboveY);
      m_iNextStep = 300;
      break;
    case 300:
      DeleteCursor();
      LockAllUIBtn();
      unlock(At(kMapSelectBtn), 0.0f, kAboveY);
      m_iNextStep = 400;
      break;
    case 400:
      DeleteCursor();
      page(500, "2");
      break;
    case 500:
      // No DeleteCursor is needed here, since step 400 removed the pointer before opening its
      // pages. Other button steps that follow a page set rely on the same order.
      LockAllUIBtn();
      unlock(At(kMapStartBtn), 0.0f, kAboveY);
      m_iNextStep = 550;
      break;
    case 550:
      MapManager::GetInst().SetNowSelectMap(100);
      // Step 550 waits for nothing: it selects map 100 and runs 575 within the same call. Without
      // this assignment NextStep would enter 550 again without end.
      m_iNextStep = 575;
      NextStep();
      break;
    case 575:
      // No lock first: the start button of step 500 stays usable too.
      DeleteCursor();
      unlock(At(kExploreReadyBtn), 0.0f, kAboveY);
      m_iNextStep = 600;
      break;
    case 600:
      DeleteCursor();
      page(700, "3");
      break;
    case 700:
      LockAllUIBtn();
      unlock(FirstRow(kCitizenGrid), kRowX, kRowY);
      m_iNextStep = 800;
      break;
    case 800:
      DeleteCursor();
      page(900, "4");
      break;
    case 900:
      LockAllUIBtn();
      unlock(At(kExploreStartBtn), 0.0f, kAboveY);
      m_iNextStep = 950;
      break;
    case 950:
      // Set before the reply is fed, because the api's complete handler runs inside
      // FakeExploreStart. Unlike step 2150, this one does not call NextStep itself; it leaves the
      // advance to what follows the reply.
      m_iNextStep = 1000;
      FakeExploreStart();
      break;

    // --- the stage ---
    case 1000:
      LockAllUIBtn();
      Show(kStageMissionList, false);
      m_iNextStep = 1050;
      DelayNextStep();
      break;
    case 1050:
      DeleteCursor();
      page(1200, "5");
      break;
    case 1200:
      DeleteCursor();
      // The player has the stage's buttons free from here until step 1275 or 1700 locks them
      // again.
      UnlockAllUIBtn();
      // The condition starts at 0 with a target of 3, and both are set before the stage hook and
      // step 1225 run.
      m_iCondisionValue = 3;
      m_iNowConditionValue = 0;
      // The stage may not have set this hook, so it is tested first; the script goes on either
      // way.
      if (Stage().putCursors) Stage().putCursors();
      m_iNextStep = 1225;
      NextStep();
      break;
    // A resting point: it only names 1600 as the step to follow, and the script stays here until
    // NextStep is called from outside this switch.
    case 1225: m_iNextStep = 1600; break;
    // No other entry leads to 1250, so it is entered from outside the script's own chain.
    case 1250: page(1275, "dead"); break;
    case 1275:
      LockAllUIBtn();
      unlock(At(kResultOkBtn), 0.0f, kAboveY);
      // Returns to the resting point rather than to 1200: NextStep runs 1225 at once, which leaves
      // 1600 pending while the result button is unlocked.
      m_iNextStep = 1225;
      NextStep();
      break;
    case 1600:
      DeleteCursor();
      page(1700, "6");
      break;
    case 1700:
      LockAllUIBtn();
      unlock(At(kResultOkBtn), 0.0f, kAboveY);
      m_iNextStep = 1750;
      break;
    case 1750:
      // Stored before the exit hook, so that the next call of NextStep, whenever it comes, resumes
      // at 1800.
      m_iNextStep = 1800;
      if (Stage().exploreExit) Stage().exploreExit();
      break;

    // --- back in the lobby: the return report ---
    case 1800:
      LockAllUIBtn();
      m_iNextStep = 1850;
      DelayNextStep();
      break;
    case 1850:
      DeleteCursor();
      page(1900, "7");
      break;
    case 1900:
      LockAllUIBtn();
      unlock(Alarm(4), 0.0f, kAboveY);
      m_iNextStep = 1950;
      break;
    case 1950:
      DeleteCursor();
      page(2000, "8");
      break;
    case 2000:
      LockAllUIBtn();
      unlock(FirstRow(kCitizenGrid), kRowX, kRowY);
      m_iNextStep = 2100;
      break;
    case 2100:
      DeleteCursor();
      LockAllUIBtn();
      unlock(At(kExploreReturnBtn), 0.0f, kAboveY);
      m_iNextStep = 2150;
      break;
    case 2150:
      m_iNextStep = 2200;
      // The reply is parsed and completed inside this call, so step 2200 opens its pages on data
      // that is already updated.
      FakeReportExplore();
      NextStep();
      break;
    case 2200:
      DeleteCursor();
      page(2300, "9");
      break;

    // --- a mission ---
    case 2300:
      LockAllUIBtn();
      unlock(Alarm(3), 0.0f, kAboveY);
      m_iNextStep = 2400;
      break;
    case 2400: {
      DeleteCursor();
      LockAllUIBtn();
      // The local variable needs the braces around this case, since a jump to a later label may
      // not cross its initialisation. Without a row, null is passed on as the button.
      engine::GameObject* row = MissionRow(10000);
      unlock(row != nullptr ? row->FindChild("CompleteBtn") : nullptr, 0.0f, kAboveY);
      m_iNextStep = 2500;
      break;
    }
    case 2500:
      DeleteCursor();
      page(2600, "10");
      break;

    // --- the mutant: rescue, cure, move-in ---
    case 2600:
      LockAllUIBtn();
      unlock(Alarm(5), 0.0f, kAboveY);
      m_iNextStep = 2650;
      break;
    case 2650:
      DeleteCursor();
      page(2700, "11");
      break;
    case 2700:
      LockAllUIBtn();
      unlock(FirstRowChild(kMutationGrid, "WaitState/InRoomBtn"), 0.0f, kInRowY);
      m_iNextStep = 2800;
      break;
    case 2800:
      DeleteCursor();
      page(2900, "12");
      break;
    case 2900:
      LockAllUIBtn();
      unlock(At(kPopupOkBtn), 0.0f, kAboveY);
      m_iNextStep = 3000;
      break;
    case 3000:
      DeleteCursor();
      LockAllUIBtn();
      unlock(At(kMutationListCloseBtn), 0.0f, kAboveY);
      m_iNextStep = 3100;
      break;
    case 3100:
      DeleteCursor();
      LockAllUIBtn();
      // The target is a room view in the shelter, not a button, so it gets a sprite pointer with a
      // three-part offset, and this step unlocks no button.
      SpriteCursor(CureRoom(lobby), {0.0f, 0.65f, -7.0f});
      m_iNextStep = 3200;
      break;
    case 3200:
      DeleteCursor();
      LockAllUIBtn();
      unlock(At(kUnlockFloorOpenBtn), 0.0f, kAboveY);
      m_iNextStep = 3300;
      break;
    case 3300:
      DeleteCursor();
      page(3400, "13");
      break;
    case 3400:
      LockAllUIBtn();
      SpriteCursor(CureRoom(lobby), {0.0f, 0.65f, -7.0f});
      m_iNextStep = 3500;
      break;
    case 3500:
      DeleteCursor();
      LockAllUIBtn();
      unlock(FirstRow(kRoomMutationGrid), kRowX, kRowY);
      m_iNextStep = 3600;
      break;
    case 3600:
      DeleteCursor();
      page(3700, "14");
      break;
    case 3700:
      LockAllUIBtn();
      unlock(FirstRow(kMutationGrid), kRowX, kRowY);
      m_iNextStep = 3725;
      break;
    case 3725:
      m_iNextStep = 3750;
      // Needs a selected room with floor data and a selected slot; without them no reply is fed,
      // yet the script still moves on to 3750.
      FakeFloorEntry();
      NextStep();
      break;
    case 3750:
      DeleteCursor();
      page(3800, "15");
      break;
    case 3800:
      DeleteCursor();
      LockAllUIBtn();
      unlock(FirstRowChild(kRoomMutationGrid, "SlotState/RubyCureBtn"), 0.0f, kInRowY);
      m_iNextStep = 3850;
      break;
    case 3850:
      m_iNextStep = 3900;
      // The reply carries the selected mutant's cure count plus one, so a count of 0 comes back as
      // 1, along with a new task start time.
      FakeProcCure();
      NextStep();
      break;
    case 3900:
      DeleteCursor();
      page(4000, "16");
      break;
    case 4000:
      LockAllUIBtn();
      unlock(FirstRowChild(kRoomMutationGrid, "SlotState/CitizenChangeBtn"), 0.0f, kInRowY);
      m_iNextStep = 4050;
      break;
    case 4050:
      m_iNextStep = 4100;
      // Builds the cured citizen from rows drawn by the mutant's start pollution level. Upper ends
      // are excluded, so a potential range of 3 to 7 gives 3 to 6; without a generation row, the
      // reply holds just grade, hp and rp.
      FakeCureOkAndExit();
      NextStep();
      break;
    case 4100:
      DeleteCursor();
      page(4200, "17");
      break;
    case 4200:
      LockAllUIBtn();
      unlock(At(kMoveInBtn), 0.0f, kAboveY);
      m_iNextStep = 4300;
      break;
    case 4300:
      DeleteCursor();
      page(4400, "18");
      break;
    case 4400:
      LockAllUIBtn();
      unlock(FirstRowChild(kCitizenGrid, "WaitState/InComeBtn"), 0.0f, kInRowY);
      m_iNextStep = 4450;
      break;
    case 4450:
      m_iNextStep = 4500;
      FakeConvertInside();
      // Goes on through the delayed step instead of NextStep, so page set "19" does not open
      // within this call.
      DelayNextStep();
      break;
    case 4500:
      DeleteCursor();
      page(4600, "19");
      break;
    case 4600:
      // NextStep has just switched the panel on for this step too, so it is hidden here before the
      // tutorial is cleared. No next step is set: the script ends.
      if (lobby != nullptr && lobby->m_pTutorialPanel != nullptr) lobby->m_pTutorialPanel->SetActive(false);
      if (lobby != nullptr && lobby->m_pLobbyWebRequest != nullptr) lobby->m_pLobbyWebRequest->ClearTutorial(false, true);
      break;
    default:
      // A step without an entry does nothing; the next step stays as it was.
      break;
  }
}
