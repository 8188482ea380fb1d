// The raid control's battle: building the battle from the hand-over, stepping the battle
// core on fixed steps, showing its logs on the units and the gate, and the battle's end.

#include "pvp/PvPRaidControl.h"

#include <algorithm>

#include "data/GlobalManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "frame/SceneTransManager.h"
#include "frame/SoundManager.h"
#include "lobby/LobbyHooks.h"
#include "lobby/LobbyScene_CharacterUnit.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_Room.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "model/CharacterManager.h"
#include "net/PlayerManager.h"
#include "pvp/PvPManager.h"
#include "services/AnalyticsManager.h"
#include "services/SocialManager.h"

namespace {

using ViewPoint = SceneTransManager::ViewPoint;

/// The floor whose work slots hold the gate's defenders.
constexpr int kDefenderFloorId = 1;

// A panel with too few children, or a child without a Label, is left as it is; the count is
// checked before the child is fetched.
void SetChildLabel(engine::GameObject& parent, std::size_t index, const std::string& text) {
  if (parent.GetChildCount() <= index) return;
  if (auto* label = parent.GetChild(index).GetComponent<engine::ui::Label>()) label->SetText(text);
}

// The values are matched by position, so their order must follow the fields of PvPRaiderStats.
// They are plain integers, and swapping two would still compile.
PvPRaiderStats StatsOf(const CharacterManager::CharacterOwn& own) {
  return PvPRaiderStats{own.m_iId, own.m_iHp, own.m_iRp, own.GetDex(), own.GetLuck(), own.GetAttackDmg()};
}

}  // namespace

// Creates the squad's units in whatever view is open, but starts the battle core only outside the
// player's own view and only with a seeded generator. On each early return m_isBattleStarted stays
// false, which keeps FixedUpdate idle.
void PvPRaidControl::BattleCreation() {
  m_lBattleUnitList.clear();
  m_isBattleStarted = false;
  m_bGameOver = false;
  m_iShownDraws = 0;
  m_iShownHits = 0;
  const SceneTransManager& trans = SceneTransManager::GetInst();
  const ViewPoint view = trans.GetLobbyViewPoint();
  if (view != ViewPoint::ePlayerView && m_pPvPInfo != nullptr) {
    m_pPvPInfo->SetActive(true);
    const std::string player = PlayerManager::GetInst().GetNickName().value_or("");
    const PvPManager& pvp = PvPManager::GetInst();
    if (view == ViewPoint::eAttackerView) {
      // Child 0 names the attacker and child 1 the defender, so the player's own name moves to
      // child 1 when watching a raid on their shelter.
      SetChildLabel(*m_pPvPInfo, 0, player);
      SetChildLabel(*m_pPvPInfo, 1, pvp.m_pMachedData ? pvp.m_pMachedData->m_strName : std::string());
    } else {
      SetChildLabel(*m_pPvPInfo, 0, pvp.m_strStrikerName);
      SetChildLabel(*m_pPvPInfo, 1, player);
    }
  }
  const CharacterOwnListPtr& squad = trans.GetBattleUnitList();
  if (!squad || m_pLobbyScene == nullptr) return;
  for (const CharacterOwnPtr& own : *squad) {
    if (!own) continue;
    LobbyScene_CharacterUnit& unit = m_pLobbyScene->CreateCharacterUnit(own);
    unit.SetStartState();
    m_lBattleUnitList.push_back(&unit);
  }
  if (view == ViewPoint::ePlayerView) return;
  PvPRandom* random = PvPManager::GetInst().GetRandom();
  if (random == nullptr) return;

  PvPBattleSetup setup;
  // Skips null entries just as the unit loop above does, so squad index i in the core and
  // m_lBattleUnitList[i] mean the same raider.
  for (const CharacterOwnPtr& own : *squad) {
    if (own) setup.squad.push_back(StatsOf(*own));
  }
  // The gate's defenders in the order the reply placed them.
  if (const RoomFloorDataListPtr& floors = trans.GetRoomFloorDataList()) {
    const auto defenderFloor = std::find_if(floors->begin(), floors->end(), [](const RoomFloorDataPtr& f) {
      return f && f->m_iId == kDefenderFloorId;
    });
    if (defenderFloor != floors->end() && trans.GetCharacterOwnList()) {
      // The citizen list drives the order, not the slot number: a citizen in slot 3 listed before
      // one in slot 1 also fires first. Each shot can consume a dodge draw, so a replay needs the
      // same order to reproduce the battle.
      for (const CharacterOwnPtr& citizen : *trans.GetCharacterOwnList()) {
        for (const auto& [slot, worker] : (*defenderFloor)->m_dWorkSlotList) {
          if (worker == citizen && citizen) {
            setup.defenders.push_back({slot, citizen->GetDex(), citizen->GetAttackDmg()});
            citizen->m_fBattleTimer = 0.0f;
          }
        }
      }
    }
  }
  setup.gateHp = trans.GetGateHp();
  // Without a gate room the setup keeps gateX at 0.
  if (LobbyScene_Room* gate = m_pLobbyScene->GetRoomByFloor(m_pLobbyScene->GetGateFloor())) {
    setup.gateX = gate->GetDoorPos().x;
    gate->UpdateGateHpBar();
  }
  if (!m_lBattleUnitList.empty()) {
    // The first unit's speeds stand for the whole squad; with no units the defaults of 1 remain.
    setup.moveXBaseSpeed = m_lBattleUnitList.front()->m_fMoveXBaseSpeed;
    setup.moveYBaseSpeed = m_lBattleUnitList.front()->m_fMoveYBaseSpeed;
  }
  setup.airDmg = GlobalManager::GetInst().GetConstValue_Int("DEFAULT_PVP_AIR_DMG");
  // The core must advance by the same step that drives FixedUpdate, or the battle would run faster
  // or slower than the view.
  setup.fixedStep = engine::Time::FixedDeltaTime();
  m_kCore.Start(setup, *random);
  m_isBattleStarted = true;
  // Start has already logged one jitter draw per raider, and those have nothing to show. With
  // three raiders the cursor begins at 3.
  m_iShownDraws = m_kCore.Draws().size();
}

void PvPRaidControl::FixedUpdate() { BattleTimeCheck(); }

// Advances the core by one step, shows what that step logged, then closes the battle. Showing
// comes before EndBattle so that the final HP values are in place when the result is reported. The
// IsEnded guard makes EndBattle run only once per battle.
void PvPRaidControl::BattleTimeCheck() {
  if (!m_isBattleStarted || m_kCore.IsEnded()) return;
  if (SceneTransManager::GetInst().GetLobbyViewPoint() == ViewPoint::ePlayerView) return;
  m_kCore.Step();
  ShowBattleLogs();
  if (m_kCore.IsEnded()) EndBattle();
}

// Copies the core's state into the view and the handed-over characters. The two cursors persist
// between calls, so each log entry is shown once, and hits are replayed in log order because later
// ones build on earlier ones.
void PvPRaidControl::ShowBattleLogs() {
  const auto& raiders = m_kCore.Raiders();
  for (const int index : m_kCore.Living()) {
    LobbyScene_CharacterUnit* unit = m_lBattleUnitList[static_cast<std::size_t>(index)];
    // Raiders entering the broken gate are no longer placed from the approach; RaidGateBroken
    // takes over their units.
    if (unit != nullptr && raiders[static_cast<std::size_t>(index)].battleStep != PvPBattleCore::kEntering) {
      unit->SetRaidPosition(m_kCore.RaiderX(index), m_kCore.RaiderRise(index));
    }
  }
  const auto& draws = m_kCore.Draws();
  for (; m_iShownDraws < draws.size(); ++m_iShownDraws) {
    const PvPDraw& draw = draws[m_iShownDraws];
    LobbyScene_CharacterUnit* unit = m_lBattleUnitList[static_cast<std::size_t>(draw.raider)];
    // Only the attack kind has something to show. Dodge draws are passed over here, as their
    // outcome arrives in the hit log as a Shot or a Miss.
    if (draw.kind == PvPDrawKind::AttackKind && unit != nullptr) unit->StartRaidAttack(draw.iValue);
  }
  SceneTransManager& trans = SceneTransManager::GetInst();
  const CharacterOwnListPtr& squad = trans.GetBattleUnitList();
  LobbyScene_Room* gate = m_pLobbyScene != nullptr ? m_pLobbyScene->GetRoomByFloor(m_pLobbyScene->GetGateFloor())
                                                   : nullptr;
  const auto& hits = m_kCore.Hits();
  for (; m_iShownHits < hits.size(); ++m_iShownHits) {
    const PvPHit& hit = hits[m_iShownHits];
    // Hits on the gate, its break and the end carry no target (-1), so they have no unit; the unit
    // is also null for a raider that fell earlier.
    LobbyScene_CharacterUnit* unit =
        hit.target >= 0 ? m_lBattleUnitList[static_cast<std::size_t>(hit.target)] : nullptr;
    switch (hit.kind) {
      case PvPHitKind::Gate:
        // The HP is stored before the bar is refreshed, so the bar does not lag one hit behind.
        trans.SetGateHp(hit.hp);
        if (gate != nullptr) gate->UpdateGateHpBar();
        break;
      case PvPHitKind::Shot:
      case PvPHitKind::Air:
        // The squad list is checked apart from the unit list because InitializeBattleUnit can
        // empty it while the units remain.
        if (squad && static_cast<std::size_t>(hit.target) < squad->size()) {
          CharacterManager::CharacterOwn& own = *(*squad)[static_cast<std::size_t>(hit.target)];
          own.m_iHp = hit.hp;
          own.m_iRp = hit.rp;
        }
        if (hit.kind == PvPHitKind::Shot) FireFromGate(hit.source);
        if (unit != nullptr) unit->RefreshHPBar();
        break;
      case PvPHitKind::Miss:
        FireFromGate(hit.source);
        break;
      case PvPHitKind::Fall:
        if (squad && static_cast<std::size_t>(hit.target) < squad->size()) {
          (*squad)[static_cast<std::size_t>(hit.target)]->m_iHp = hit.hp;
        }
        if (unit != nullptr) unit->RaidFall();
        // The entry is set to null, not erased, since the log addresses raiders by squad index.
        // When raider 1 of three falls, raider 2 must still be found at index 2.
        m_lBattleUnitList[static_cast<std::size_t>(hit.target)] = nullptr;
        break;
      case PvPHitKind::GateBreak:
        m_bGameOver = true;
        // The gate shows 0 while it breaks; the End hit later in the log then stores the final
        // value, which the core sets to 1 for a broken gate.
        trans.SetGateHp(0);
        if (gate != nullptr) {
          gate->m_pElevatorDoorAnim->SetAnimation(0, "broken", false);
          gate->m_pElevatorDoorAnim->SetAnimation(1, "open", false);
          gate->UpdateGateHpBar();
        }
        for (LobbyScene_CharacterUnit* raider : m_lBattleUnitList) {
          if (raider != nullptr) raider->RaidGateBroken();
        }
        break;
      case PvPHitKind::End:
        // Only the stored HP changes here. The bar is not refreshed, and BuildBattleEndBody sends
        // this value as "gateHp".
        trans.SetGateHp(hit.hp);
        break;
    }
  }
}

// The slot number picks both the animation and its track, so slot 3 plays "fire_3" on track 3 and
// defenders firing together do not cut each other off. The sound comes before the range check and
// is heard even for a slot without a track.
void PvPRaidControl::FireFromGate(int iSlot) {
  if (SoundManager::HasInstance()) SoundManager::Instance().PlayShot("weapon-sound3");
  static constexpr const char* kFire[] = {"fire_0", "fire_1", "fire_2", "fire_3", "fire_4",
                                          "fire_5", "fire_6", "fire_7"};
  if (iSlot < 0 || iSlot >= LobbySkeleton::kTrackCount || m_pLobbyScene == nullptr) return;
  if (LobbyScene_Room* gate = m_pLobbyScene->GetRoomByFloor(m_pLobbyScene->GetGateFloor())) {
    gate->m_pElevatorDoorAnim->SetAnimation(iSlot, kFire[iSlot], false);
  }
}

void PvPRaidControl::EndBattle() {
  m_bGameOver = true;
  PvPManager& pvp = PvPManager::GetInst();
  // Set before anything else uses it: the trace, the analytics call, the achievement and the live
  // branch of ParsePvPBattleEnd all take the outcome from here.
  pvp.m_isWin = m_kCore.IsAttackerWin();
  // One line per battle: its seed, outcome, length and a digest of its hit log, so a live
  // battle and its replay can be told apart or matched from the trace.
  std::uint64_t digest = 1469598103934665603ULL;
  for (const PvPHit& hit : m_kCore.Hits()) {
    // The order of these fields and of the hits is part of the digest, so changing either makes
    // new digests incomparable with earlier traces.
    for (const std::int32_t value : {hit.step, static_cast<std::int32_t>(hit.kind), hit.source, hit.target, hit.damage,
                                     hit.hp, hit.rp}) {
      // The cast to 32 unsigned bits turns -1 into 4294967295 instead of spreading its sign over
      // all 64 bits. The multiplication wraps, which is well defined for unsigned values.
      digest = (digest ^ static_cast<std::uint32_t>(value)) * 1099511628211ULL;
    }
  }
  LobbyHooks::Get().Trace("pvp-battle seed " + std::to_string(pvp.GetSeed()) + " attacker-win " +
                          (pvp.m_isWin ? "1" : "0") + " steps " + std::to_string(m_kCore.GetStepCount()) + " hits " +
                          std::to_string(m_kCore.Hits().size()) + " digest " + std::to_string(digest));
  AnalyticsManager::GetInst().PvPAttack(pvp.m_isWin);
  // Only the attacker sends the result to the server. Any other view finishes locally, with the
  // outcome turned round because the watcher is on the defending side.
  if (SceneTransManager::GetInst().GetLobbyViewPoint() == ViewPoint::eAttackerView) {
    if (m_pLobbyScene != nullptr && m_pLobbyScene->m_pLobbyWebRequest != nullptr) {
      m_pLobbyScene->m_pLobbyWebRequest->PvPBattleEnd();
    }
    if (pvp.m_isWin) SocialManager::GetInst().ReportProgress("Achievement_5", 100.0f);
  } else {
    PvPBattleEndComplete(!pvp.m_isWin);
  }
}

// Releases the squad after a raid. Only in the attacker's view do the raiders join the player's
// waiting list, so characters from a watched report never end up among the player's own.
void PvPRaidControl::InitializeBattleUnit() {
  SceneTransManager& trans = SceneTransManager::GetInst();
  const CharacterOwnListPtr& squad = trans.GetBattleUnitList();
  if (!squad) return;
  const bool isAttacker = trans.GetLobbyViewPoint() == ViewPoint::eAttackerView;
  for (const CharacterOwnPtr& own : *squad) {
    if (!own) continue;
    own->m_isBattleEnb = false;
    if (isAttacker) {
      own->m_iExploreWaitType = 2;
      PlayerManager::GetInst().m_lExploreWaitList->push_back(own);
    }
  }
  // Empties the list itself instead of replacing the pointer, so everyone sharing it sees an empty
  // squad.
  squad->clear();
}

// Needs a finished battle: EndBattle supplies the outcome and the last End hit the gate HP. The
// squad and enemy parts hold whatever SaveStrikers and ParsePvPAttackData stored earlier.
TolvyJson::PlainMap PvPRaidControl::BuildBattleEndBody() {
  const PvPManager& pvp = PvPManager::GetInst();
  TolvyJson::PlainMap perSrl;
  for (const CharacterOwnPtr& own : *pvp.m_lBattleUnitList) {
    if (own) perSrl.Set(std::to_string(own->m_iId), TolvyJson::PlainMap{{"hp", own->m_iHp}, {"rp", own->m_iRp}});
  }
  TolvyJson::PlainMap report;
  // The seed travels with both sides' data, since a replay needs all three to produce the same
  // logs.
  report.Add("randomSeed", pvp.GetSeed());
  // Inverted because the report is read from the defender's side: a broken gate gives false here
  // and true in the body's own "isWin" below.
  report.Add("isWin", !pvp.m_isWin);
  report.Add("striker", pvp.m_pMyStrikers);
  report.Add("strikerName", PlayerManager::GetInst().GetNickName().value_or(""));
  report.Add("enemy", pvp.m_pEnemyData);
  TolvyJson::PlainMap body;
  body.Add("isWin", pvp.m_isWin);
  body.Add("gateHp", SceneTransManager::GetInst().GetGateHp());
  body.Add("characterPerSrl", std::move(perSrl));
  body.Add("report", std::move(report));
  return body;
}
