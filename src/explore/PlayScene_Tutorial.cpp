/*
 * Applies a finished run to the player's data on the device, and marks boxes and survivors with
 * the tutorial pointer. At the end of a run the controller's tallies flow into the player, the
 * selected explorer and the monster table, and rescued survivors become new records of the
 * explorer. Only then is mission progress saved and the scene's web component told to finish as
 * after an accepted exit. Without a selected explorer the goods and monster marks are still
 * applied.
 */
#include "explore/PlayScene_Tutorial.h"

#include <cmath>
#include <memory>

#include "data/MonsterManager.h"
#include "explore/BoxObj.h"
#include "explore/Character.h"
#include "explore/CharacterObj.h"
#include "explore/PlayScene_Controller.h"
#include "explore/PlayScene_WebRequest.h"
#include "model/CharacterManager.h"
#include "model/MissionManager.h"
#include "model/Saturate.h"
#include "net/PlayerManager.h"

namespace playtutorial {

void PutCursors(PlayScene_Controller& scene) {
  for (const auto& [number, stage] : scene.GetStageMap()) {
    if (!stage) continue;
    for (const auto& box : stage->m_pItemBoxObjs) {
      if (BoxObj* b = box.Get()) b->SetCursor();
    }
    for (const auto& survivor : stage->m_pCharacterObjs) {
      if (CharacterObj* s = survivor.Get()) s->SetCursor();
    }
  }
}

void ExploreExit(PlayScene_Controller& scene) {
  PlayerManager& player = PlayerManager::GetInst();
  const CharacterManager::CharacterOwnPtr explorer = player.m_pSelectCharacter;
  player.SetGold(saturate::Add(player.GetGold(), scene.m_iGetGold));
  player.SetRuby(saturate::Add(player.GetFreeRuby(), scene.m_iGetRuby));
  if (explorer) {
    if (const Character* unit = scene.m_pChar) {
      // The casts drop the fraction, so 7.9 is kept as 7, while 0.4 becomes 1 and not 0.
      explorer->m_iHp = unit->GetHp() < 1.0f ? 1 : static_cast<int>(unit->GetHp());
      explorer->m_iRp = static_cast<int>(unit->GetRp());
    }
    explorer->m_lHaveItem.clear();
    for (const auto& [id, count] : scene.m_dGetItemList) explorer->m_lHaveItem.push_back(ItemManager::Item{id, count});
  }
  MonsterManager& monsters = MonsterManager::GetInst();
  for (const int id : scene.m_lKillMonsterList) {
    for (const auto& row : monsters.m_lMonsterDataList) {
      if (row && row->m_iId == id) {
        row->m_isKill = true;
        break;
      }
    }
  }
  if (explorer) {
    int serial = -2;
    for (const auto& rescued : scene.m_lGetCharacterList) {
      if (!rescued) continue;
      auto own = std::make_shared<CharacterManager::CharacterOwn>();
      // The serial moves on only for a survivor that exists: with the second of three null, the
      // others get -2 and -3.
      own->m_iId = serial--;
      *own->m_pData = *rescued->m_pData;
      own->m_lEquipItem = rescued->m_lEquipItem;
      explorer->m_lRescueCharacter.push_back(std::move(own));
    }
  }
  MissionManager::GetInst().SaveMissionProgressAfterExplore();
  player.m_isExploreGetAdBox = false;
  if (scene.m_pPlayWebRequest != nullptr) scene.m_pPlayWebRequest->ExploreExitComplete(false);
}

}  // namespace playtutorial
