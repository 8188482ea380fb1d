#pragma once
// One row of the HUD's loot message grid: a label with the message and a child sprite
// "Sprite" with the icon of the item, the gold or the rubies.

#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Prefab;
}

class PlayScene_ExploreInfoContent : public engine::Component {
 public:
  enum class Type : int { Normal = 0, Gold = 1, Ruby = 2, Item = 3 };

  /// Stores the message and shows it; type Normal hides the icon, the others show theirs.
  void Init(const std::string& str, Type type, int id);

  Type m_eType = Type::Normal;
  std::string m_strMessage;
  int m_iItemId = 0;
  /// Atlas names of the icons (set on the object).
  std::string m_pInvenAtlas = "inven";
  std::string m_pLobbyAtlas = "lobby";
  std::string m_pThumbnailAtlas = "thumbnail";
};

/// The template of a message row.
std::shared_ptr<const engine::Prefab> ExploreInfoContentTemplate();
