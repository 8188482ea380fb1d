// The missions panel: mission rows, guide rows and the panel with its two tabs.

#include "panels/missions/LobbyScene_MissionPanel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/GlobalManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "frame/ResourcesManager.h"
#include "lobby/LobbyScene_Alarm.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"

namespace {

using panelui::SetShown;
using panelui::SetSprite;
using panelui::SetText;

constexpr const char* kGoldIcon = "lobby_icon_gold";
constexpr const char* kRubyIcon = "lobby_icon_ruby";

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

bool IsTutorial() { return TutorialManager::Instance().isEnable(); }

// Matches by shared pointer, so the very same mission object is removed and not another one with
// equal values. A mission that is not in the list leaves it unchanged.
void Erase(MissionManager::MissionDataList& list, const std::shared_ptr<MissionManager::MissionData>& mission) {
  list.erase(std::remove(list.begin(), list.end(), mission), list.end());
}

}  // namespace

// --- mission row ---------------------------------------------------------------------------------

void LobbyScene_MissionContent::Init(std::shared_ptr<MissionManager::MissionData> data) {
  m_pMissionData = std::move(data);
  engine::GameObject& row = GetGameObject();
  // A row without a mission (fewer active missions than rows) is not shown.
  row.SetActive(m_pMissionData != nullptr);
  // From here on the mission is known to exist. An empty row keeps its old texts, which do not
  // show because the row is inactive.
  if (!m_pMissionData) return;
  const MissionManager::MissionData& mission = *m_pMissionData;
  const MissionManager& missions = MissionManager::GetInst();
  SetText(row, "MissionName", missions.GetMissionText(mission));
  // Quest id 0 means the mission is tied to no map, so the place is left blank instead of looking
  // up "MAP_0".
  SetText(row, "Place", mission.m_iQuestId != 0 ? Text("MAP_" + std::to_string(mission.m_iQuestId)) : std::string());
  // A target of 0 or less is reached from the start; the bar is then full.
  const bool isDone = mission.m_iProgress >= mission.m_iMissionRef;
  // Both counts are cast before dividing, since integer division would give 0 until the target is
  // reached. Progress 3 of 12 fills the bar to 0.25. The check for a positive target also keeps a
  // target of 0 out of the division.
  const float value = mission.m_iMissionRef > 0
                          ? static_cast<float>(mission.m_iProgress) / static_cast<float>(mission.m_iMissionRef)
                          : 1.0f;
  panelui::SetBar(row, "ProgressBar/Progress", value);
  SetText(row, "ProgressBar/Label", isDone ? Text("COMPLETE") : missions.GetMissionProgressText(mission));
  // The two buttons share one condition, so a row offers either the change or the completion and
  // not both.
  SetShown(row, "CloseBtn", !isDone);
  SetShown(row, "CompleteBtn", isDone);
  // The gold amount is written twice, once beside the row's texts and once on the complete button,
  // because either place may be the visible one.
  if (mission.m_eRewardType == RewardManager::Type::Gold) {
    const std::string amount = std::to_string(mission.m_iRewardRef);
    SetSprite(row, "Reward", kGoldIcon);
    SetText(row, "Reward/Label", amount);
    SetSprite(row, "CompleteBtn/Reward", kGoldIcon);
    SetText(row, "CompleteBtn/Reward/Label", amount);
  }
}

// Opens a question and changes no mission itself. With a price of 50, a player holding 49 rubies
// gets the "LACK_RUBY" notice, while 50 rubies are enough for the paid question.
void LobbyScene_MissionContent::ChangeMission() {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr || !m_pMissionData) return;
  MissionManager& missions = MissionManager::GetInst();
  // The dialog below is opened with null as its last argument, so the mission in question is
  // recorded here, before the dialog appears.
  missions.m_pSelectMissionData = m_pMissionData;
  const int price = GlobalManager::GetInst().GetConstValue_Int("MISSION_CHANGE_RUBY");
  std::string question;
  // The free change is tested first, so a player with too few rubies can still use it.
  if (missions.IsFreeChangeMission()) {
    question = Text("MISSION_CHANGE_FREE");
  } else if (PlayerManager::GetInst().GetRuby() < price) {
    lobby->OpenOkPanel(Text("LACK_RUBY"), UI_Ok::State::Normal);
    return;
  } else {
    question = LanguageManager::GetInst().GetText("MISSION_CHANGE", std::to_string(price));
  }
  lobby->OpenOkCancelPanel(question, UI_OkCancel::State::MissionChange, true, nullptr);
}

void LobbyScene_MissionContent::OnClickComplete() {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  // The same comparison as in Init, so a click counts exactly when the complete button is the one
  // shown. A target of 0 with progress 0 therefore passes.
  if (lobby == nullptr || !m_pMissionData || m_pMissionData->m_iProgress < m_pMissionData->m_iMissionRef) return;
  if (IsTutorial()) {
    CompleteInTutorial(*lobby);
    return;
  }
  // The replacement is chosen on the device before the request, because the request names both the
  // finished mission and the one that follows it.
  const std::shared_ptr<MissionManager::MissionData> next =
      MissionManager::GetInst().PickNextMission(m_pMissionData->m_iId);
  // Nothing on offer to take the mission's place: the server would have nothing to open.
  if (!next || lobby->m_pLobbyWebRequest == nullptr) return;
  lobby->m_pLobbyWebRequest->MissionComplete(m_pMissionData->m_iId, next->m_iId);
}

// Does on the device what otherwise goes through MissionComplete: removes the mission, pays its
// reward, puts the next one in its place, then closes the panel and advances the tutorial. If the
// mission is not in the player's list, it returns before changing anything.
void LobbyScene_MissionContent::CompleteInTutorial(LobbyScene_Controller& lobby) {
  // The row's own reference is kept: the mission leaves the player's list below.
  const std::shared_ptr<MissionManager::MissionData> mission = m_pMissionData;
  PlayerManager& player = PlayerManager::GetInst();
  MissionManager& missions = MissionManager::GetInst();
  MissionManager::MissionDataList& list = player.m_pMissionList;
  const auto place = std::find(list.begin(), list.end(), mission);
  if (place == list.end()) return;
  // Kept as an index because erasing from the list invalidates the iterator. With missions A, B, C
  // and B completed, the index is 1, and the next mission N goes in there to give A, N, C, so the
  // other rows keep their places.
  const auto index = place - list.begin();
  Erase(missions.m_pMissionCompleteList, mission);
  Erase(missions.m_pMissionProgressList, mission);
  // The mission object outlives its removal from the lists, so its marks and progress are put back
  // to those of a mission not yet begun.
  mission->m_bCheckedProg = false;
  mission->m_bCheckedComp = false;
  mission->m_iProgress = 0;
  player.SetGold(player.GetGold() + mission->m_iRewardRef);
  list.erase(place);
  TutorialManager& tutorial = TutorialManager::Instance();
  std::shared_ptr<MissionManager::MissionData> next;
  // The pick supplies just an id; the object put in the list is the tutorial's own data for that
  // id. If either lookup finds nothing, the list stays one mission shorter.
  if (const auto pick = tutorial.PickNextMission(mission->m_iId)) next = tutorial.GetMissionData(pick->m_iId);
  if (next) list.insert(list.begin() + index, next);

  // The row is not refilled here, so it still stands where the completed mission was shown and the
  // coins can start from its reward picture.
  const engine::Vector3 from = panelui::Child(GetGameObject(), "Reward").GetTransform().GetPosition();
  lobby.GettingGoldEffect(from, 0.0f, 360.0f, 50.0f, 80.0f, RoomManager::GetGoldIconCnt(mission->m_iRewardRef));
  if (lobby.m_pAlarm != nullptr) lobby.m_pAlarm->CompleteMissionCheck();
  lobby.CloseMissionPanel();
  // Comes last, so that the tutorial moves on with the lists, the gold and the closed panel
  // already settled.
  tutorial.NextStep();
}

// --- guide row -----------------------------------------------------------------------------------

void LobbyScene_GuideMissionContent::Init(std::shared_ptr<GuideManager::GuideStepData> data) {
  m_pGuideStepData = std::move(data);
  if (!m_pGuideStepData) return;
  engine::GameObject& row = GetGameObject();
  const GuideManager::GuideStepData& step = *m_pGuideStepData;
  const std::string id = std::to_string(step.m_iId);
  SetText(row, "Title", Text("GUIDE_MISSION_TITLE_" + id));
  // The picture is added as a child of the row, so a second Init on the same row would stack
  // another one. GuideUpdate avoids this by making new rows for each fill.
  if (Resource picture = ResourcesManager::GetInst().GetUIResources("Guide_" + id)) {
    picture->Instantiate(&row).GetTransform().SetLocalPosition({0.0f, -30.0f, 0.0f});
  }
  if (step.m_iRewardType == 1) {
    SetSprite(row, "Sprite", kGoldIcon);
  } else if (step.m_iRewardType == 2) {
    SetSprite(row, "Sprite", kRubyIcon);
  }
  SetText(row, "RewardValue", std::to_string(step.m_iRewardValue));
  // Starts from the uncovered state with its button, then adjusts it by the player's step. With
  // the player at step 5, step 3 is covered as complete, step 7 is covered as locked, and step 5
  // stays uncovered, its button hidden until the step is cleared.
  SetShown(row, "RewardBtn", true);
  SetShown(row, "LockBack", false);
  const PlayerManager& player = PlayerManager::GetInst();
  if (step.m_iId < player.m_iGuideStep) {
    SetShown(row, "LockBack", true);
    SetSprite(row, "LockBack", "mission_black_complete");
    SetText(row, "LockBack/Label", Text("COMPLETE"));
  } else if (step.m_iId > player.m_iGuideStep) {
    SetShown(row, "LockBack", true);
    SetSprite(row, "LockBack", "mission_black_lock");
    SetText(row, "LockBack/Label", Text("NEXT_GUIDE_MISSION"));
  } else if (!player.m_isGuideClear) {
    SetShown(row, "RewardBtn", false);
  }
}

void LobbyScene_GuideMissionContent::GetReward() {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr || !m_pGuideStepData || !PlayerManager::GetInst().m_isGuideClear) return;
  if (lobby->m_pLobbyWebRequest != nullptr) lobby->m_pLobbyWebRequest->GetGuideMissionReward(m_pGuideStepData->m_iId);
}

// --- the panel -----------------------------------------------------------------------------------

void LobbyScene_MissionPanel::OpenPanel(const LobbyPanelArgs& args) {
  m_kArgs = args;
  OpenPanel(args.flag);
}

// Hides both tabs, then has one of them filled through its toggle. The mission fill advances the
// tutorial, so it must happen once per opening.
void LobbyScene_MissionPanel::OpenPanel(bool isMission) {
  m_pLobbyScene = Lobby();
  m_kArgs.flag = isMission;
  engine::GameObject& root = GetGameObject();
  root.SetActive(true);
  SetShown(root, "MissionGrid", false);
  SetShown(root, "GuideMission", false);
  engine::ui::Toggle* wanted = isMission ? m_pMissionToggle : m_pGuideToggle;
  if (wanted == nullptr) return;
  // A toggle that is already on would not change, so its handler could not be relied on and the
  // tab is filled directly. Otherwise turning it on lets the change handler do the filling.
  if (wanted->GetValue()) {
    if (isMission) {
      MissionUpdate();
    } else {
      GuideUpdate();
    }
  } else {
    wanted->SetValue(true);
  }
}

void LobbyScene_MissionPanel::ClosePanel() {
  // The backdrop belongs to the lobby, not to this panel, so hiding the root would leave it on
  // screen.
  if (m_pLobbyScene != nullptr && m_pLobbyScene->m_pBlackBG != nullptr) m_pLobbyScene->m_pBlackBG->SetActive(false);
  GetGameObject().SetActive(false);
}

void LobbyScene_MissionPanel::SelectMissionToggle() {
  // The value is checked because a change can also mean that the toggle was turned off by the
  // other one in its group.
  if (m_pMissionToggle != nullptr && m_pMissionToggle->GetValue()) MissionUpdate();
}

void LobbyScene_MissionPanel::SelectGuideToggle() {
  if (m_pGuideToggle != nullptr && m_pGuideToggle->GetValue()) GuideUpdate();
}

void LobbyScene_MissionPanel::MissionUpdate() {
  engine::GameObject& root = GetGameObject();
  SetShown(root, "MissionGrid", true);
  SetShown(root, "GuideMission", false);
  if (m_pMissionGrid != nullptr) {
    const MissionManager::MissionDataList& list = PlayerManager::GetInst().m_pMissionList;
    // Counts just the children that are mission rows, so another kind of child does not use up a
    // mission. With 4 rows and 3 missions the last row gets null and hides; missions beyond the
    // number of rows are not shown.
    std::size_t i = 0;
    for (engine::GameObject* row : m_pMissionGrid->GetChildren()) {
      auto* content = row->GetComponent<LobbyScene_MissionContent>();
      if (content == nullptr) continue;
      const std::shared_ptr<MissionManager::MissionData> mission = i < list.size() ? list[i] : nullptr;
      // A row is named by the mission it shows ("Mission<id>"), so the tutorial's pointer
      // and scripts find a mission's row by path; an empty row goes back to "Row<index>".
      row->SetName(mission ? "Mission" + std::to_string(mission->m_iId) : "Row" + std::to_string(i));
      content->Init(mission);
      ++i;
    }
  }
  if (IsTutorial()) TutorialManager::Instance().NextStep();
}

void LobbyScene_MissionPanel::GuideUpdate() {
  engine::GameObject& root = GetGameObject();
  SetShown(root, "GuideMission", true);
  SetShown(root, "MissionGrid", false);
  if (m_pGuideMissionGrid == nullptr) return;
  engine::GameObject& grid = m_pGuideMissionGrid->GetGameObject();
  // The rows are built anew, so the old ones must go first or the steps would be listed twice.
  panelui::ClearChildren(grid);
  if (m_pGuideMissionContent) {
    for (const auto& step : GuideManager::GetInst().GetGuideTabSteps(PlayerManager::GetInst().m_iGuideStep)) {
      engine::GameObject& row = m_pGuideMissionContent->Instantiate(&grid);
      // Rows are named by their step so that each can be addressed by path.
      row.SetName("Step" + std::to_string(step ? step->m_iId : 0));
      if (auto* content = row.GetComponent<LobbyScene_GuideMissionContent>()) content->Init(step);
    }
  }
  // Laid out once, after the last row has been added.
  m_pGuideMissionGrid->Reposition();
}

// Searches what the rows hold since the last MissionUpdate, not the player's list, so a change to
// that list is seen here after the next fill.
LobbyScene_MissionContent* LobbyScene_MissionPanel::FindRow(int missionId) const {
  if (m_pMissionGrid == nullptr) return nullptr;
  for (engine::GameObject* row : m_pMissionGrid->GetChildren()) {
    auto* content = row->GetComponent<LobbyScene_MissionContent>();
    if (content != nullptr && content->m_pMissionData && content->m_pMissionData->m_iId == missionId) return content;
  }
  return nullptr;
}
