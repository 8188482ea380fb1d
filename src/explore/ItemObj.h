#pragma once
// The things the exploring citizen picks up from a stage's floor, and the depth component of
// stage objects.
//
// Sections: ObjBase, ItemObj (items, gold, rubies, the ad-box marker, master keys), BuffObj
// (buff packs), CharacterOfTarget.
//
// Every pickup reacts only to the citizen's hit area (a collider tagged "Character_Target"
// on a child of the citizen's object) entering its own trigger.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::fx {
class WorldSprite;
}
class Character;

/// The citizen whose hit area is `collider`, or null for any other collider.
Character* CharacterOfTarget(engine::Component& collider);

/// Puts its object at depth 0.1 x y when it starts, so that lower objects are drawn in front.
class ObjBase : public engine::Component {
 public:
  void Start() override;
};

/// A pickup on the floor.
class ItemObj : public engine::Component {
 public:
  enum class Type : int { Items = 0, Gold = 1, Ruby = 2, AdBox = 3, MasterKey = 4 };

  /// What a pickup gives: an item id and count, or an amount of gold or rubies.
  class Item {
   public:
    Item() {}
    Item(Type type, int refId, int ref) : m_iType(type), m_iRefId(refId), m_iRef(ref) {}
    Type m_iType = Type::Items;
    int m_iRefId = 0;
    int m_iRef = 0;
  };

  /// Keeps the record and shows its picture.
  void Init(const Item& item);
  void OnTriggerEnter2D(engine::Component& other) override;

  Item m_pItemData;
  bool m_isDestroy = false;
  engine::Ref<engine::fx::WorldSprite> m_pItemImg;

 private:
  void TakeItems(Character& character);
  void TakeGold(Character& character);
  void TakeRuby(Character& character);
  void TakeAdBox(Character& character);
  void TakeMasterKey(Character& character);
};

/// A buff pickup: touching it grants its buff pack.
class BuffObj : public engine::Component {
 public:
  /// Keeps the buff-pack id and shows the pack's picture.
  void Init(int id);
  int GetBuffId() const { return m_iBuffIdPackId; }
  void OnTriggerEnter2D(engine::Component& other) override;

  int m_iBuffIdPackId = 0;
  engine::Ref<engine::fx::WorldSprite> m_pBuffImg;
};

/// Floating-text kinds the pickups use (the HUD's message kinds).
inline constexpr int kShowUpNormal = 0;
inline constexpr int kShowUpItemMax = 1;
