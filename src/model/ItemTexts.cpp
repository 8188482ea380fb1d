// The ability lines, their columns and the row icon of an item.

#include "model/ItemTexts.h"

#include <charconv>
#include <string_view>

#include "data/MissileManager.h"
#include "frame/LanguageManager.h"

namespace itemtexts {

namespace {

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

}  // namespace

std::string FloatText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the string is cut at the end pointer it returns.
  return std::string(buffer, result.ptr);
}

std::vector<std::pair<std::string, std::string>> AbilityLines(const ItemManager::ItemData& item) {
  std::vector<std::pair<std::string, std::string>> lines;
  const ItemManager& items = ItemManager::GetInst();
  // Drops zero values, so a line's position depends on which earlier values are present; negative
  // values are kept.
  auto addInt = [&lines](std::string name, int value) {
    if (value != 0) lines.emplace_back(std::move(name), std::to_string(value));
  };
  if (item.m_iType == 4) {
    const auto bot = items.GetBotItemDataByItemId(item.m_iId);
    if (!bot) return lines;
    addInt(Text("ATTACK_DAMAGE"), bot->m_iAttackDamage);
    if (bot->m_fAttackDelay != 0.0f) lines.emplace_back(Text("ATTACK_DELAY"), FloatText(bot->m_fAttackDelay));
    if (bot->m_fDetectRagne != 0.0f) lines.emplace_back(Text("DETECT_RANGE"), FloatText(bot->m_fDetectRagne));
    std::string features;
    // An unknown missile leaves the features empty, and the feature line is then left out while
    // the bot's own lines stay.
    if (const auto missile = MissileManager::GetInst().GetMissileData(bot->m_iMissileId)) {
      auto add = [&features](std::string_view key) {
        if (!features.empty()) features += "/";
        features += Text(key);
      };
      // The move type is a single value, so at most one of these two applies, while explosion and
      // knockback can join it. A guided, exploding missile gives the two texts with "/" between
      // them.
      if (missile->m_iMoveType == 3) add("MISSILE_GUIDED");
      if (missile->m_iMoveType == 2) add("MISSILE_PASS");
      if (missile->m_fExplosionRange > 0.0f) add("MISSILE_EXPLOSION");
      if (missile->m_fKnockbackPower > 0.0f) add("MISSILE_KNOCKBACK");
    }
    if (!features.empty()) lines.emplace_back(Text("MISSILE_FEATURE_FEATURE"), features);
  } else if (item.m_iType == 2 || item.m_iType == 3) {
    // The zeros stand when the suit or mask has no bonus row, so addInt then adds no line at all.
    int rp = 0, con = 0, dex = 0, str = 0, luck = 0, speed = 0;
    if (item.m_iType == 2) {
      if (const auto suit = items.GetSuitItemDataByItemId(item.m_iId)) {
        rp = suit->m_iPlusRp, con = suit->m_iCon, dex = suit->m_iDex, str = suit->m_iStr, luck = suit->m_iLuck,
        speed = suit->m_iPlusSpeed;
      }
    } else if (const auto mask = items.GetMaskItemDataByItemId(item.m_iId)) {
      rp = mask->m_iPlusRp, con = mask->m_iCon, dex = mask->m_iDex, str = mask->m_iStr, luck = mask->m_iLuck,
      speed = mask->m_iPlusSpeed;
    }
    addInt("Rp", rp);
    addInt("Con", con);
    addInt("Dex", dex);
    addInt("Str", str);
    addInt("Luck", luck);
    addInt("Speed", speed);
  }
  return lines;
}

AbilityColumns Columns(const std::vector<std::pair<std::string, std::string>>& lines) {
  AbilityColumns columns;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Indexes 0 to 2 go to the first column and the rest to the second, which has no upper limit.
    const std::size_t column = i < 3 ? 0 : 1;
    // The break goes in front of each line except a column's first (indexes 0 and 3). Five lines
    // Rp, Con, Dex, Str, Luck give the names "Rp\nCon\nDex" and "Str\nLuck", with the values
    // broken at the same places so that the rows line up.
    if (i != 0 && i != 3) {
      columns.names[column] += "\n";
      columns.values[column] += "\n";
    }
    columns.names[column] += lines[i].first;
    columns.values[column] += ": " + lines[i].second;
  }
  return columns;
}

std::pair<std::string, std::string> RowIcon(const ItemManager::ItemData& item) {
  const std::string& res = item.m_strResName;
  // The prefix depends on the type: the resource name "a1" gives "item_a1" for type 1 and
  // "inven_mask_a1" for type 3. Type 6 ignores the resource name.
  switch (item.m_iType) {
    case 1:
    case 5: return {"item_" + res, "item"};
    case 2: return {"inven_" + res, "inven"};
    case 3: return {"inven_mask_" + res, "inven"};
    case 4: return {"inven_pet_" + res, "inven"};
    case 6: return {"lobby_icon_randombox", "lobby"};
    default: return {};
  }
}

}  // namespace itemtexts
