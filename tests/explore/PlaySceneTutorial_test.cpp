// The tutorial's end of a run, applied on the device: the loot reaches the explorer and the
// rescued survivors get serials of their own that no server citizen can have.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "data/MonsterManager.h"
#include "engine/core/GameObject.h"
#include "explore/PlayScene_Controller.h"
#include "explore/PlayScene_Tutorial.h"
#include "explore/StageFixture.h"
#include "net/PlayerManager.h"

namespace {

class PlaySceneTutorialTest : public stagetest::StageTest {};

TEST_F(PlaySceneTutorialTest, TheRunReachesTheExplorerAndEverySurvivorHasItsOwnTemporarySerial) {
  PlayerManager& player = PlayerManager::GetInst();
  player.SetGold(5);
  player.SetRuby(1);
  player.m_pSelectCharacter = Citizen();
  player.m_pSelectCharacter->m_iId = -1;
  player.m_pSelectCharacter->m_lHaveItem.push_back(ItemManager::Item{999, 9});
  engine::GameObject& holder = engine::GameObject::Create("SceneController");
  PlayScene_Controller& scene = holder.AddComponent<PlayScene_Controller>();
  scene.m_iGetGold = 40;
  scene.m_iGetRuby = 2;
  scene.m_dGetItemList = {{101, 2}, {102, 1}};
  const int monster = MonsterManager::GetInst().m_lMonsterDataList.front()->m_iId;
  scene.m_lKillMonsterList = {monster};
  for (const char* name : {"Ann", "Ben", "Cy"}) {
    auto survivor = std::make_shared<CharacterManager::CharacterOwn>();
    survivor->m_iId = 1;
    survivor->m_pData->m_strName = name;
    survivor->m_lEquipItem.push_back(ItemManager::Item{201, 1});
    scene.m_lGetCharacterList.push_back(survivor);
  }

  playtutorial::ExploreExit(scene);

  EXPECT_EQ(player.GetGold(), 45);
  EXPECT_EQ(player.GetFreeRuby(), 3);
  const CharacterManager::CharacterOwn& explorer = *player.m_pSelectCharacter;
  ASSERT_EQ(explorer.m_lHaveItem.size(), 2u);
  EXPECT_EQ(explorer.m_lHaveItem[0].m_iId, 101);
  EXPECT_EQ(explorer.m_lHaveItem[0].m_iCount, 2);
  EXPECT_EQ(explorer.m_lHaveItem[1].m_iId, 102);
  EXPECT_TRUE(MonsterManager::GetInst().m_lMonsterDataList.front()->m_isKill);
  // Each survivor keeps its look and equipment under a serial of its own below the
  // tutorial citizen's -1.
  ASSERT_EQ(explorer.m_lRescueCharacter.size(), 3u);
  std::set<int> serials;
  for (std::size_t i = 0; i < 3; ++i) {
    const CharacterManager::CharacterOwn& rescued = *explorer.m_lRescueCharacter[i];
    EXPECT_EQ(rescued.m_iId, -2 - static_cast<int>(i));
    serials.insert(rescued.m_iId);
    EXPECT_EQ(rescued.m_pData->m_strName, scene.m_lGetCharacterList[i]->m_pData->m_strName);
    ASSERT_EQ(rescued.m_lEquipItem.size(), 1u);
    EXPECT_EQ(rescued.m_lEquipItem[0].m_iId, 201);
  }
  EXPECT_EQ(serials.size(), 3u);
}

}  // namespace
