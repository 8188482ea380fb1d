#pragma once
// The rows of the stage's result screen: an item of the run's loot (name, count, sell price,
// grade frame, icon and ability lines) and a rescued survivor (portrait, name, job and the
// pollution level as a label and pips). The raid result uses the same item row.
//
// Layout contract (BuildResultItemRow / BuildResultCharacterRow):
//   item row: own sprite (frame), "Name", "Count", "Sprite" (coin), "Gold", "ItemImg" with
//     "Img", "AbilityName1", "AbilityValue1", "AbilityName2", "AbilityValue2";
//   survivor row: own sprite (frame), "CitizenImg" (portrait layers), "Name", "Job",
//     "JobIcon", "PollutionLabel", "PollutionGrid".

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include <vector>

#include "model/CharacterManager.h"
#include "model/ItemManager.h"

namespace engine {
class GameObject;
}

class PlayScene_ItemContent : public engine::Component {
 public:
  /// Fills the row for `count` of item `id`; an id the tables lack leaves the row empty.
  void InitContent(int id, int count);
};

class PlayScene_CharacterContent : public engine::Component {
 public:
  /// Fills the row for a survivor rescued on the run.
  void Init(const CharacterManager::TempCharacterOwn& character) { Init(*character.m_pData, character.m_lEquipItem); }
  void Init(const CharacterManager::CharacterOwn& character) { Init(*character.m_pData, character.m_lEquipItem); }
  void Init(const CharacterManager::CharacterBaseData& base, const std::vector<ItemManager::Item>& equipped);

  /// The grid of pollution pips and the pip template.
  engine::GameObject* m_pPollutionLevelGrid = nullptr;
  std::shared_ptr<const engine::Prefab> m_pPollutionLevel;
};

/// Builds an item row on `root` (its children and its PlayScene_ItemContent).
PlayScene_ItemContent& BuildResultItemRow(engine::GameObject& root, int depth);
/// Builds a survivor row on `root`.
PlayScene_CharacterContent& BuildResultCharacterRow(engine::GameObject& root, int depth);
