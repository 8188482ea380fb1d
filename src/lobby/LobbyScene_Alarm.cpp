// The alarm bar: the eight checks, showing, refreshing and shrinking icons, their looks and
// tap actions, and the bar's frame step (its own one-second checks and the mission upload).
//
// Sections: conditions, the icon, the bar's checks, showing and removing icons, frame step.

#include "lobby/LobbyScene_Alarm.h"

#include <string>

#include "data/GuideManager.h"
#include "data/MapManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "frame/SoundManager.h"
#include "frame/SubUtill.h"
#include "frame/UiButton.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "model/MissionManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"
#include "platform/Settings.h"

namespace {

using engine::GameObject;
using engine::tween::Ease;

// A new icon starts at this local position; only its x is tweened afterwards, so kEntryY stays its
// height in the bar.
constexpr float kEntryX = 430.0f;
constexpr float kEntryY = -360.0f;
constexpr float kSlideSeconds = 1.0f;
constexpr float kShrinkSeconds = 0.5f;

bool IsTutorial() { return TutorialManager::Instance().isEnable(); }

int Setting(const char* key, int defaultValue = 0) { return platform::Settings::Get().GetInt(key, defaultValue); }

/// A mutant of the inside list whose cure is over: all steps done, or the running step has
/// lasted its time.
bool IsCureDone(const CharacterManager::CharacterOwn& own, std::int64_t now) {
  // Entries of another grade, or without table data, never count as cured.
  if (!own.m_pData || own.m_pData->m_iGrade != 1) return false;
  // All steps done needs no running slot: with a start level of 3, a cure count of 3 is over
  // whatever the start time.
  if (own.m_iCureCount == own.m_pData->m_iStartPollutionLevel) return true;
  // A start time of 0 means no step is running; without this test the elapsed time would be the
  // whole server clock and pass as done.
  if (own.m_iSlotStartTime == 0) return false;
  // The running step is the one after those finished: a count of 2 looks up step 3. A step without
  // data is not done.
  const auto step = CharacterManager::GetInst().GetMutationCureData(own.m_iCureCount + 1);
  return step && now - own.m_iSlotStartTime >= step->m_iCureTime;
}

int CountWaiting(int grade) {
  int n = 0;
  for (const auto& own : *PlayerManager::GetInst().m_lWaitCharacterList) {
    if (own && own->m_pData && own->m_pData->m_iGrade == grade) ++n;
  }
  return n;
}

int CountCureDone() {
  const std::int64_t now = SubUtill::GetServerTime();
  int n = 0;
  for (const auto& own : *PlayerManager::GetInst().m_lCharacterList) {
    if (own && IsCureDone(*own, now)) ++n;
  }
  return n;
}

int CountAutoExplore() {
  int n = 0;
  for (const auto& thema : *MapManager::GetInst().m_lThemaDataList) {
    if (thema && thema->m_iAECharacterSrl != 0) ++n;
  }
  return n;
}

int GuideStepsLeft() {
  // The current step counts as left: with 10 steps, step 4 gives 7, step 10 gives 1 and step 11
  // gives 0, which takes the icon away. The cast keeps the subtraction signed, so a higher step
  // gives a negative number.
  return static_cast<int>(GuideManager::GetInst().m_lGuideStep.size()) - PlayerManager::GetInst().m_iGuideStep + 1;
}

}  // namespace

// --- the icon -------------------------------------------------------------------------------------

void LobbyScene_AlarmContent::Start() { SetAlarm(); }

// Both sequences scale this icon, so they must stop before it is gone.
void LobbyScene_AlarmContent::OnDestroy() {
  m_pSacleSeq.Kill();
  m_kDeleteSeq.Kill();
}

// Runs at start and again at each refresh of a shown icon, so it must bear repeating; the count is
// worked out anew each time.
void LobbyScene_AlarmContent::SetAlarm() {
  if (auto* sprite = GetGameObject().GetComponent<engine::ui::Sprite>())
    sprite->SetSpriteName(LobbyScene_Alarm::SpriteOf(m_iId));
  const auto kind = static_cast<AlarmKind>(m_iId);
  const bool hasCount = kind == AlarmKind::CureComplete || kind == AlarmKind::MutantWait ||
                        kind == AlarmKind::CitizenWait || kind == AlarmKind::GuideSteps ||
                        kind == AlarmKind::AutoExplore;
  if (GameObject* label = GetGameObject().FindChild("Label")) {
    label->SetActive(hasCount);
    if (hasCount) {
      if (auto* text = label->GetComponent<engine::ui::Label>())
        text->SetText(std::to_string(LobbyScene_Alarm::CountOf(m_iId)));
    }
  }
  if (kind == AlarmKind::GuideSteps) {
    // The old pulse is stopped and the scale reset first; otherwise a refresh would stack pulses
    // or start one from a half-grown size.
    m_pSacleSeq.Kill();
    GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    if (PlayerManager::GetInst().m_isGuideClear) {
      m_pSacleSeq = engine::tween::NewSequence();
      m_pSacleSeq.SetTarget(*this)
          .Append(engine::tween::Scale(GetGameObject(), 1.1f, 0.5f))
          .SetLoops(-1, engine::tween::LoopType::Yoyo);
    }
  }
}

void LobbyScene_AlarmContent::SelectAlarm() {
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  if (lobby == nullptr) return;
  switch (static_cast<AlarmKind>(m_iId)) {
    case AlarmKind::CureComplete: {
      const std::int64_t now = SubUtill::GetServerTime();
      // Only the first cured mutant in list order is served; if its room cannot be found the tap
      // does nothing.
      for (const auto& own : *PlayerManager::GetInst().m_lCharacterList) {
        if (!own || !IsCureDone(*own, now)) continue;
        const auto floor = RoomManager::GetInst().GetIsCharacterFloorData(own->m_iId);
        LobbyScene_Room* room = floor ? lobby->GetRoomById(floor->m_iId) : nullptr;
        if (room == nullptr) return;
        lobby->m_pSelectRoom = room;
        lobby->OpenRoomPanel(2);  // Cure
        return;
      }
      return;
    }
    case AlarmKind::GoldReady:
      lobby->CreateGold();
      return;
    case AlarmKind::MissionComplete:
      lobby->OpenMissionPanel(true);
      return;
    case AlarmKind::ExploreWait:
      lobby->OpenCitizenListPanel(1, true);  // ExploreWait
      if (IsTutorial()) TutorialManager::Instance().NextStep();
      return;
    case AlarmKind::MutantWait:
      lobby->OpenMutationListPanel(0, true);  // InComeWait
      if (IsTutorial()) TutorialManager::Instance().NextStep();
      return;
    case AlarmKind::CitizenWait:
      lobby->OpenCitizenListPanel(3, true);
      return;  // InComeWait
    case AlarmKind::GuideSteps:
      lobby->OpenMissionPanel(false);
      return;
    case AlarmKind::AutoExplore: {
      std::vector<MapManager::AutoExploreInfo> running;
      for (const auto& thema : *MapManager::GetInst().m_lThemaDataList) {
        if (!thema || thema->m_iAECharacterSrl == 0) continue;
        MapManager::AutoExploreInfo info;
        info.m_iCharacterSrl = thema->m_iAECharacterSrl;
        info.m_iThemaId = thema->m_iId;
        running.push_back(info);
      }
      // By the time of the tap no expedition may be left, so an empty list opens the panel
      // directly; otherwise the server is asked first and no panel is opened here.
      if (running.empty()) {
        lobby->OpenAutoExploreListPanel();
      } else if (lobby->m_pLobbyWebRequest != nullptr) {
        lobby->m_pLobbyWebRequest->AutoExploreUpdate(running, 5);  // AutoExploreList
      }
      return;
    }
  }
}

// --- the bar's checks ---------------------------------------------------------------------------------

LobbyScene_Alarm::LobbyScene_Alarm() : m_pAlarmContent(MakeAlarmContentPrefab()) {}
LobbyScene_Alarm::~LobbyScene_Alarm() = default;

engine::Prefab LobbyScene_Alarm::MakeAlarmContentPrefab() {
  return engine::Prefab("AlarmContent", [](GameObject& root) {
    root.AddComponent<engine::ui::Sprite>("lobby", "lobby_alarm_goods").SetSize(96.0f, 96.0f);
    engine::ui::Button& button = root.AddComponent<engine::ui::Button>();
    root.AddComponent<UiButton>();
    auto& content = root.AddComponent<LobbyScene_AlarmContent>();
    // The captured reference stays valid because button and content sit on the same object.
    button.AddOnClick([&content] { content.SelectAlarm(); });
    GameObject& label = GameObject::Create("Label", &root);
    label.GetTransform().SetLocalPosition({30.0f, 30.0f, 0.0f});
    label.AddComponent<engine::ui::Label>().SetDepth(12);
  });
}

const char* LobbyScene_Alarm::SpriteOf(int kind) {
  switch (static_cast<AlarmKind>(kind)) {
    case AlarmKind::CureComplete:
      return "lobby_alarm_cure";
    case AlarmKind::GoldReady:
      return "lobby_alarm_goods";
    case AlarmKind::MissionComplete:
      return "lobby_alarm_mission";
    case AlarmKind::ExploreWait:
      return "lobby_alarm_explore";
    case AlarmKind::MutantWait:
      return "lobby_alarm_mutant";
    case AlarmKind::CitizenWait:
      return "lobby_alarm_citizen";
    case AlarmKind::GuideSteps:
      return "lobby_alarm_guide";
    case AlarmKind::AutoExplore:
      return "lobby_alarm_auto";
  }
  return "";
}

int LobbyScene_Alarm::CountOf(int kind) {
  switch (static_cast<AlarmKind>(kind)) {
    case AlarmKind::CureComplete:
      return CountCureDone();
    case AlarmKind::MutantWait:
      return CountWaiting(1);
    case AlarmKind::CitizenWait:
      return CountWaiting(2);
    case AlarmKind::GuideSteps:
      return GuideStepsLeft();
    case AlarmKind::AutoExplore:
      return CountAutoExplore();
    default:
      return 0;
  }
}

// New icons join the end of the bar, so the order of these checks is their order there: from an
// empty bar, with waiting mutants and a finished mission, kind 5 takes slot 0 and kind 3 slot 1.
void LobbyScene_Alarm::Init() {
  WaitMutationCheck();
  WaitCitizenCheck();
  ExploreWaitCharacterCheck();
  CompleteCreateCheck();
  CompleteCureCheck();
  CompleteMissionCheck();
  GuideStepClearCheck();
  AutoExploreCheck();
}

// Can be repeated at will: a shown icon is refreshed rather than doubled, and removing an absent
// or shrinking one does nothing.
void LobbyScene_Alarm::Check(int kind, bool isShown) {
  if (isShown) {
    UpdateAlarm(kind);
  } else {
    RemoveAlarm(kind);
  }
}

void LobbyScene_Alarm::WaitMutationCheck() { Check(5, CountWaiting(1) > 0); }
void LobbyScene_Alarm::WaitCitizenCheck() { Check(6, CountWaiting(2) > 0); }

void LobbyScene_Alarm::ExploreWaitCharacterCheck() {
  bool isWaiting = false;
  for (const auto& own : *PlayerManager::GetInst().m_lCharacterList) {
    isWaiting = isWaiting || (own && (own->m_iExploreWaitType == 1 || own->m_iExploreWaitType == 2));
  }
  Check(4, isWaiting);
}

void LobbyScene_Alarm::CompleteCreateCheck() {
  const RoomManager& rooms = RoomManager::GetInst();
  // Without such a room the icon is left as it is, neither shown nor removed.
  if (!rooms.isCreateRoomCheck()) return;
  const PlayerManager& player = PlayerManager::GetInst();
  // The comparison is strict: if 600 is needed, an elapsed 600 is not enough and 601 is.
  Check(2, rooms.GetCreateGoldTime(player.m_iCreateGoldCount) < SubUtill::GetServerTime() - player.m_iLastCreateTime);
}

void LobbyScene_Alarm::CompleteCureCheck() { Check(1, CountCureDone() > 0); }

void LobbyScene_Alarm::CompleteMissionCheck() {
  bool isDone = false;
  for (const auto& mission : PlayerManager::GetInst().m_pMissionList) {
    isDone = isDone || (mission && mission->m_iProgress >= mission->m_iMissionRef);
  }
  Check(3, isDone);
}

void LobbyScene_Alarm::GuideStepClearCheck() {
  // Returns before Check, so during the tutorial this neither adds nor removes the icon.
  if (IsTutorial()) return;
  Check(7, GuideStepsLeft() > 0);
}

void LobbyScene_Alarm::AutoExploreCheck() { Check(8, CountAutoExplore() > 0); }

// --- showing and removing icons -----------------------------------------------------------------------

LobbyScene_AlarmContent* LobbyScene_Alarm::GetAlarm(int id) const {
  // At most one entry per kind exists, since UpdateAlarm adds one only when none is found here. A
  // shrinking icon is still found, as it leaves the list only when its shrink ends.
  for (LobbyScene_AlarmContent* content : m_lAlarmList) {
    if (content->m_iId == id) return content;
  }
  return nullptr;
}

void LobbyScene_Alarm::UpdateAlarm(int id) {
  if (LobbyScene_AlarmContent* shown = GetAlarm(id)) {
    if (shown->m_kDeleteSeq.IsActive()) {
      // Its condition holds again: it stays, at full size and at its place.
      shown->m_kDeleteSeq.Kill();
      shown->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
      // DeleteAlarm switched the press off when the shrink began.
      if (auto* press = shown->GetGameObject().GetComponent<UiButton>()) press->SetEnabled(true);
    }
    // Redraws the count and, for the guide icon, restarts the pulse that DeleteAlarm stopped.
    shown->SetAlarm();
    return;
  }
  if (m_pAlarmGrid == nullptr) return;
  GameObject& icon = m_pAlarmContent.Instantiate(m_pAlarmGrid);
  // Named by its kind ("Alarm<kind>"), so scripts find an icon by path among several.
  icon.SetName("Alarm" + std::to_string(id));
  icon.GetTransform().SetLocalPosition({kEntryX, kEntryY, 0.0f});
  auto* content = icon.GetComponent<LobbyScene_AlarmContent>();
  if (content == nullptr) content = &icon.AddComponent<LobbyScene_AlarmContent>();
  content->m_iId = id;
  // Must come before SetAlarm(icon), which takes the slot from the list's size: the third icon
  // goes to SlotX(2).
  m_lAlarmList.push_back(content);
  SetAlarm(icon);
  // Only a new icon gets this far, so a refresh does not move the guide focus again.
  if (IsTutorial() || m_pLobbyScene == nullptr) return;
  // The focus needs the matching guide step and an unset flag: the mutant icon at step 4 with
  // "MutationGet" still 0, the explore-wait icon at step 2 with "ExploreReturn" still 0.
  const bool isMutantGuide = id == 5 && Setting("GuideStep", 1) == 4 && Setting("MutationGet") == 0;
  const bool isReturnGuide = id == 4 && Setting("GuideStep", 1) == 2 && Setting("ExploreReturn") == 0;
  if (isMutantGuide || isReturnGuide) m_pLobbyScene->GuideFocusOn(&icon, true);
}

void LobbyScene_Alarm::SetAlarm(GameObject& alarmContent) {
  if (SoundManager::HasInstance()) SoundManager::Instance().PlayShot("dh_alarm");
  engine::tween::LocalMoveX(alarmContent, SlotX(static_cast<int>(m_lAlarmList.size()) - 1), kSlideSeconds)
      .SetEase(Ease::OutQuad);
}

void LobbyScene_Alarm::RemoveAlarm(int id) {
  LobbyScene_AlarmContent* content = GetAlarm(id);
  // A shrink under way is left to finish; starting it over would delay the removal.
  if (content == nullptr || content->m_kDeleteSeq.IsActive()) return;
  DeleteAlarm(*content);
}

void LobbyScene_Alarm::DeleteAlarm(LobbyScene_AlarmContent& alarmContent) {
  // No tap may land on an icon that is going away; UpdateAlarm turns this back on if the condition
  // returns.
  if (auto* press = alarmContent.GetGameObject().GetComponent<UiButton>()) press->SetEnabled(false);
  const int id = alarmContent.m_iId;
  // The pulse also drives the scale and would fight the shrink.
  alarmContent.m_pSacleSeq.Kill();
  alarmContent.m_kDeleteSeq = engine::tween::NewSequence();
  alarmContent.m_kDeleteSeq.SetTarget(alarmContent)
      .Append(engine::tween::Scale(alarmContent.GetGameObject(), 0.0f, kShrinkSeconds).SetEase(Ease::OutQuad))
      .AppendCallback([this, id] {
        // The icon is looked up again by its id, then taken from the list before it is destroyed,
        // so no later check meets a dead pointer. The break is needed because erase invalidates
        // the iterator.
        for (auto it = m_lAlarmList.begin(); it != m_lAlarmList.end(); ++it) {
          if ((*it)->m_iId != id) continue;
          GameObject& icon = (*it)->GetGameObject();
          m_lAlarmList.erase(it);
          engine::Destroy(icon);
          break;
        }
        RemainAlarmMove();
      });
}

// Each icon slides to the slot of its list index: when slot 0 of three goes, the old 1 and 2 move
// to 0 and 1.
void LobbyScene_Alarm::RemainAlarmMove() {
  for (std::size_t i = 0; i < m_lAlarmList.size(); ++i) {
    engine::tween::LocalMoveX(m_lAlarmList[i]->GetGameObject(), SlotX(static_cast<int>(i)), kSlideSeconds)
        .SetEase(Ease::OutQuad);
  }
}

// --- frame step ---------------------------------------------------------------------------------------

void LobbyScene_Alarm::Update() {
  // Gold and cures become ready by time alone, so they are polled. The timer restarts from 0 and
  // drops the excess: reaching 1.02 does not shorten the next wait.
  m_fSecondTimer += engine::Time::DeltaTime();
  if (m_fSecondTimer >= 1.0f) {
    CompleteCreateCheck();
    CompleteCureCheck();
    m_fSecondTimer = 0.0f;
  }
  MissionManager& missions = MissionManager::GetInst();
  if (!IsTutorial()) missions.Update(engine::Time::DeltaTime());
  if (const auto done = missions.GetCheckedMissionComplete(); done && !done->m_bCheckedComp) {
    // Marked first, so the same mission does not run the check again in later frames.
    done->m_bCheckedComp = true;
    CompleteMissionCheck();
  }
}
