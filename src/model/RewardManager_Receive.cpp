// The steps of a server reward list that change the citizen, buff and item models: they
// live beside those models so that the reward catalogue below them needs none of them.

#include <memory>
#include <string>
#include <utility>

#include "data/RewardManager.h"
#include "json/JsonObject.h"
#include "model/BuffManager.h"
#include "model/CharacterManager.h"
#include "model/InventoryManager.h"
#include "model/ItemManager.h"
#include "net/PlayerManager.h"

void RewardManager::ParsePrepareBuffReward(std::int32_t id, std::int32_t count) {
  BuffManager::GetInst().AddPrepareBuff(id, count);
}

void RewardManager::ParseCharacterReward(std::string_view data) {
  const auto object = TolvyJson::RequireObject(TolvyJson::JsonTextParser::Parse(data), "reward citizen");
  CharacterManager& characters = CharacterManager::GetInst();
  CharacterManager::CharacterOwnPtr citizen = characters.CreateCharacterOwn(*object);
  // CreateCharacterOwn marks the named citizen too; the reward marks it in its own right.
  if (citizen->m_iNamedId != 0) {
    if (const auto named = characters.GetCitizenNamedData(citizen->m_iNamedId)) {
      named->m_isCollect = true;
    }
  }
  PlayerManager& player = PlayerManager::GetInst();
  if (!player.m_lWaitCharacterList) {
    player.m_lWaitCharacterList = std::make_shared<CharacterManager::CharacterOwnList>();
  }
  player.m_lWaitCharacterList->push_back(std::move(citizen));
}

void RewardManager::ParseItemReward(std::int32_t id, std::int32_t count) {
  const auto item = ItemManager::GetInst().GetItemData(id);
  if (!item) {
    throw RewardDataError("reward item " + std::to_string(id) + " has no catalogue row");
  }
  item->m_isCollect = true;
  InventoryManager::GetInst().AddItems(id, count);
}
