// Derived stats of a character, computed on demand from its record, the character tables,
// the equipment rows and a few "global" constants. Nothing is cached.
//
// Sections: total abilities, level and experience, HP and RP, expedition values, battle
// values, banish points.
//
// Arithmetic is on 32-bit signed integers, summed in 64 bits and clamped to the 32-bit
// range (server values can be anything); the bot terms and the level bonus of the attack
// damage are single-precision float, as the battles expect. A table row that a
// formula needs and the tables lack adds nothing; a missing "global" key is the global
// table's error.

#include <cmath>
#include <algorithm>

#include "data/GlobalManager.h"
#include "model/CharacterManager.h"
#include "model/ItemManager.h"
#include "model/Saturate.h"

namespace {

constexpr std::int32_t kItemSuit = 2;
constexpr std::int32_t kItemMask = 3;
constexpr std::int32_t kItemBot = 4;

int Const(std::string_view key) { return GlobalManager::GetInst().GetConstValue_Int(key); }

/// Sum, over the equipped suits and masks in list order, of one bonus field of their rows.
template <class Field>
std::int32_t EquipmentBonus(const CharacterManager::CharacterOwn& character, Field field) {
  const ItemManager& items = ItemManager::GetInst();
  std::int64_t sum = 0;
  for (const ItemManager::Item& item : character.m_lEquipItem) {
    const ItemManager::ItemDataPtr row = items.GetItemData(item.m_iId);
    if (!row) {
      continue;
    }
    if (row->m_iType == kItemSuit) {
      if (const ItemManager::ItemSuitDataPtr suit = items.GetSuitItemDataByItemId(item.m_iId)) {
        sum += field(*suit);
      }
    } else if (row->m_iType == kItemMask) {
      if (const ItemManager::ItemMaskDataPtr mask = items.GetMaskItemDataByItemId(item.m_iId)) {
        sum += field(*mask);
      }
    }
  }
  return saturate::ToInt32(sum);
}

/// Damage per second of a bot row, in float; 0 for a row whose quotient is not a finite
/// number that fits an int32 (a zero delay), so that no conversion overflows.
float BotDamagePerSecond(const ItemManager::ItemBotData& bot) {
  const float perSecond = static_cast<float>(bot.m_iAttackDamage) / bot.m_fAttackDelay;
  if (!std::isfinite(perSecond) || std::fabs(perSecond) >= 2147483520.0f) {
    return 0.0f;
  }
  return perSecond;
}

/// Nearest integer, halves to the even neighbour.
std::int32_t RoundHalfEven(float value) {
  const float lower = std::floor(value);
  const float diff = value - lower;
  std::int32_t result = static_cast<std::int32_t>(lower);
  if (diff > 0.5f || (diff == 0.5f && (result % 2) != 0)) {
    ++result;
  }
  return result;
}

}  // namespace

// ---- total abilities ------------------------------------------------------------------------

std::int32_t CharacterManager::CharacterOwn::GetCon() const {
  return saturate::Add(m_pData->m_iCon, EquipmentBonus(*this, [](const auto& row) { return row.m_iCon; }));
}

std::int32_t CharacterManager::CharacterOwn::GetDex() const {
  return saturate::Add(m_pData->m_iDex, EquipmentBonus(*this, [](const auto& row) { return row.m_iDex; }));
}

std::int32_t CharacterManager::CharacterOwn::GetStr() const {
  return saturate::Add(m_pData->m_iStr, EquipmentBonus(*this, [](const auto& row) { return row.m_iStr; }));
}

std::int32_t CharacterManager::CharacterOwn::GetLuck() const {
  return saturate::Add(m_pData->m_iLuck, EquipmentBonus(*this, [](const auto& row) { return row.m_iLuck; }));
}

// ---- level and experience -------------------------------------------------------------------

namespace {

/// The first level row whose end exceeds `exp`, or null past the end of the last level.
std::shared_ptr<CharacterManager::CitizenLevelData> LevelRowOf(const CharacterManager& catalogue,
                                                               std::int32_t exp) {
  for (const auto& row : catalogue.m_lCitizenLevelDataList) {
    if (row && exp < row->m_iNextExp) {
      return row;
    }
  }
  return nullptr;
}

}  // namespace

std::int32_t CharacterManager::GetCitizenLevelByExp(std::int32_t exp) const {
  if (const auto row = LevelRowOf(*this, exp)) {
    return row->m_iLevel;
  }
  if (m_lCitizenLevelDataList.empty() || !m_lCitizenLevelDataList.back()) {
    return 0;
  }
  return m_lCitizenLevelDataList.back()->m_iLevel;
}

bool CharacterManager::IsMaxLevel(std::int32_t exp) const { return LevelRowOf(*this, exp) == nullptr; }

bool CharacterManager::IsLastLevel(std::int32_t exp) const {
  const auto row = LevelRowOf(*this, exp);
  if (!row) {
    return true;
  }
  return m_lCitizenLevelDataList.back() && row->m_iLevel == m_lCitizenLevelDataList.back()->m_iLevel;
}

namespace {

/// The level row of the character's confirmed experience, or null when the table lacks it.
std::shared_ptr<CharacterManager::CitizenLevelData> CharacterLevelRow(const CharacterManager& catalogue,
                                                                      const CharacterManager::CharacterOwn& c) {
  return catalogue.GetCitizenLevelData(catalogue.GetCitizenLevelByExp(c.GetExp()));
}

}  // namespace

std::int32_t CharacterManager::GetLevelPlusHp(const CharacterOwn& character) const {
  const auto row = CharacterLevelRow(*this, character);
  return row ? row->m_iPlusHp : 0;
}

std::int32_t CharacterManager::GetNowExp(const CharacterOwn& characterOwn) const {
  const std::int32_t accrued = saturate::Add(characterOwn.GetExp(), characterOwn.m_iPlusExp);
  const auto row = CharacterLevelRow(*this, characterOwn);
  return row ? std::min(row->m_iNextExp, accrued) : accrued;
}

// ---- HP and RP ------------------------------------------------------------------------------

std::int32_t CharacterManager::GetMaxHp(const CharacterOwn& character) const {
  const auto con = GetConData(character.GetCon());
  return saturate::ToInt32(std::int64_t{Const("DEFAULT_MAX_HP")} + GetLevelPlusHp(character) +
                           (con ? con->m_iPlusHp : 0));
}

std::int32_t CharacterManager::GetNowHp(const CharacterOwn& characterOwn) const {
  return std::min(GetMaxHp(characterOwn), saturate::Add(characterOwn.m_iHp, characterOwn.m_iPlusHp));
}

std::int32_t CharacterManager::GetMaxRp(const CharacterOwn& character) const {
  const auto level = CharacterLevelRow(*this, character);
  return saturate::ToInt32(std::int64_t{Const("DEFAULT_MAX_RP")} +
                           EquipmentBonus(character, [](const auto& row) { return row.m_iPlusRp; }) +
                           (level ? level->m_iPlusRp : 0));
}

std::int32_t CharacterManager::GetNowRp(const CharacterOwn& characterOwn) const { return characterOwn.m_iRp; }

// ---- expedition values ----------------------------------------------------------------------

std::int32_t CharacterManager::GetMaxSpeed(const CharacterOwn&) const { return Const("DEFAULT_SPEED"); }

std::int32_t CharacterManager::GetItemMaxCount(const CharacterOwn& character) const {
  const auto str = GetStrData(character.GetStr());
  return saturate::Add(Const("DEFAULT_MAX_ITEM"), str ? str->m_iPlusGetItemMaxCnt : 0);
}

std::int32_t CharacterManager::GetAutoItemMaxCount(const CharacterOwn& character) const {
  const auto str = GetStrData(character.GetStr());
  return saturate::Add(Const("AUTO_DEFAULT_MAX_ITEM"), str ? str->m_iAutoPlusGetItemMaxCnt : 0);
}

namespace {

/// The base of the avoid rate. No "global" key names an avoid base, and the rate the game
/// has always shown starts from the manual carry capacity's base, "DEFAULT_MAX_ITEM"; the
/// choice is kept in this one place so that a real key can replace it.
int AvoidBaseRate() { return Const("DEFAULT_MAX_ITEM"); }

}  // namespace

std::int32_t CharacterManager::GetAvoid(const CharacterOwn& character) const {
  const auto dex = GetDexData(character.GetDex());
  return saturate::Add(AvoidBaseRate(), dex ? dex->m_iAvoidRate : 0);
}

// ---- battle values --------------------------------------------------------------------------

std::int32_t CharacterManager::GetCharacterAp(const CharacterOwn& characterOwn) const {
  std::int32_t botTerm = 0;
  if (const ItemManager::ItemDataPtr botItem = characterOwn.GetEquipItemData(kItemBot)) {
    if (const ItemManager::ItemBotDataPtr bot = ItemManager::GetInst().GetBotItemDataByItemId(botItem->m_iId)) {
      botTerm = RoundHalfEven(BotDamagePerSecond(*bot));
    }
  }
  return saturate::ToInt32(std::int64_t{botTerm} + std::int64_t{characterOwn.GetStr()} * 8);
}

std::int32_t CharacterManager::GetCharacterNowDp(const CharacterOwn& characterOwn) const {
  return saturate::ToInt32((std::int64_t{GetNowHp(characterOwn)} + characterOwn.m_iRp) * 10);
}

std::int32_t CharacterManager::GetCharacterMaxDp(const CharacterOwn& characterOwn) const {
  return saturate::ToInt32((std::int64_t{GetMaxHp(characterOwn)} + GetMaxRp(characterOwn)) * 10);
}

std::int32_t CharacterManager::CharacterOwn::GetAttackDmg() const {
  const ItemManager& items = ItemManager::GetInst();
  std::int32_t a = GetStr();
  for (const ItemManager::Item& item : m_lEquipItem) {
    const ItemManager::ItemDataPtr row = items.GetItemData(item.m_iId);
    if (!row || row->m_iType != kItemBot) {
      continue;
    }
    if (const ItemManager::ItemBotDataPtr bot = items.GetBotItemDataByItemId(item.m_iId)) {
      a = saturate::Add(a, static_cast<std::int32_t>(BotDamagePerSecond(*bot)));
    }
  }
  const std::int32_t level = CharacterManager::GetInst().GetCitizenLevelByExp(GetExp());
  const float rate = static_cast<float>(level - 1) * 0.02f;
  const float bonus = rate * static_cast<float>(a);
  if (std::isfinite(bonus) && std::fabs(bonus) < 2147483520.0f) {
    a = saturate::Add(a, static_cast<std::int32_t>(bonus));
  }
  return a;
}

// ---- banish points --------------------------------------------------------------------------

std::int32_t CharacterManager::GetCharacterBanishPoint(const CharacterOwn& characterOwn) const {
  const CharacterBaseData& base = *characterOwn.m_pData;
  std::int64_t points = 0;
  if (const auto rare = GetCitizenRareTypeData(base.m_iRareType)) points += rare->m_iBanishPoint;
  if (const auto con = GetConData(base.m_iCon)) points += con->m_iBanishPoint;
  if (const auto dex = GetDexData(base.m_iDex)) points += dex->m_iBanishPoint;
  if (const auto str = GetStrData(base.m_iStr)) points += str->m_iBanishPoint;
  if (const auto luck = GetLuckData(base.m_iLuck)) points += luck->m_iBanishPoint;
  return saturate::ToInt32(points);
}
