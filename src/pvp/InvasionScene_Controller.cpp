// The occupation battle's controller: the draws, the set-up of the two teams and the
// headers, the frame loop.

#include <algorithm>
#include <cmath>
#include <string>

#include "data/GlobalManager.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/fx/WorldSprite.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "frame/SoundManager.h"
#include "frame/SubUtill.h"
#include "net/PlayerManager.h"
#include "pvp/InvasionScene.h"
#include "pvp/InvasionScene_Unit.h"

// --- draws ------------------------------------------------------------------------------------

InvasionRandom::~InvasionRandom() = default;
// The callers rely on b being excluded: EnemyTeamSetting passes a list's size and uses the result
// as an index, and MakeBuff passes 1 and 5 to get a kind from 1 to 4.
int InvasionRandom::Range(int a, int b) { return engine::Random::Range(a, b); }
float InvasionRandom::Range(float a, float b) { return engine::Random::Range(a, b); }

// The source is a function-local static, built on the first call and shared by later callers, so
// nobody may delete it.
InvasionRandom& InvasionRandom::EngineSource() {
  static InvasionRandom source;
  return source;
}

// Angles are in degrees, measured from the +y axis and turning counterclockwise: 0 gives (0, 1)
// and 90 gives (-1, 0).
engine::Vector2 InvasionScene_Controller::GetRandomDir(float minAngle, float maxAngle) {
  constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
  const float radians = m_pRandom->Range(minAngle, maxAngle) * kDegToRad;
  return {-std::sin(radians), std::cos(radians)};
}

// --- life -------------------------------------------------------------------------------------

InvasionScene_Controller::InvasionScene_Controller() = default;
InvasionScene_Controller::~InvasionScene_Controller() = default;

namespace {

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

std::string NickName() { return PlayerManager::GetInst().GetNickName().value_or(""); }

}  // namespace

// The order matters: the occupation is taken before EnemyTeamSetting reads it, and both teams are
// filled before the bars, the AP header and the sorting use them.
void InvasionScene_Controller::Start() {
  engine::GameObject* uiRoot = engine::GameObject::Find("UI Root");
  if (uiRoot != nullptr && !m_pFont.empty()) SubUtill::FontChange(*uiRoot, m_pFont);
  SoundManager& sound = SoundManager::Instance();
  sound.Play("battle", 0, true);
  // The sources must exist before the next line, which dereferences slot 0.
  for (auto& source : m_aInvasionAudio) source = std::make_unique<engine::audio::AudioSource>();
  sound.PlayAudioSource(*m_aInvasionAudio[0], "invasion_start", false);

  m_pOccupation = InvasionManager::GetInst().m_pNowSelectOccupation;
  // Without an occupation the id is 0, which fails the range test below, so the picture keeps the
  // sprite it has.
  const int backGround = m_pOccupation ? m_pOccupation->m_iBackGroundId : 0;
  if (backGround >= 1 && backGround <= 6 && m_pBackGround != nullptr) {
    if (auto* picture = m_pBackGround->GetComponent<engine::fx::WorldSprite>()) {
      // Ids count from 1 and the array from 0: id 6 reads element 5.
      picture->SetSpriteName(m_aBackGrounds[static_cast<std::size_t>(backGround - 1)]);
    }
  }

  // Both groups start from zero because MyTeamSetting adds to the DP pools and appends to the
  // list; old values would otherwise be counted in.
  m_pMyTeams = Group{};
  m_pEnemyTeams = Group{};
  m_lBuffIconList.clear();
  // Room for every icon that can be on the track at once, so that spawning never grows it.
  m_lBuffIconList.reserve(64);
  m_lFreeBuffIcons.clear();
  m_lFreeBuffIcons.reserve(64);
  MyTeamSetting();
  EnemyTeamSetting();
  UpdateDpBar();

  if (m_pMyTeamObj != nullptr) {
    int ap = 0;
    for (const InvasionScene_Unit* unit : m_pMyTeams.m_lUnitList) ap += unit->m_iAp;
    panelui::SetText(*m_pMyTeamObj, "Name", LanguageManager::GetInst().GetText("INVASION_MY_GROUP_NAME", NickName()));
    panelui::SetText(*m_pMyTeamObj, "Ap", std::to_string(ap));
  }
  if (m_pEnemyTeamObj != nullptr && m_pOccupation) {
    const std::string name = Text("INVASION_NAME_" + std::to_string(m_pOccupation->m_iId));
    panelui::SetText(*m_pEnemyTeamObj, "Name", LanguageManager::GetInst().GetText("INVASION_MY_GROUP_NAME", name));
    // The row's AP is per figure, so the header multiplies it: 5 figures of 30 AP show 150. The
    // player's citizens differ, so theirs is summed above.
    panelui::SetText(*m_pEnemyTeamObj, "Ap", std::to_string(m_pOccupation->m_iAp * m_pOccupation->m_iUnitCount));
  }

  NowBuffUpdate();
  // SufferAp's second kill pass goes in list order, so this sorting decides that the weaker
  // figures fall first there.
  SortGroupByApDp(m_pMyTeams);
  SortGroupByApDp(m_pEnemyTeams);
  m_isAttacking = false;

  // A side without a figure cannot fight: it has lost before the first step (the start
  // refuses a shelter without citizens, so this is a shelter emptied meanwhile).
  if (m_pMyTeams.m_lUnitList.empty() || m_pEnemyTeams.m_lUnitList.empty()) {
    // If both sides are empty, the player's side is taken as the loser.
    Group& loser = m_pMyTeams.m_lUnitList.empty() ? m_pMyTeams : m_pEnemyTeams;
    // SufferAp wants the attacking team, so the loser's opponent is passed. One point more than
    // the pool holds drives it below 0 (an empty pool of 0 goes to -1); SufferAp sets it back to 0
    // and takes its normal path to the end.
    SufferAp(&loser == &m_pMyTeams ? 2 : 1, loser.m_iNowDp + 1);
  }
}

// Does what both teams share: the figure, its first destination, speed and team colour. The caller
// still has to set the AP, DP, rates and start position and put the unit in its group's list.
InvasionScene_Unit& InvasionScene_Controller::MakeUnit(const CharacterManager::CharacterOwn& character, int team) {
  engine::GameObject& object = m_pInvasionUnitRes->Instantiate(m_pUnitRoot);
  auto* unit = object.GetComponent<InvasionScene_Unit>();
  if (unit == nullptr) unit = &object.AddComponent<InvasionScene_Unit>();
  unit->Init(character, *this);
  const engine::Vector2 dir = GetRandomDir(0.0f, 360.0f);
  const float reach = m_pRandom->Range(0.5f, 1.5f);
  // The first destination lies on a ring around (0, 2.1), 0.5 to 1.5 away, so that the figures of
  // both teams meet there without heading for one point. An angle of 90 with a reach of 1 gives
  // (-1, 2.1).
  unit->m_vFirstDestinationPos = {0.0f + dir.x * reach, 2.1f + dir.y * reach};
  unit->m_iTeam = team;
  unit->SetMoveSpeed(m_fUnitMoveSpeed);
  if (unit->m_pSkeletonAnim != nullptr) {
    const char* slot = team == 1 ? "teamgreen" : "teamred";
    unit->m_pSkeletonAnim->SetAttachment(slot, slot);
  }
  return *unit;
}

void InvasionScene_Controller::MyTeamSetting() {
  const CharacterManager& characters = CharacterManager::GetInst();
  for (const auto& citizen : *PlayerManager::GetInst().m_lCharacterList) {
    // The null test has to come first, as the grade is read through the citizen. Other grades do
    // not fight.
    if (!citizen || citizen->m_pData->m_iGrade != 2) continue;
    InvasionScene_Unit& unit = MakeUnit(*citizen, 1);
    unit.m_iAp = characters.GetCharacterAp(*citizen);
    unit.m_iDp = characters.GetCharacterNowDp(*citizen);
    const auto dex = characters.GetDexData(citizen->GetDex());
    const auto luck = characters.GetLuckData(citizen->GetLuck());
    // A missing stat row counts as a rate of 0.
    unit.m_iAvoidRate = dex ? dex->m_iInvasionAvoidRate : 0;
    unit.m_iCriticalRate = luck ? luck->m_iInvasionCriticalRate : 0;
    const engine::Vector2 dir = SubUtill::GetRandomMoveDir();
    // A negative spread flips the direction, so the figure can land on either side of the centre.
    const float spread = m_pRandom->Range(-1.5f, 1.5f);
    unit.SetPosition2D({-3.0f + dir.x * spread, -2.4f + dir.y * spread});
    m_pMyTeams.m_lUnitList.push_back(&unit);
    // The pool starts with the citizens' present DP, while the maximum takes their full DP, so
    // wounded citizens start the bar part empty: 40 of 100 and 100 of 100 make 140/200.
    m_pMyTeams.m_iNowDp += unit.m_iDp;
    m_pMyTeams.m_iMaxDp += characters.GetCharacterMaxDp(*citizen);
  }
}

void InvasionScene_Controller::EnemyTeamSetting() {
  // Leaves the enemy list empty, which Start then treats as a lost side.
  if (!m_pOccupation) return;
  const InvasionManager::OccupationData& row = *m_pOccupation;
  CharacterManager& characters = CharacterManager::GetInst();
  // An empty list yields 0, which the equipment loop below reads as nothing drawn.
  auto draw = [this](const std::vector<int>& ids) {
    return ids.empty() ? 0 : ids[static_cast<std::size_t>(m_pRandom->Range(0, static_cast<int>(ids.size())))];
  };
  for (int i = 0; i < row.m_iUnitCount; ++i) {
    // A figure made for this battle only: a base of a default generation, dressed in a
    // drawn mask and suit.
    CharacterManager::CharacterOwn enemy;
    // If no base comes back, the figure keeps the data it was constructed with; the next line
    // writes through the pointer in both cases.
    if (auto base = characters.CreateCharacterBase(draw(row.m_aDefaultGenIds))) enemy.m_pData = std::move(base);
    enemy.m_pData->m_iGrade = 2;
    for (const std::vector<int>* ids : {&row.m_aMaskIds, &row.m_aSuitIds}) {
      const int id = draw(*ids);
      if (id != 0) enemy.m_lEquipItem.push_back(ItemManager::Item{id, 1});
    }
    InvasionScene_Unit& unit = MakeUnit(enemy, 2);
    unit.m_iAp = row.m_iAp;
    // Enemy figures carry no DP of their own; the team's pool comes from the row after the loop.
    // With equal AP too, their sums tie and the stable sort keeps them in creation order.
    unit.m_iDp = 0;
    unit.m_iAvoidRate = row.m_iAvoidRate;
    unit.m_iCriticalRate = row.m_iCriticalRate;
    const engine::Vector2 dir = SubUtill::GetRandomMoveDir();
    const float spread = m_pRandom->Range(-1.5f, 1.5f);
    unit.SetPosition2D({2.6f + dir.x * spread, 6.6f + dir.y * spread});
    m_pEnemyTeams.m_lUnitList.push_back(&unit);
  }
  // The total is for the whole team and does not depend on how many figures were made.
  m_pEnemyTeams.m_iMaxDp = m_pEnemyTeams.m_iNowDp = row.m_iTotalDp;
}

// Sorts upward by AP plus DP: 30 + 20 stands before 40 + 15. Ties keep their earlier order.
void InvasionScene_Controller::SortGroupByApDp(Group& group) {
  std::stable_sort(group.m_lUnitList.begin(), group.m_lUnitList.end(),
                   [](const InvasionScene_Unit* a, const InvasionScene_Unit* b) {
                     return a->m_iAp + a->m_iDp < b->m_iAp + b->m_iDp;
                   });
}

// --- the frame loop -----------------------------------------------------------------------------

void InvasionScene_Controller::Update() {
  const float dt = engine::Time::DeltaTime();
  // The units are updated before the attack flag is tested, because they must move up and engage
  // before the fight can start.
  for (InvasionScene_Unit* unit : m_pMyTeams.m_lUnitList) unit->UnitUpdate(dt);
  for (InvasionScene_Unit* unit : m_pEnemyTeams.m_lUnitList) unit->UnitUpdate(dt);
  // Read after both loops, so a start or an end reached during them already counts in this frame.
  if (!m_isAttacking) return;
  m_fBuffMakeTimer += dt;
  if (m_fBuffMakeTimer >= m_fBuffMakeTime) MakeBuff();
  MoveBuffIcons();
}
