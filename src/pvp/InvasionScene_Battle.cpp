// The occupation battle's fight: its start when every figure is engaged, the damage to the
// DP pools with the kill quota, the bars, and the end.

#include <charconv>
#include <string>
#include <string_view>

#include "engine/audio/Audio.h"
#include "engine/ui/Label.h"
#include "frame/PanelUi.h"
#include "frame/SoundManager.h"
#include "pvp/InvasionScene.h"
#include "pvp/InvasionScene_Unit.h"

namespace {

using UnitState = InvasionScene_Unit::UnitState;

/// Plays `clip` looping on `source` unless it plays that clip already.
void KeepPlaying(engine::audio::AudioSource* source, std::string_view clip) {
  if (source == nullptr) return;
  if (source->isPlaying() && source->clip && source->clip->name == clip) return;
  SoundManager::Instance().PlayAudioSource(*source, clip, true);
}

bool AllIn(const InvasionScene_Controller::Group& group, UnitState state) {
  for (const InvasionScene_Unit* unit : group.m_lUnitList) {
    if (unit->GetUnitState() != state) return false;
  }
  return true;
}

}  // namespace

void InvasionScene_Controller::AllAttackCheck() {
  KeepPlaying(m_aInvasionAudio[0].get(), "invasion_battle_start");
  KeepPlaying(m_aInvasionAudio[1].get(), "invasion_battle");
  if (m_isGameover || m_pMyTeams.m_lUnitList.empty() || m_pEnemyTeams.m_lUnitList.empty()) return;
  if (AllIn(m_pMyTeams, UnitState::Attack) && AllIn(m_pEnemyTeams, UnitState::Attack)) {
    m_isAttacking = true;
    m_fBuffMakeTimer = 0.0f;
    m_fBuffMakeTime = m_pRandom->Range(m_fBuffIocnMakeMinTime, m_fBuffIocnMakeMaxTime);
  }
}

void InvasionScene_Controller::KillUnit(Group& attackers, InvasionScene_Unit& unit) {
  unit.SetUnitState(UnitState::Dead);
  for (InvasionScene_Unit* attacker : attackers.m_lUnitList) {
    if (!attacker->IsDead() && attacker->GetCurrentTarget() == &unit) attacker->SetUnitState(UnitState::TargetMove);
  }
}

void InvasionScene_Controller::SufferAp(int team, int damage) {
  // After the end no hit counts.
  if (m_isGameover) return;
  Group& attackers = TeamOf(team);
  Group& defenders = OpponentsOf(team);
  defenders.m_iNowDp -= damage;
  if (defenders.m_iNowDp <= 0) {
    defenders.m_iNowDp = 0;
    for (InvasionScene_Unit* unit : defenders.m_lUnitList) {
      if (!unit->IsDead()) unit->SetUnitState(UnitState::Dead);
    }
    for (InvasionScene_Unit* unit : attackers.m_lUnitList) {
      if (!unit->IsDead()) unit->SetUnitState(UnitState::Victory);
    }
    Gameover();
    UpdateDpBar();
    return;
  }
  // As many defender figures lie dead as the pool has lost fifths (for five figures): the
  // last falls only at 0.
  const int n = static_cast<int>(defenders.m_lUnitList.size());
  const float share = defenders.m_iMaxDp > 0
                          ? static_cast<float>(defenders.m_iNowDp) / static_cast<float>(defenders.m_iMaxDp)
                          : 0.0f;
  const int quota = n - 1 - static_cast<int>(static_cast<float>(n) * share);
  int dead = 0;
  for (const InvasionScene_Unit* unit : defenders.m_lUnitList) {
    if (unit->IsDead()) ++dead;
  }
  if (dead < quota) {
    // First the figures the attackers are fighting, then any in list order.
    for (InvasionScene_Unit* attacker : attackers.m_lUnitList) {
      if (dead >= quota) break;
      InvasionScene_Unit* target = attacker->GetCurrentTarget();
      if (attacker->GetUnitState() != UnitState::Attack || target == nullptr || target->IsDead()) continue;
      KillUnit(attackers, *target);
      ++dead;
    }
    for (InvasionScene_Unit* unit : defenders.m_lUnitList) {
      if (dead >= quota) break;
      if (unit->IsDead()) continue;
      KillUnit(attackers, *unit);
      ++dead;
    }
  }
  UpdateDpBar();
}

void InvasionScene_Controller::UpdateDpBar() {
  auto draw = [](const Group& group, engine::ui::Label* label, engine::GameObject* header) {
    if (label != nullptr) {
      // "now/max" written in place: a hit redraws the bars and makes no text on the heap.
      char text[32];
      char* end = std::to_chars(text, text + 15, group.m_iNowDp).ptr;
      *end++ = '/';
      end = std::to_chars(end, text + sizeof text, group.m_iMaxDp).ptr;
      label->SetText(std::string_view(text, static_cast<std::size_t>(end - text)));
    }
    if (header != nullptr) {
      const float fill = group.m_iMaxDp > 0 ? static_cast<float>(group.m_iNowDp) / static_cast<float>(group.m_iMaxDp) : 0.0f;
      panelui::SetBar(*header, "Slider", fill);
    }
  };
  draw(m_pMyTeams, m_pMyTeamDpLabel, m_pMyTeamObj);
  draw(m_pEnemyTeams, m_pEnemyTeamDpLabel, m_pEnemyTeamObj);
}

void InvasionScene_Controller::Gameover() {
  if (m_isGameover) return;
  m_isGameover = true;
  for (auto& source : m_aInvasionAudio) {
    if (source) SoundManager::Instance().StopAudioSource(*source);
  }
  m_isAttacking = false;
  ShowGameResult(3.0f);
}
