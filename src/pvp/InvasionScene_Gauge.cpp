// The occupation battle's touch-timing gauge: icons sliding to the mark, the grade of a
// touch, the gauge's kind and points, and the four team buffs it fires.

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleEffect.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "frame/SoundManager.h"
#include "net/PlayerManager.h"
#include "pvp/InvasionScene.h"
#include "pvp/InvasionScene_Unit.h"

namespace {

/// One touch grade: the top of its band of d (inclusive), its points, its picture.
struct Grade {
  float maxD;
  // The points are fields of the controller, so the table holds which field to read, and TouchBuff
  // reads its current value on the touch.
  int InvasionScene_Controller::*points;
  const char* sprite;
};

// The bands must stay in rising order, since TouchBuff takes the first that fits: d = 0.25 misses
// 0.1 and stops at 0.3, "great". Above 0.8 no band fits and the touch is bad.
constexpr Grade kGrades[] = {
    {0.1f, &InvasionScene_Controller::m_iBuffTouchDravenholtPoint, "invasion_text_dravenholt"},
    {0.3f, &InvasionScene_Controller::m_iBuffTouchGreatPoint, "invasion_text_great"},
    {0.5f, &InvasionScene_Controller::m_iBuffTouchNicePoint, "invasion_text_nice"},
    {0.8f, &InvasionScene_Controller::m_iBuffTouchGoodPoint, "invasion_text_good"},
};
constexpr const char* kBadSprite = "invasion_text_bad";

float LocalX(const engine::GameObject& object) { return object.GetTransform().GetLocalPosition().x; }

}  // namespace

// Maps the kinds MakeBuff draws, 1 to 4, to their pictures; another id gives an empty name.
const char* InvasionScene_Controller::BuffSprite(int id) {
  switch (id) {
    case 1: return "invasion_buff_attack";
    case 2: return "invasion_buff_evasion";
    case 3: return "invasion_buff_awaken";
    case 4: return "invasion_buff_stun";
    default: return "";
  }
}

// --- icons --------------------------------------------------------------------------------

void InvasionScene_Controller::MakeBuff() {
  if (m_pBuffRes == nullptr || m_pInGamePanel == nullptr) return;
  engine::GameObject* spare = nullptr;
  // A spare icon is used before a new one is made. It leaves the free list at once, so it cannot
  // be handed out twice.
  if (!m_lFreeBuffIcons.empty()) {
    spare = m_lFreeBuffIcons.back();
    m_lFreeBuffIcons.pop_back();
  }
  engine::GameObject& icon = spare != nullptr ? *spare : m_pBuffRes->Instantiate(m_pInGamePanel);
  const float markY = m_pBuffDestination != nullptr ? m_pBuffDestination->GetTransform().GetLocalPosition().y : 0.0f;
  // Icons start to the right at the mark's height, and MoveBuffIcons then changes only x.
  icon.GetTransform().SetLocalPosition({420.0f, markY, 0.0f});
  const int kind = m_pRandom->Range(1, 5);
  auto* buff = icon.GetComponent<InvasionScene_Buff>();
  if (buff == nullptr) buff = &icon.AddComponent<InvasionScene_Buff>();
  // A reused icon goes through the same Init as a new one, since it needs the newly drawn kind.
  buff->Init(kind, m_lBuffIconList);
  buff->m_lFreeIconList = &m_lFreeBuffIcons;
  m_lBuffIconList.push_back(&icon);
  // The timer and the wait are renewed together; with the old timer the next frame could spawn
  // another icon.
  m_fBuffMakeTimer = 0.0f;
  NextBuffTimeSet();
}

void InvasionScene_Controller::NextBuffTimeSet() {
  m_fBuffMakeTime = m_pRandom->Range(m_fBuffIocnMakeMinTime, m_fBuffIocnMakeMaxTime);
}

void InvasionScene_Controller::MoveBuffIcons() {
  const float markX = m_pBuffDestination != nullptr ? LocalX(*m_pBuffDestination) : 0.0f;
  // The speed is given in scene units per second while the icons' positions are in panel units,
  // hence the factor.
  const float step = m_fBuffIconMoveSpeed * engine::Time::DeltaTime() * kPanelUnitsPerSceneUnit;
  for (engine::GameObject* icon : m_lBuffIconList) {
    engine::Transform& transform = icon->GetTransform();
    engine::Vector3 p = transform.GetLocalPosition();
    p.x -= step;
    transform.SetLocalPosition(p);
    // The difference is signed: an icon still to the right of the mark gives a negative value and
    // stays. With a limit of 60 and the mark at 0, an icon is dropped once it is left of -60.
    if (markX - p.x > m_fBuffGetMaxDistance) {
      if (auto* buff = icon->GetComponent<InvasionScene_Buff>()) buff->DestoryBuff();
    }
  }
}

// --- touches --------------------------------------------------------------------------------

void InvasionScene_Controller::TouchBuff() {
  // The test for an empty list also guarantees that the search below finds an icon, so nearest is
  // not null after it.
  if (!m_isAttacking || m_lBuffIconList.empty() || m_pBuffDestination == nullptr) return;
  const float markX = LocalX(*m_pBuffDestination);
  engine::GameObject* nearest = nullptr;
  float best = 0.0f;
  for (engine::GameObject* icon : m_lBuffIconList) {
    const float distance = std::fabs(LocalX(*icon) - markX);
    // The strict comparison keeps the earlier icon in the list when two are equally far.
    if (nearest == nullptr || distance < best) {
      nearest = icon;
      best = distance;
    }
  }
  auto* buff = nearest->GetComponent<InvasionScene_Buff>();
  // A touch whose nearest icon is already being removed is dropped, not passed on to the next one,
  // so one icon cannot score twice.
  if (buff == nullptr || buff->GetIsDestroy()) return;

  // The distance as a share of the limit: 15 units with a limit of 60 give 0.25. An icon still far
  // off gives more than 1 and is graded bad, but the touch uses it up all the same.
  const float d = best / m_fBuffGetMaxDistance;
  int points = m_iBuffTouchBadPoint;
  const char* sprite = kBadSprite;
  for (const Grade& grade : kGrades) {
    if (d <= grade.maxD) {
      points = this->*grade.points;
      sprite = grade.sprite;
      break;
    }
  }
  // The same bound as the first row of kGrades; the burst and the sounds below repeat the table's
  // 0.1 and 0.8, so a changed band must be changed here too.
  if (d <= 0.1f) {
    if (engine::GameObject* burst = m_pBuffDestination->FindChild("BoxtouchEffect")) {
      if (auto* effect = burst->GetComponent<engine::fx::ParticleEffect>()) effect->Play();
    }
  }
  // Must come before the icon is removed at the end, because the text takes its place from the
  // icon.
  ShowGrade(*nearest, sprite);

  const char* gradeSound = d <= 0.1f ? "invasion_buff_dravenholt" : (d <= 0.8f ? "invasion_buff_success" : "invasion_buff_fail");
  SoundManager& sound = SoundManager::Instance();
  if (buff->GetId() == m_iNowBuffId) {
    sound.PlayShot(gradeSound);
    m_iBuffPoint += points;
  } else {
    // Another kind: the gauge starts over with it and the earlier points are lost.
    sound.PlayShot(m_iNowBuffId != 0 ? "invasion_buff_fail" : gradeSound);
    // An empty gauge, kind 0, also comes through here and takes its first kind. With 40 points of
    // kind 1, a touch worth 30 on kind 2 leaves 30 points of kind 2.
    m_iNowBuffId = buff->GetId();
    m_iBuffPoint = points;
  }
  if (m_iBuffPoint >= 100) {
    // Fires before the reset, as BuffActive reads the kind from m_iNowBuffId. Points above 100 are
    // not carried over: 90 + 30 fires and leaves 0.
    BuffActive();
    m_iBuffPoint = 0;
    m_iNowBuffId = 0;
  }
  NowBuffUpdate();
  buff->DestoryBuff();
}

void InvasionScene_Controller::ShowGrade(const engine::GameObject& icon, const char* sprite) {
  if (m_pBuffEffect == nullptr || m_pInGamePanel == nullptr) return;
  engine::GameObject& text = m_pBuffEffect->Instantiate(m_pInGamePanel);
  // World positions are copied, so the text lands on the icon whatever their parents are.
  text.GetTransform().SetPosition(icon.GetTransform().GetPosition());
  if (auto* picture = text.GetComponent<engine::ui::Sprite>()) {
    picture->SetSpriteName(sprite);
    picture->SetAlpha(1.0f);
  }
  // The callback runs a second later, when the text may already be gone with its scene, so it
  // holds a checked reference and not a plain pointer.
  engine::Ref<engine::GameObject> self(text);
  engine::tween::NewSequence()
      .Append(engine::tween::LocalMoveY(text, -280.0f, 1.0f))
      .Join(engine::tween::Alpha(text, 0.0f, 1.0f))
      .AppendCallback([self] {
        if (engine::GameObject* object = self.Get()) engine::Destroy(*object);
      })
      .SetTarget(text);
}

void InvasionScene_Controller::NowBuffUpdate() {
  if (m_pInGamePanel == nullptr) return;
  // With an empty gauge the kind is 0: the picture is hidden and its sprite left alone.
  const bool hasKind = m_iNowBuffId >= 1 && m_iNowBuffId <= 4;
  panelui::SetShown(*m_pInGamePanel, "NowBuff/Img", hasKind);
  if (hasKind) panelui::SetSprite(*m_pInGamePanel, "NowBuff/Img", BuffSprite(m_iNowBuffId));
  // 100 is the firing threshold in TouchBuff, so 40 points fill the bar to 0.4.
  panelui::SetBar(*m_pInGamePanel, "NowBuff/Slider", static_cast<float>(m_iBuffPoint) / 100.0f);
}

// --- team buffs -----------------------------------------------------------------------------

void InvasionScene_Controller::BuffActive() {
  const int kind = m_iNowBuffId;
  if (m_pActiveBuffEffect != nullptr) m_pActiveBuffEffect->SetActive(true);
  SoundManager::Instance().PlayShot("invasion_buff_active");
  switch (kind) {
    case 1: {
      // One blow of the whole shelter: every citizen counts, fallen figures and those away
      // on automatic expeditions included.
      int sum = 0;
      for (const auto& citizen : *PlayerManager::GetInst().m_lCharacterList) {
        if (citizen && citizen->m_pData->m_iGrade == 2) sum += CharacterManager::GetInst().GetCharacterAp(*citizen);
      }
      // The sum lands as one hit, so several enemies can fall at once: taking 500 from a full pool
      // of 1000 with five figures gives a quota of 5 - 1 - 2 = 2. It can also end the battle.
      SufferAp(1, sum);
      break;
    }
    case 2:
      // The counters add up, so firing this buff again before the earlier one is used keeps both.
      for (InvasionScene_Unit* unit : m_pMyTeams.m_lUnitList) ++unit->m_iUnconditionalAvoidCnt;
      break;
    case 3:
      for (InvasionScene_Unit* unit : m_pMyTeams.m_lUnitList) ++unit->m_iUnconditionalCriticalCnt;
      break;
    case 4:
      // A fallen figure stays down: only the standing enemies are stunned.
      for (InvasionScene_Unit* unit : m_pEnemyTeams.m_lUnitList) {
        if (!unit->IsDead()) unit->StunStart(2.0f);
      }
      break;
    default:
      break;
  }
  // Tested only after the effect has been applied, so a missing banner costs the display and not
  // the buff.
  if (m_pActiveBuffEffect == nullptr) return;
  panelui::SetSprite(*m_pActiveBuffEffect, "Icon", BuffSprite(kind));
  panelui::SetText(*m_pActiveBuffEffect, "ActiveBuffLabel",
                   LanguageManager::GetInst().GetText("INVASION_BUFF_ACTIVE_" + std::to_string(kind)));
  // A banner shown again within its 3 seconds (0.5 in, 2 held, 0.5 out) would otherwise be hidden
  // early by the older sequence's callback.
  m_pActiveBuffSeq.Kill();
  engine::GameObject& banner = *m_pActiveBuffEffect;
  banner.GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
  engine::Ref<engine::GameObject> self(banner);
  m_pActiveBuffSeq = engine::tween::NewSequence()
                         .Append(engine::tween::Scale(banner, 1.5f, 0.5f))
                         .AppendInterval(2.0f)
                         .Append(engine::tween::Scale(banner, 0.0f, 0.5f))
                         .AppendCallback([self] {
                           // The banner is hidden, not destroyed, because the next buff shows the
                           // same object again.
                           if (engine::GameObject* object = self.Get()) object->SetActive(false);
                         })
                         .SetTarget(banner);
}
