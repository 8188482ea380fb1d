// Sections: frame step, HP warning, pause, physics step, character movement.
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "explore/JoyStick.h"
#include "explore/PlayScene_Controller.h"
#include "explore/StageTiles.h"
#include "frame/SoundManager.h"
#include "frame/SubUtill.h"
#include "frame/TutorialGate.h"
#include "model/MissionManager.h"
#include "net/PlayerManager.h"
#include "net/WebServer.h"
#include "platform/Settings.h"

namespace {
// Advances a running stage in two steps. Update handles the Escape key, timers, pollution damage,
// warnings, missions and buffs once a frame, while FixedUpdate moves the character and monsters.
// They share state: MoveCharacter records the best distance of each stage, and Update sums it once
// a second for the missions. m_isUpdate gates most of both steps, and m_isFixedUpdate decides
// which of them moves the camera. StopGame pauses through the engine's time scale, not through
// these flags.
void SetShown(const engine::Ref<engine::GameObject>& ref, bool shown) {
  if (engine::GameObject* o = ref.Get()) o->SetActive(shown);
}
// A dead reference counts as hidden, so a true result also means the reference may be
// dereferenced, as Update does with the popups. Only the object's own flag is read, not that of
// its parents.
bool IsShown(const engine::Ref<engine::GameObject>& ref) {
  const engine::GameObject* o = ref.Get();
  return o != nullptr && o->IsActiveSelf();
}
// The stored "FirstExplore" value defaults to 0, so a player without a saved value still counts as
// new.
bool FirstExploreGuides(const PlayScene_Controller& scene) {
  return !TutorialGate::IsEnable() && platform::Settings::Get().GetInt("FirstExplore", 0) == 0 && scene.m_isFirstExplore;
}
}  // namespace

// --- frame step ------------------------------------------------------------------------------------

void PlayScene_Controller::ChallengeTimerUpdate() {
  // Outside challenge runs the text stays as it was. Update calls this only while the game timer
  // runs, so the text stops with the timer when the stage is cleared.
  if (!PlayerManager::GetInst().m_isChallengeExplore) return;
  m_strChallengeTimer = SubUtill::GetMinLimitTimeBySecond(m_fGameTimer);
}

void PlayScene_Controller::Update() {
  // Read before the m_isUpdate gate, so the key still works while the stage is held. It is ignored
  // during the tutorial and while a server request is open.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && !TutorialGate::IsEnable() &&
      !WebServer::Instance().GetIsRequesting()) {
    // One press closes one layer: the market first, then the reward popup, and only with both
    // closed does it reach the pause.
    if (IsShown(m_pMarketPanel)) {
      m_pMarketPanel->SetActive(false);
    } else if (IsShown(m_pRewardResultPanel)) {
      m_pRewardResultPanel->SetActive(false);
    } else {
      StopGame();
    }
  }
  if (!m_isUpdate) return;
  if (m_isStart && m_pNowStage) {
    const float dt = engine::Time::DeltaTime();
    m_fShieldTimer += dt;
    // Clearing the stage stops the game clock, but the pollution timer above keeps running.
    if (!m_pNowStage->m_isClear) {
      m_fGameTimer += dt;
      ChallengeTimerUpdate();
    }
    const StageManager::StageDataPtr row =
        m_pNowStage->m_pMapGenerator ? m_pNowStage->m_pMapGenerator->m_pData : nullptr;
    // The timer returns to zero whether or not damage was dealt, so a tick spent on a safe tile is
    // used up and the next one takes a full interval.
    if (row && m_fShieldTimer > row->m_fSufferDamageTime) {
      if (m_pChar != nullptr && m_pChar->GetTileState() != Character::TileState::Safe) {
        // On a cleared stage the damage is 0, yet SufferRp is still called.
        float d = m_pNowStage->m_isClear ? 0.0f : row->m_fSufferDamage;
        const float base = d;
        // The running stimulants, as GetBuffList(PollutionStimulant, 0, false) lists them, read
        // in place: this tick runs every few seconds of an idle stage and must not allocate.
        for (const BuffPtr& buff : m_pChar->m_lBuffList) {
          if (buff->m_isEnd || buff->GetBuffType() != BuffManager::Type::PollutionStimulant || buff->m_isLock) continue;
          // Each buff takes its percentage of the base, not of what is left: a base of 10 with
          // buffs of 20 and 30 gives 10 - 2 - 3 = 5. Buffs above 100 percent together would go
          // negative, hence the clamp below.
          d -= base * buff->m_fValue / 100.0f;
        }
        if (d < 0.0f) d = 0.0f;
        m_pChar->SufferRp(d);
      }
      m_fShieldTimer = 0.0f;
    }
    if (m_pChar != nullptr) {
      if (m_pChar->GetHp() < m_pChar->GetMaxHp() * 0.5f) {
        // The warning fires on the drop below half, not on each frame spent there:
        // m_isHpWarningAble is cleared below and returns only once HP is at half or more. With a
        // maximum of 100, 49 warns and 50 re-arms. m_isHpWarning keeps a second coroutine from
        // starting while one is blinking.
        if (m_isHpWarningAble && !m_isHpWarning) StartCoroutine(HpWarning());
        if (FirstExploreGuides(*this)) {
          if (!m_isGuideCursor) {
            // Hurt: the cursors leave the boxes and survivors for the way home, a cursor
            // at every stage's entry door.
            m_isGuideCursor = true;
            for (const auto& cursor : m_lGuideCursor) SetShown(cursor, false);
            for (const auto& [n, stage] : m_dStageMap) {
              StartTileObj* door = stage->m_pMapGenerator ? stage->m_pMapGenerator->m_pStartTile.Get() : nullptr;
              if (door == nullptr) continue;
              engine::GameObject& object = door->GetGameObject();
              engine::Vector3 position{0.0f, 0.0f, 0.0f};
              // The cursor sits at the door's first child if there is one, otherwise at the door's
              // own origin.
              if (object.GetChildCount() > 0) position = object.GetChild(0).GetTransform().GetLocalPosition();
              position.z -= 0.7f;
              PutGuideCursor(object, position, 0.5f);
            }
          }
          SetShown(m_pFirstNavigator, true);
        }
        m_isHpWarningAble = false;
      } else {
        m_isHpWarningAble = true;
        if (FirstExploreGuides(*this)) SetShown(m_pFirstNavigator, false);
      }
    }
    m_fSecondTimer += dt;
    // Work done once a second. The timer restarts from zero, so a long frame of 2.5 seconds still
    // counts as one tick.
    if (m_fSecondTimer >= 1.0f) {
      float total = 0.0f;
      // The total adds up the best distance of every stage in the map, not just the current one;
      // 12.5 and 8.0 give 20.5, reported as 20. It is reported on a cleared stage too, whereas the
      // time missions below stop.
      for (const auto& [n, stage] : m_dStageMap) total += stage->m_fBestDistance;
      MissionManager& missions = MissionManager::GetInst();
      const int quest = PlayerManager::GetInst().m_iLastQuestId;
      if (!m_pNowStage->m_isClear) {
        // The best time is set to the current clock value, while the accumulated time grows by 1
        // per tick and so depends on this block running once a second.
        missions.SetActiveMissionData(MissionManager::MissionType::BestTime, static_cast<int>(m_fGameTimer), 0, quest, false);
        missions.IncreaseActiveMissionData(MissionManager::MissionType::AccExploreTime, 0, 1, quest);
        if (m_pChar != nullptr && m_pChar->m_pCharacterOwn) {
          m_pChar->m_pCharacterOwn->IncreaseDesireCondition(CharacterManager::DesireType::eExploreTime, 0);
        }
      }
      missions.SetActiveMissionData(MissionManager::MissionType::BestDistance, static_cast<int>(total), 0, quest, false);
      UpdateHpEffect(m_pChar != nullptr && m_pChar->GetRp() == 0.0f);
      m_fSecondTimer = 0.0f;
    }
    CheckMissionProgress();
    UpdateMissionStateView();
    UpdateMissionCompleteLabel();
    if (m_pChar != nullptr) m_pChar->UpdateBuff();
    for (const auto& monster : m_pNowStage->m_pMonsters) {
      if (Monster* m = monster.Get()) m->UpdateBuff();
    }
  }
  // These run even before the stage has started, as they stand outside the m_isStart block.
  RemainMonsterRaderUpdate();
  RemainMonsterArrowUpdate();
  UpdateExpAddEffect();
  // The camera moves in exactly one of the two steps: here, or in FixedUpdate when m_isFixedUpdate
  // is set. Moving it in both would advance it twice.
  if (!m_isFixedUpdate) {
    if (FollowCam* cam = m_pFollowCamera.Get()) cam->CameraUpdate();
  }
}

// --- HP warning ------------------------------------------------------------------------------------------

engine::Coroutine PlayScene_Controller::HpWarning() {
  m_isHpWarning = true;
  if (SoundManager::HasInstance()) SoundManager::Instance().PlayShot("warning");
  // Ten blinks of 0.4 seconds make 4 seconds, and the steady display after them adds 3, so a
  // warning lasts about 7 seconds. The sound plays at the start and again after the sixth blink.
  for (int i = 0; i < 10; ++i) {
    SetShown(m_pHpWarning, true);
    co_await engine::Seconds(0.2f);
    SetShown(m_pHpWarning, false);
    co_await engine::Seconds(0.2f);
    if (i == 5 && SoundManager::HasInstance()) SoundManager::Instance().PlayShot("warning");
  }
  SetShown(m_pHpWarning, true);
  co_await engine::Seconds(3.0f);
  SetShown(m_pHpWarning, false);
  m_isHpWarning = false;
}

// --- pause -------------------------------------------------------------------------------------------------

void PlayScene_Controller::StopGame() {
  if (!m_isStart) return;
  engine::GameObject* list = m_pMissionList.Get();
  // Must be tested before the time scale check below: this pause also sets the scale to 0, so with
  // the order swapped a paused game could not be resumed.
  if (m_isPause) {
    if (list != nullptr) list->SetActive(false);
    engine::Time::SetTimeScale(1.0f);
    m_isPause = false;
    return;
  }
  // A popup of another part (the ad box) holds the game at time scale 0: the key leaves it.
  if (engine::Time::TimeScale() == 0.0f) return;
  // The pause reuses the mission list, swapping its start button for the resume button. Without a
  // list the game still pauses.
  if (list != nullptr) {
    list->SetActive(true);
    if (engine::GameObject* start = list->FindChild("StartBtn")) start->SetActive(false);
    if (engine::GameObject* resume = list->FindChild("ResumeBtn")) resume->SetActive(true);
  }
  engine::Time::SetTimeScale(0.0f);
  m_isPause = true;
}

// --- physics step --------------------------------------------------------------------------------------------

void PlayScene_Controller::FixedUpdate() {
  if (m_isUpdate) {
    if (m_isFixedUpdate) {
      // Runs before the units move, so in this mode the camera works from the positions of the
      // previous step.
      if (FollowCam* cam = m_pFollowCamera.Get()) cam->CameraUpdate();
    }
    if (m_pChar != nullptr) MoveCharacter();
    if (m_pNowStage) {
      for (const auto& monster : m_pNowStage->m_pMonsters) {
        if (Monster* m = monster.Get()) {
          m->SetZPos();
          m->Move(m->GetMoveDir());
        }
      }
    }
    MissionManager::GetInst().Update(engine::Time::FixedDeltaTime());
  }
  // Unit updates are outside the m_isUpdate gate, so they continue while movement is held, and
  // they come after this step's movement.
  if (m_pChar != nullptr) m_pChar->UnitUpdate();
  if (m_pNowStage) {
    for (const auto& monster : m_pNowStage->m_pMonsters) {
      if (Monster* m = monster.Get()) m->UnitUpdate();
    }
  }
}

// Needs a character; FixedUpdate checks for one before calling. A dead or locked character returns
// at once, which also leaves the compass needle where it was.
void PlayScene_Controller::MoveCharacter() {
  Character& c = *m_pChar;
  if (c.GetUnitState() == UnitBase::UnitState::Dead || c.IsMoveLock()) return;
  engine::Vector2 stick = m_pJoyStick ? m_pJoyStick->GetJoyStickVector() : engine::Vector2{};
  const bool stunned = c.GetUnitState() == UnitBase::UnitState::Stun;
  const bool still = stick.x == 0.0f && stick.y == 0.0f;
  // A stunned character still passes through Move, but with speed 0, so the stick cannot carry it
  // along.
  c.SetNowSpeed(still || stunned ? 0.0f : c.GetMoveSpeed());
  c.SetZPos();
  if (c.GetBuff(BuffManager::Type::ControllReverse, 0, false)) stick = {-stick.x, -stick.y};
  c.Move(stick);

  const engine::Vector3 p3 = c.GetTransform().GetPosition();
  const engine::Vector2 pos{p3.x, p3.y};
  const engine::Vector2 dir = c.GetMoveDir();
  if ((dir.x != 0.0f || dir.y != 0.0f) && !stunned && m_pNowStage) {
    const float d = Magnitude(pos - m_vStartPos);
    // Counts one unit for each point at least 1 away from the last counted one, so trembling on
    // the spot adds nothing, and a step of 1.8 still adds only 1.
    if (Magnitude(pos - m_kLastMovedPos) >= 1.0f && !m_pNowStage->m_isClear) {
      m_kLastMovedPos = pos;
      MissionManager::GetInst().IncreaseActiveMissionData(MissionManager::MissionType::AccDistance, 0, 1,
                                                          PlayerManager::GetInst().m_iLastQuestId);
    }
    // This is the straight line from the start, not the path walked, and it only grows. m_isCheck
    // freezes it for the stage.
    if (!m_pNowStage->m_isCheck && d > m_pNowStage->m_fBestDistance) m_pNowStage->m_fBestDistance = d;
    m_fDistanceFromStart = d;
    if (engine::GameObject* label = m_pNavigatorDistance.Get()) {
      if (auto* text = label->GetComponent<engine::ui::Label>()) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f M", static_cast<double>(d));
        text->SetText(buf);
      }
    }
  }
  const engine::Vector2 v = SafeNormalized(m_vStartPos - pos);
  // The needle points from the character back to the start. Rounding can push v.x just past 1,
  // where acos gives no number, hence the clamp. acos covers only 0 to 180 degrees, so a negative
  // y is mirrored: straight down, (0, -1), gives 90 and then 270.
  float angle = std::acos(std::fmax(-1.0f, std::fmin(1.0f, v.x))) * 57.29578f;
  if (v.y < 0.0f) angle = 360.0f - angle;
  if (engine::GameObject* needle = m_pNavigatorStick.Get()) needle->GetTransform().SetLocalRotationZ(angle);
  if (FirstExploreGuides(*this) && IsShown(m_pFirstNavigator)) {
    if (engine::GameObject* stickObj = m_pFirstNavigator->FindChild("Stick")) stickObj->GetTransform().SetLocalRotationZ(angle);
  }
}
