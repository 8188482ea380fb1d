/*
 * Fills one loot message row and supplies the template such a row is built from. The template puts
 * a label on the root and adds an inactive child named "Sprite". Init looks that child up by the
 * same name, so the two must agree, then picks atlas, sprite name and scale from the kind of loot.
 */
#include "explore/PlayScene_ExploreInfoContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "model/ItemManager.h"

void PlayScene_ExploreInfoContent::Init(const std::string& str, Type type, int id) {
  m_strMessage = str;
  m_eType = type;
  m_iItemId = id;
  if (auto* label = GetComponent<engine::ui::Label>()) label->SetText(str);
  engine::GameObject* icon = GetGameObject().FindChild("Sprite");
  auto* sprite = icon != nullptr ? icon->GetComponent<engine::ui::Sprite>() : nullptr;
  // The text is already set here, so a row lacking the icon child or its sprite component still
  // shows its message.
  if (icon == nullptr || sprite == nullptr) return;
  if (type == Type::Normal) {
    icon->SetActive(false);
    return;
  }
  icon->SetActive(true);
  switch (type) {
    case Type::Item: {
      const auto item = ItemManager::GetInst().GetItemData(id);
      const std::string res = item ? item->m_strResName : std::string();
      // An unknown id counts as 0 and lands in the default case, which sets the atlas but no
      // sprite name. A type 3 item with resource name "fox" gets "inven_mask_fox".
      switch (item ? item->m_iType : 0) {
        case 1:
        case 5:
          sprite->SetAtlas(m_pThumbnailAtlas);
          sprite->SetSpriteName("item_" + res);
          break;
        case 2:
          sprite->SetAtlas(m_pInvenAtlas);
          sprite->SetSpriteName("inven_" + res);
          break;
        case 3:
          sprite->SetAtlas(m_pInvenAtlas);
          sprite->SetSpriteName("inven_mask_" + res);
          break;
        case 4:
          sprite->SetAtlas(m_pInvenAtlas);
          sprite->SetSpriteName("inven_pet_" + res);
          break;
        default: sprite->SetAtlas(m_pInvenAtlas); break;
      }
      // Scales the template's 30 by 30 sprite to 39 by 39; gold and rubies stay at 30.
      icon->GetTransform().SetLocalScale({1.3f, 1.3f, 1.0f});
      break;
    }
    case Type::Gold:
    case Type::Ruby:
      sprite->SetAtlas(m_pLobbyAtlas);
      sprite->SetSpriteName(type == Type::Gold ? "lobby_icon_gold" : "lobby_icon_ruby");
      icon->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
      break;
    case Type::Normal: break;
  }
}

std::shared_ptr<const engine::Prefab> ExploreInfoContentTemplate() {
  // The static local is built on the first call, and later calls return the same shared template.
  static const auto row = std::make_shared<const engine::Prefab>("ExploreInfoContent", [](engine::GameObject& root) {
    root.AddComponent<engine::ui::Label>("", 24).SetPivot(engine::ui::Pivot::Left);
    engine::GameObject& icon = engine::GameObject::Create("Sprite", &root);
    icon.GetTransform().SetLocalPosition({-30.0f, 0.0f, 0.0f});
    icon.AddComponent<engine::ui::Sprite>("lobby", "").SetSize(30.0f, 30.0f);
    icon.SetActive(false);
    root.AddComponent<PlayScene_ExploreInfoContent>();
  });
  return row;
}
