// The lobby citizen unit as a raid attacker: what the raid control shows of the battle
// core's decisions (placement, run, attack, fall, the walk into the broken gate) and the
// unit's HP and RP bars.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Slider.h"
#include "frame/PanelUi.h"
#include "frame/SoundManager.h"
#include "lobby/LobbyScene_CharacterUnit.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"

namespace {

// Turns a raid's outcome into what a raider unit shows: SetRaidStartState puts it in the gate
// room, SetRaidPosition then moves it in that room's local coordinates, and StartRaidAttack,
// RaidGateBroken and RaidFall switch animation, sound and tweens. The walk and the death delay
// share the unit's single move sequence, so a fall during the walk replaces it. RefreshHPBar
// builds its bars on first use.
constexpr const char* kAttackSounds[] = {"a1", "a2", "a3"};
// Indexed by the same kind as the sounds, so kind 1 pairs "a2" with "attack_pipewrench". Both
// arrays need three entries to match the range check in StartRaidAttack.
constexpr const char* kAttackAnimations[] = {"attack_bat", "attack_pipewrench", "attack_powersaw"};

}  // namespace

void LobbyScene_CharacterUnit::SetRaidStartState() {
  m_iBattleStep = 1;
  if (m_pLobbyScene != nullptr) m_iNowFloor = m_pLobbyScene->GetGateFloor();
  m_isHpLackIcon = false;
  m_isRandomEventIcon = false;
  m_isDesireIcon = false;
  m_isCureCompleteIcon = false;
  RefreshHPBar();
  m_pSkeletonAnim->m_isFlipX = true;
  m_pSkeletonAnim->SetAnimation(0, "run", true);
  LobbyScene_Room* gate = GateRoom();
  if (gate == nullptr) return;
  const int index = m_pCharacterOwn ? m_pCharacterOwn->m_iBattleIndex : 0;
  const float walkY = gate->GetWalkYPos();
  // Squad index 0 starts at x = -4.0, index 2 at -5.2, so higher indexes queue further left.
  PlaceIn(*gate, {static_cast<float>(index) * -0.6f - 4.0f, walkY, walkY + m_fBaseZPos});
}

void LobbyScene_CharacterUnit::SetRaidPosition(float x, float rise) {
  LobbyScene_Room* gate = GateRoom();
  if (gate == nullptr) return;
  // The mirroring is taken off here and not put back, so a raider that has passed the door keeps
  // facing left even if a later x is smaller.
  if (x > gate->GetDoorPos().x) m_pSkeletonAnim->m_isFlipX = false;
  const float walkY = gate->GetWalkYPos();
  // The rise lifts y alone; z still comes from the walk line, so the raider's draw depth does not
  // change while it is raised.
  GetTransform().SetLocalPosition({x, walkY + rise, walkY + m_fBaseZPos});
}

void LobbyScene_CharacterUnit::StartRaidAttack(int kind) {
  if (kind < 0 || kind > 2) return;
  m_strAttackSoundName = kAttackSounds[kind];
  if (SoundManager::HasInstance()) SoundManager::Instance().PlayAudioSource(m_kAudioSource, m_strAttackSoundName, true);
  m_pSkeletonAnim->SetAnimation(0, kAttackAnimations[kind], true);
  m_iBattleStep = 2;
}

void LobbyScene_CharacterUnit::RaidGateBroken() {
  m_iBattleStep = 3;
  // Killed before the gate lookup, so the raider stops even when there is no gate room and the
  // method returns early.
  m_pMoveSequence.Kill();
  if (SoundManager::HasInstance()) SoundManager::Instance().StopAudioSource(m_kAudioSource);
  m_pSkeletonAnim->SetAnimation(0, "idle", true);
  LobbyScene_Room* gate = GateRoom();
  if (gate == nullptr) return;
  const engine::Vector2 door = gate->GetDoorPos();
  const float x = GetTransform().GetLocalPosition().x;
  const float distance = door.x > x ? door.x - x : x - door.x;
  const float rise = GetTransform().GetLocalPosition().y - (door.y - 0.4f);
  // Durations are distance over speed, so both distances are made positive: 3 units at speed 1.5
  // take 2 s. A speed of zero gives a duration of 0 instead of a division by zero.
  const float yTime = m_fMoveYBaseSpeed > 0.0f ? (rise < 0.0f ? -rise : rise) / m_fMoveYBaseSpeed : 0.0f;
  engine::tween::Sequence& walk = NewMoveSequence();
  walk.SetUpdate(engine::tween::UpdateType::Fixed);
  walk.AppendInterval(2.0f);
  walk.AppendCallback([this] { m_pSkeletonAnim->SetAnimation(0, "walk", true); });
  walk.Append(engine::tween::LocalMoveX(GetGameObject(), door.x,
                                         m_fMoveXBaseSpeed > 0.0f ? distance / m_fMoveXBaseSpeed : 0.0f));
  // Runs after the x move has ended; the joined z tween shares its start and duration, so height
  // and depth arrive together.
  walk.Append(engine::tween::LocalMoveY(GetGameObject(), door.y - 0.4f, yTime));
  walk.Join(engine::tween::LocalMoveZ(GetGameObject(), -1.9f, yTime));
  walk.Play();
}

void LobbyScene_CharacterUnit::RaidFall() {
  m_pMoveSequence.Kill();
  if (SoundManager::HasInstance()) SoundManager::Instance().StopAudioSource(m_kAudioSource);
  m_pSkeletonAnim->SetAnimation(0, "dead", false);
  RefreshHPBar();
  engine::tween::Sequence& end = NewMoveSequence();
  end.SetUpdate(engine::tween::UpdateType::Fixed);
  end.AppendInterval(3.0f);
  end.AppendCallback([this] { engine::Destroy(GetGameObject()); });
  end.Play();
}

void LobbyScene_CharacterUnit::RefreshHPBar() {
  engine::GameObject* bar = GetGameObject().FindChild("HPBar");
  if (bar == nullptr) {
    bar = &engine::GameObject::Create("HPBar", &GetGameObject());
    bar->GetTransform().SetLocalPosition({0.0f, 1.2f, 0.0f});
    // The creation order fixes the child indexes read below: 0 is RP, 1 is HP.
    for (const char* name : {"Rp", "Hp"}) engine::GameObject::Create(name, bar).AddComponent<engine::ui::ProgressBar>();
  }
  bar->SetActive(true);
  if (!m_pCharacterOwn || bar->GetChildCount() < 2) return;
  const CharacterManager& characters = CharacterManager::GetInst();
  const int maxRp = characters.GetMaxRp(*m_pCharacterOwn);
  const int maxHp = characters.GetMaxHp(*m_pCharacterOwn);
  if (auto* rp = bar->GetChild(0).GetComponent<engine::ui::ProgressBar>()) {
    // The casts keep the fraction: 30 of 40 gives 0.75, where integer division would give 0.
    rp->SetValue(maxRp > 0 ? static_cast<float>(m_pCharacterOwn->m_iRp) / static_cast<float>(maxRp) : 0.0f);
  }
  if (auto* hp = bar->GetChild(1).GetComponent<engine::ui::ProgressBar>()) {
    hp->SetValue(maxHp > 0 ? static_cast<float>(m_pCharacterOwn->m_iHp) / static_cast<float>(maxHp) : 0.0f);
  }
}
