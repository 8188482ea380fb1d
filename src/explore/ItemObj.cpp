// Sections: the citizen behind a hit area, depth, floor pickups and their take routines,
// buff pickups.
#include "explore/ItemObj.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/WorldSprite.h"
#include "explore/Character.h"
#include "explore/PlayScene_Controller.h"
#include "frame/LanguageManager.h"
#include "frame/SoundManager.h"
#include "model/BuffManager.h"
#include "model/ItemManager.h"

namespace {

// Stays silent while no sound manager exists, so a pickup can still be taken without one.
void PlayShot(std::string_view name) {
  if (SoundManager::HasInstance()) SoundManager::Instance().PlayShot(name);
}

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

/// Deactivates the pickup now and destroys it at the end of the frame.
void TakeAway(engine::GameObject& pickup) {
  pickup.SetActive(false);
  engine::Destroy(pickup);
}

}  // namespace

Character* CharacterOfTarget(engine::Component& collider) {
  engine::GameObject& object = collider.GetGameObject();
  // The tag sits on the hit area, while the Character component sits on its direct parent. An
  // untagged collider, a tagged object without a parent, or a parent that is no citizen all give
  // null.
  if (!object.CompareTag("Character_Target")) return nullptr;
  engine::GameObject* parent = object.GetParent();
  return parent != nullptr ? parent->GetComponent<Character>() : nullptr;
}

// --- depth ----------------------------------------------------------------------------------

void ObjBase::Start() {
  engine::Transform& t = GetTransform();
  const engine::Vector3 p = t.GetPosition();
  // Depth follows height: y = 5 gives z = 0.5 and y = -5 gives -0.5. It is computed once, so an
  // object moved after its start keeps the old depth.
  t.SetPosition({p.x, p.y, 0.1f * p.y});
}

// --- floor pickups ------------------------------------------------------------------------------

void ItemObj::Init(const Item& item) {
  // The record is kept before the picture is looked up, so a pickup without a sprite still gives
  // its contents.
  m_pItemData = item;
  engine::fx::WorldSprite* img = m_pItemImg.Get();
  if (img == nullptr) return;
  switch (item.m_iType) {
    case Type::Items: {
      const auto row = ItemManager::GetInst().GetItemData(item.m_iRefId);
      // An item id without a data row leaves the sprite as it was.
      if (!row) break;
      const char* prefix = nullptr;
      switch (row->m_iType) {
        case 1: prefix = "Material_"; break;
        case 2: prefix = "Equip_Suit_"; break;
        case 3: prefix = "Equip_Mask_"; break;
        case 4: prefix = "Equip_Bot_"; break;
        case 5: prefix = "ProductPrint_"; break;
        default: break;
      }
      // The row's type chooses the sprite family: type 2 with resource name "A" shows
      // "Equip_Suit_A". A type outside 1 to 5 has no prefix and changes nothing.
      if (prefix != nullptr) img->SetSpriteName(prefix + row->m_strResName);
      break;
    }
    case Type::Gold: img->SetSpriteName("Gold"); break;
    case Type::Ruby: img->SetSpriteName("Ruby"); break;
    case Type::AdBox: img->SetSpriteName("AdBox"); break;
    // A master key keeps the sprite the object was built with.
    case Type::MasterKey: break;
  }
}

void ItemObj::OnTriggerEnter2D(engine::Component& other) {
  Character* character = CharacterOfTarget(other);
  if (character == nullptr) return;
  switch (m_pItemData.m_iType) {
    case Type::Items: TakeItems(*character); break;
    case Type::Gold: TakeGold(*character); break;
    case Type::Ruby: TakeRuby(*character); break;
    case Type::AdBox: TakeAdBox(*character); break;
    case Type::MasterKey: TakeMasterKey(*character); break;
  }
  // Every take routine sets this flag. A refused item leaves it false, so the pickup stays on the
  // floor and a later entry tries again.
  if (m_isDestroy) {
    PlayShot("dh_getitem");
    TakeAway(GetGameObject());
  }
}

void ItemObj::TakeItems(Character& character) {
  PlayScene_Controller* scene = character.m_pPlayScene;
  // Without a scene there is no carried list to count, so the item is not taken.
  if (scene == nullptr) {
    m_isDestroy = false;
    return;
  }
  // Summed in 64 bits: the carried counts saturate, so their sum may pass the 32-bit range.
  std::int64_t carried = 0;
  for (const auto& [id, count] : scene->GetItemList()) carried += count;
  // The limit is compared with what is carried before this pickup, without adding the pickup's own
  // count: with a limit of 10, 9 carried passes and 10 is refused.
  if (carried < character.GetItemMaxCount()) {
    character.GetItem(m_pItemData.m_iRefId, m_pItemData.m_iRef);
    m_isDestroy = true;
  } else {
    scene->ShowUpStringEffect(character, Text("STR_LACK") + "...", kShowUpItemMax);
    m_isDestroy = false;
  }
}

void ItemObj::TakeGold(Character& character) {
  character.GetGold(m_pItemData.m_iRef);
  m_isDestroy = true;
}

void ItemObj::TakeRuby(Character& character) {
  character.GetRuby(m_pItemData.m_iRef);
  m_isDestroy = true;
}

void ItemObj::TakeAdBox(Character& character) {
  // The message and the marker need the scene, but the box counts as taken even without one.
  if (PlayScene_Controller* scene = character.m_pPlayScene) {
    scene->ShowUpStringEffect(character, Text("GET_AD_BOX"), kShowUpNormal);
    scene->m_isGetAdBox = true;
  }
  m_isDestroy = true;
}

void ItemObj::TakeMasterKey(Character& character) {
  if (PlayScene_Controller* scene = character.m_pPlayScene) {
    scene->ShowUpStringEffect(character, Text("GET_MASTER_KEY"), kShowUpNormal);
    scene->AddMasterKey();
  }
  m_isDestroy = true;
}

// --- buff pickups ---------------------------------------------------------------------------------

void BuffObj::Init(int id) {
  m_iBuffIdPackId = id;
  engine::fx::WorldSprite* img = m_pBuffImg.Get();
  if (img == nullptr) return;
  // An unknown pack id leaves the sprite unchanged; the id itself is already stored for the grant.
  if (const auto pack = BuffManager::GetInst().GetBuffPackData(id)) img->SetSpriteName("ingame_buff_item_" + pack->m_strResName);
}

void BuffObj::OnTriggerEnter2D(engine::Component& other) {
  Character* character = CharacterOfTarget(other);
  if (character == nullptr) return;
  PlayShot("dh_getitem");
  // Unlike items, a buff pack has no carry limit here, so the touch always uses the pickup up.
  character->GetBuffPack(m_iBuffIdPackId);
  TakeAway(GetGameObject());
}
