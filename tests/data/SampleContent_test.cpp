// Consistency of the sample content: the 62 text tables under content/tables and the two
// built-in language tables under content/lang. Reads nothing but the files.
//
// Sections:
//   1. a tiny reader: file text, line and cell splitting, JSON-array check
//   2. what the content must hold: load order, array columns, word flags, references
//   3. tests: format, array cells, references, global constants, language tables, fixed ids

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// --- 1. tiny reader ------------------------------------------------------------------

/// One table file: its raw bytes and its header and rows cut at LF and ";".
struct TextTable {
  // Kept beside the parsed cells because the format test looks at line ends and a leading BOM, and
  // the cutting into header and rows loses the line ends.
  std::string raw;
  std::vector<std::string> header;
  // ReadTable stores a row only when its first cell is non-empty, so row[0] exists in each of them
  // and serves as the row's label in failure messages.
  std::vector<std::vector<std::string>> rows;

  /// Column index of a header name; the later one when a name repeats.
  std::optional<size_t> Column(std::string_view name) const {
    // An unknown name leaves this empty. The array and reference tests turn that into a failure
    // naming the column, while ColumnValues answers with an empty set.
    std::optional<size_t> found;
    for (size_t i = 0; i < header.size(); ++i) {
      if (header[i] == name) found = i;
    }
    return found;
  }
};

// Keeps empty pieces, so cell positions stay aligned with the header: "a;;b" gives "a", "" and
// "b". The result has at least one piece; an empty text gives one empty string, and a trailing
// separator adds an empty last piece.
std::vector<std::string> Split(std::string_view text, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  while (true) {
    const size_t pos = text.find(sep, start);
    if (pos == std::string_view::npos) {
      out.emplace_back(text.substr(start));
      return out;
    }
    out.emplace_back(text.substr(start, pos - start));
    start = pos + 1;
  }
}

// Lines are cut at LF, so a CR LF file leaves a CR on the last cell. Without this step the last
// header name would not match in Column. One CR at the end is removed; a CR elsewhere stays in its
// cell.
std::string StripCr(std::string line) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// A file that cannot be opened is not reported here: raw stays empty, the header becomes one empty
// name and there are no rows. The format test catches that case through its check on raw.
TextTable ReadTable(const fs::path& path) {
  TextTable t;
  // Binary mode stops the platform from translating CR LF to LF, which would make the line end
  // checks count against text that is not in the file.
  std::ifstream in(path, std::ios::binary);
  t.raw.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const auto lines = Split(t.raw, '\n');
  if (lines.empty()) return t;
  t.header = Split(StripCr(lines[0]), ';');
  for (size_t i = 1; i < lines.size(); ++i) {
    auto cells = Split(StripCr(lines[i]), ';');
    // The CR LF that closes the last line makes Split return one more, empty line, and this drops
    // it. A line such as ";5;6" goes too, because its first cell is empty.
    if (cells.empty() || cells[0].empty()) continue;  // spacer rows and the end of the file
    t.rows.push_back(std::move(cells));
  }
  return t;
}

/// Checks a JSON array of numbers, strings or nested arrays (all that array cells hold).
class JsonArrayCheck {
 public:
  // Keeps a view and not a copy, so the text must outlive the checker. The tests build it as a
  // temporary around a table cell that stays cached.
  explicit JsonArrayCheck(std::string_view text) : m_strText(text) {}

  // The whole text must be used up: "[1,2] " passes, "[1,2]x" fails at the final position check,
  // and an empty cell fails because no "[" is found. The position is never reset, so an object can
  // be parsed once.
  bool Parse() {
    Blanks();
    if (!Array(0)) return false;
    Blanks();
    return m_iPos == m_strText.size();
  }

 private:
  // The outermost array has depth 0 and the limit admits depth 8, so nine levels may nest; the
  // limit also bounds the recursion. "[]" is accepted before the loop, while "[1,]" fails because
  // a comma must be followed by another value.
  bool Array(int depth) {
    if (depth > 8 || !Take('[')) return false;
    Blanks();
    if (Take(']')) return true;
    while (true) {
      Blanks();
      if (!Value(depth)) return false;
      Blanks();
      if (Take(']')) return true;
      if (!Take(',')) return false;
    }
  }
  // The first character decides the kind of value. Whatever is neither an array nor a string must
  // be a number, so objects, true, false and null are rejected.
  bool Value(int depth) {
    if (Peek() == '[') return Array(depth + 1);
    // A string runs to the next quote and a backslash counts as an ordinary character. If the text
    // ends first, the closing Take fails and so does the whole parse.
    if (Take('"')) {
      while (m_iPos < m_strText.size() && m_strText[m_iPos] != '"') ++m_iPos;
      return Take('"');
    }
    return Number();
  }
  // Each part that is started needs at least one digit: "-1.5e3" passes, while "-", ".5", "1." and
  // "2e" fail.
  bool Number() {
    const size_t start = m_iPos;
    Take('-');
    if (!Digits()) return false;
    if (Take('.') && !Digits()) return false;
    if (Peek() == 'e' || Peek() == 'E') {
      ++m_iPos;
      // Tries the minus only when there was no plus, so an exponent can carry one sign at most.
      if (!Take('+')) Take('-');
      if (!Digits()) return false;
    }
    return m_iPos > start;
  }
  // Moves past a run of digits and tells whether there was at least one, which is how Number
  // notices a missing part.
  bool Digits() {
    const size_t start = m_iPos;
    while (m_iPos < m_strText.size() && m_strText[m_iPos] >= '0' && m_strText[m_iPos] <= '9') ++m_iPos;
    return m_iPos > start;
  }
  void Blanks() {
    while (m_iPos < m_strText.size() && (m_strText[m_iPos] == ' ' || m_strText[m_iPos] == '\t')) ++m_iPos;
  }
  // The zero character stands for the end of the text. It equals none of the characters the parser
  // asks for, so Take fails there and its callers need no bounds check of their own.
  char Peek() const { return m_iPos < m_strText.size() ? m_strText[m_iPos] : '\0'; }
  // The position moves on a match and stays put otherwise, so callers can try one alternative
  // after another.
  bool Take(char c) {
    if (Peek() != c) return false;
    ++m_iPos;
    return true;
  }

  std::string_view m_strText;
  size_t m_iPos = 0;
};

/// Integers of a flat list cell, or of column `col` of each inner array of a grid cell
/// (only rows whose column `typeCol` holds `typeVal`, when typeCol >= 0).
std::vector<long> Numbers(std::string_view text, int col, int typeCol, long typeVal, bool grid) {
  std::vector<long> out;
  std::string flat(text);
  if (!grid) {
    // Brackets are optional in a flat list: "[3,5]" and "3,5" both give 3 and 5, and "[]" gives
    // nothing because its one piece is empty.
    flat.erase(std::remove_if(flat.begin(), flat.end(), [](char c) { return c == '[' || c == ']'; }), flat.end());
    for (const auto& piece : Split(flat, ',')) {
      if (!piece.empty()) out.push_back(std::strtol(piece.c_str(), nullptr, 10));
    }
    return out;
  }
  // Grid: cut into inner arrays at "],[" after dropping the outer brackets.
  if (flat.size() < 4) return out;
  // Traced for "[[12,30],[15,70]]": this leaves "[12,30],[15,70]", and the loop then cuts out
  // "12,30" and "15,70". With col 0 the result is 12 and 15, with col 1 it is 30 and 70.
  flat = flat.substr(1, flat.size() - 2);
  size_t pos = 0;
  while ((pos = flat.find('[', pos)) != std::string::npos) {
    const size_t end = flat.find(']', pos);
    const auto inner = Split(std::string_view(flat).substr(pos + 1, end - pos - 1), ',');
    std::vector<long> row;
    for (const auto& piece : inner) row.push_back(std::strtol(piece.c_str(), nullptr, 10));
    // An inner array too short to have the type column does not match. With typeCol 0, typeVal 7
    // and col 1, "[[7,120,3],[5,9,1]]" gives 120 alone.
    const bool typeOk = typeCol < 0 || (static_cast<size_t>(typeCol) < row.size() && row[typeCol] == typeVal);
    if (typeOk && static_cast<size_t>(col) < row.size()) out.push_back(row[col]);
    // Going on from the closing bracket makes the next search find the start of the following
    // inner array, not the same one again.
    pos = end;
  }
  return out;
}

// --- 2. what the content must hold -------------------------------------------------

const std::vector<std::string>& LoadOrder() {
  // The names double as file names: Tables() adds ".txt" and looks under content/tables. When a
  // table is added or removed, the count of 62 in the presence test and of 64 in the format test
  // must change with this list.
  static const std::vector<std::string> names = {
      "language_system", "language_item", "language_monster", "language_prohibit", "global", "maps",
      "map_themas", "map_stages", "map_unlock_conditions", "shelter_rooms", "shelter_room_levels",
      "shelter_room_slots", "shelter_floors", "shelter_floors_unlock_conditions", "items", "item_recipes",
      "item_grades", "item_suits", "item_masks", "item_bots", "character_ability_cons",
      "character_ability_dexs", "character_ability_strs", "character_ability_lucks",
      "character_default_gens", "character_mutation_gens", "character_mutation_gachas",
      "character_mutation_pollution_levels", "character_citizen_gens", "character_citizen_gachas",
      "character_citizen_nameds", "character_citizen_named_gachas", "character_citizen_hp_plus_happiness",
      "character_citizen_happiness_product", "character_citizen_happiness_desire",
      "character_mutation_cure_cnts", "character_citizen_levels", "character_citizen_rare_types",
      "character_hairs", "character_faces", "character_first_names", "character_last_names", "buffs",
      "buff_packs", "monsters", "missions", "missions_open_condition", "inventory_levels", "missiles",
      "packages", "reward_packages", "reward_gachas", "product_cnts", "market_sales", "stage_monster_sets",
      "guides", "daily_rewards", "occupations", "pvp_rank_rewards", "prepare_buffs", "ingame_ad_boxs",
      "guide_steps"};
  return names;
}

/// Array columns: width -1 float list, 0 integer list, k integer grid of width k.
struct ArrayColumn {
  const char* table;
  const char* column;
  // A grid width is an upper limit, so narrower inner arrays pass the test. The values -1 and 0
  // both ask for a flat list and differ in whether a decimal point is allowed.
  int width;
};

const std::vector<ArrayColumn>& ArrayColumns() {
  // A listed column must exist and each of its cells must parse as an array. A cell with no
  // entries therefore has to be written "[]"; a blank one fails.
  static const std::vector<ArrayColumn> cols = {
      {"maps", "challengeRecord", 0}, {"maps", "challengeJob", 0}, {"maps", "challengeLockPrepareBuff", 0},
      {"maps", "stage", 0}, {"maps", "unlockConditionId", 0}, {"maps", "adBoxSetRate", 2},
      {"maps", "firstClearItemCountRate", 2}, {"maps", "firstClearItemSetRate", 2},
      {"maps", "secondClearItemCountRate", 2}, {"maps", "secondClearItemSetRate", 2},
      {"map_themas", "itemBoxIds", 0}, {"map_themas", "buffBoxIds", 0}, {"map_themas", "jobs", 0},
      {"map_themas", "challengeReward", 5}, {"map_stages", "monsterSetRate", 2},
      {"map_stages", "monsterItemCountRate", 2}, {"map_stages", "monsterItemSetRate", 2},
      {"map_stages", "boxBuffCountRate", 2}, {"map_stages", "boxBuffSetRate", 2},
      {"map_stages", "buffCountRate", 2}, {"map_stages", "buffSetRate", 2},
      {"map_stages", "boxItemCountRate", 2}, {"map_stages", "boxItemSetRate", 2},
      {"map_stages", "citizenCountRate", 2}, {"map_stages", "citizenSetRate", 2},
      {"map_stages", "citizenDefaultSet", 2}, {"map_stages", "mutationCountRate", 2},
      {"map_stages", "mutationSetRate", 2}, {"map_stages", "mutationDefaultSet", 2},
      {"map_stages", "mapPieces", 0}, {"shelter_room_levels", "slots", 0},
      {"shelter_room_slots", "position", -1}, {"shelter_floors", "unlockConditionIds", 0},
      {"items", "decomposeCountRate", 2}, {"items", "decomposeItemRate", 2}, {"item_recipes", "needItems", 2},
      {"character_default_gens", "sexType", 0}, {"character_default_gens", "skinColorId", 0},
      {"character_default_gens", "jobId", 0}, {"character_mutation_gens", "pollutionLevel", 2},
      {"character_mutation_gens", "itemMaskId", 0}, {"character_mutation_gens", "itemSuitId", 0},
      {"character_mutation_pollution_levels", "citizenGenIds", 0}, {"character_citizen_gens", "con", 0},
      {"character_citizen_gens", "dex", 0}, {"character_citizen_gens", "str", 0},
      {"character_citizen_gens", "luck", 0}, {"character_citizen_gens", "itemMaskId", 0},
      {"character_citizen_gens", "itemSuitId", 0}, {"character_citizen_gens", "itemBotId", 0},
      {"character_citizen_gachas", "defaultGenId", 2}, {"character_citizen_gachas", "genId", 2},
      {"character_citizen_nameds", "buffIds", 0}, {"buff_packs", "buffIds", 0},
      {"stage_monster_sets", "monsterSet", 2}, {"occupations", "defaultGenIds", 0},
      {"occupations", "maskIds", 0}, {"occupations", "suitIds", 0}, {"occupations", "rewards", 3},
      {"pvp_rank_rewards", "rewards", 3}, {"ingame_ad_boxs", "addBuffPackSetRate", 2}};
  return cols;
}

/// Word-flag columns: "true" or "false" in any case, nothing else.
const std::vector<std::pair<const char*, const char*>>& WordFlagColumns() {
  // The test compares the lower-cased cell with the two words, so "TRUE" and "False" pass while
  // "1", "0" and a blank cell fail.
  static const std::vector<std::pair<const char*, const char*>> cols = {
      {"item_suits", "sexSharing"}, {"buffs", "isValueAccrue"}, {"buffs", "isDebuff"},
      {"buffs", "isGetEffectShow"}, {"buffs", "isActiveEffectShow"}, {"buffs", "isRevivalReAdd"},
      {"market_sales", "consumable"}, {"market_sales", "isHot"}, {"market_sales", "isActive"},
      {"occupations", "uniq"}};
  return cols;
}

// Tells the reference test how to read a cell: one number, a flat list, a list of inner arrays, or
// an inclusive span such as "10~13".
enum class Shape { Cell, List, Grid, Range };

/// One id reference: the values of (table, column) must be ids of (target, targetColumn).
/// For grids, `col` is the column of the inner arrays that holds the id and `typeCol`/`typeVal`
/// pick the rows by their reward type; `when`/`whenValue` pick the table rows by another
/// column. A value 0 or an empty cell names nothing.
struct Reference {
  const char* table;
  const char* column;
  Shape shape;
  // Counted from 0 and used for Grid alone; the other shapes ignore it.
  int col;
  // With -1 each inner array is taken, whatever type it holds.
  int typeCol;
  long typeVal;
  // Null applies the reference to each row of the table. Otherwise the row's cell must equal
  // whenValue as text, so "1" does not match "01".
  const char* when;
  const char* whenValue;
  const char* target;
  // Mostly "id". Masks, suits and bots are referred to by the item id in their own tables, so
  // those entries name maskItemId, suitItemId or botItemId.
  const char* targetColumn;
};

// For a grid, the defaults take the first number of each inner array as the id, with no filter by
// type.
Reference Ref(const char* t, const char* c, Shape s, const char* target, const char* tc = "id") {
  return {t, c, s, 0, -1, 0, nullptr, nullptr, target, tc};
}
// For a column whose target table depends on another column of the same row. Such a column gets
// one entry per value, and rows holding a value without an entry are not checked.
Reference RefWhen(const char* t, const char* c, const char* when, const char* value, const char* target,
                  const char* tc = "id") {
  return {t, c, Shape::Cell, 0, -1, 0, when, value, target, tc};
}
// Mind the order of the numbers: first the position of the id, then the position of the type, then
// the type wanted.
Reference RefReward(const char* t, const char* c, int col, int typeCol, long type, const char* target) {
  return {t, c, Shape::Grid, col, typeCol, type, nullptr, nullptr, target, "id"};
}

const std::vector<Reference>& References() {
  using S = Shape;
  // Reward grids are listed once per type, and the layout differs by table. In map_themas the type
  // is at position 2 and the id at 3, so "[1,2,7,120,3]" names item 120. In occupations and
  // pvp_rank_rewards they are at 0 and 1, so "[7,120,3]" names the same item.
  static const std::vector<Reference> refs = {
      Ref("maps", "themaId", S::Cell, "map_themas"), Ref("maps", "nextId", S::Cell, "maps"),
      Ref("maps", "stage", S::List, "map_stages"), Ref("maps", "unlockConditionId", S::List, "map_unlock_conditions"),
      Ref("maps", "challengeLockPrepareBuff", S::List, "prepare_buffs"),
      Ref("maps", "challengeMask", S::Cell, "item_masks", "maskItemId"),
      Ref("maps", "challengeSuit", S::Cell, "item_suits", "suitItemId"),
      Ref("maps", "challengeBot", S::Cell, "item_bots", "botItemId"),
      Ref("maps", "adBoxSetRate", S::Grid, "ingame_ad_boxs"), Ref("maps", "bossMonsterId", S::Cell, "monsters"),
      Ref("maps", "bossClearGachaId", S::Cell, "reward_gachas"),
      Ref("maps", "firstClearItemSetRate", S::Grid, "items"), Ref("maps", "secondClearItemSetRate", S::Grid, "items"),
      RefReward("map_themas", "challengeReward", 3, 2, 7, "items"),
      RefReward("map_themas", "challengeReward", 3, 2, 5, "reward_gachas"),
      Ref("map_stages", "monsterSetRate", S::Grid, "stage_monster_sets"),
      Ref("map_stages", "monsterItemSetRate", S::Grid, "items"), Ref("map_stages", "boxItemSetRate", S::Grid, "items"),
      Ref("map_stages", "boxBuffSetRate", S::Grid, "buff_packs"), Ref("map_stages", "buffSetRate", S::Grid, "buff_packs"),
      Ref("map_stages", "citizenSetRate", S::Grid, "character_citizen_gens"),
      Ref("map_stages", "citizenDefaultSet", S::Grid, "character_default_gens"),
      Ref("map_stages", "mutationSetRate", S::Grid, "character_mutation_gens"),
      Ref("map_stages", "mutationDefaultSet", S::Grid, "character_default_gens"),
      RefWhen("map_unlock_conditions", "refId", "type", "1", "shelter_rooms"),
      Ref("shelter_room_levels", "shelterRoomId", S::Cell, "shelter_rooms"),
      Ref("shelter_room_slots", "shelterRoomId", S::Cell, "shelter_rooms"),
      Ref("shelter_floors", "shelterRoomId", S::Cell, "shelter_rooms"),
      Ref("shelter_floors", "unlockConditionIds", S::List, "shelter_floors_unlock_conditions"),
      RefWhen("shelter_floors_unlock_conditions", "refId", "type", "2", "items"),
      Ref("items", "decomposeItemRate", S::Grid, "items"), Ref("item_recipes", "recipeItemId", S::Cell, "items"),
      Ref("item_recipes", "productItemId", S::Cell, "items"), Ref("item_recipes", "needItems", S::Grid, "items"),
      Ref("item_suits", "suitItemId", S::Cell, "items"), Ref("item_masks", "maskItemId", S::Cell, "items"),
      Ref("item_bots", "botItemId", S::Cell, "items"), Ref("item_bots", "missileId", S::Cell, "missiles"),
      Ref("character_mutation_gens", "itemMaskId", S::List, "item_masks", "maskItemId"),
      Ref("character_mutation_gens", "itemSuitId", S::List, "item_suits", "suitItemId"),
      Ref("character_mutation_pollution_levels", "citizenGenIds", S::List, "character_citizen_gens"),
      Ref("character_citizen_gens", "itemMaskId", S::List, "item_masks", "maskItemId"),
      Ref("character_citizen_gens", "itemSuitId", S::List, "item_suits", "suitItemId"),
      Ref("character_citizen_gens", "itemBotId", S::List, "item_bots", "botItemId"),
      Ref("character_citizen_gachas", "defaultGenId", S::Grid, "character_default_gens"),
      Ref("character_citizen_gachas", "genId", S::Grid, "character_citizen_gens"),
      Ref("character_citizen_nameds", "faceId", S::Cell, "character_faces"),
      Ref("character_citizen_nameds", "hairId", S::Cell, "character_hairs"),
      Ref("character_citizen_nameds", "itemSuitId", S::Cell, "item_suits", "suitItemId"),
      Ref("character_citizen_nameds", "itemMaskId", S::Cell, "item_masks", "maskItemId"),
      Ref("character_citizen_nameds", "itemBotId", S::Cell, "item_bots", "botItemId"),
      Ref("character_citizen_nameds", "buffIds", S::List, "buffs"),
      RefWhen("character_citizen_happiness_desire", "desireRefId", "desireType", "3", "monsters"),
      Ref("buff_packs", "buffIds", S::List, "buffs"), Ref("monsters", "longAttackMissileId", S::Cell, "missiles"),
      Ref("missiles", "buffId", S::Cell, "buffs"), Ref("stage_monster_sets", "monsterSet", S::Grid, "monsters"),
      Ref("missions", "questId", S::Cell, "maps"),
      RefWhen("missions", "missionRefId", "missionType", "2", "items"),
      RefWhen("missions", "missionRefId", "missionType", "4", "monsters"),
      RefWhen("missions", "missionRefId", "missionType", "6", "shelter_rooms"),
      RefWhen("missions", "rewardRefId", "rewardType", "7", "items"),
      Ref("missions_open_condition", "missionIds", S::Range, "missions"),
      RefWhen("missions_open_condition", "openRef1", "openType", "1", "maps"),
      RefWhen("missions_open_condition", "openRef2", "openType", "1", "maps"),
      RefWhen("missions_open_condition", "openRef1", "openType", "4", "shelter_rooms"),
      RefWhen("reward_packages", "refId", "type", "7", "items"),
      RefWhen("reward_packages", "refId", "type", "3", "prepare_buffs"),
      RefWhen("reward_packages", "refId", "type", "5", "reward_gachas"),
      RefWhen("daily_rewards", "rewardRefId", "rewardType", "7", "items"),
      RefWhen("daily_rewards", "rewardRefId", "rewardType", "3", "prepare_buffs"),
      RefWhen("daily_rewards", "rewardRefId", "rewardType", "5", "reward_gachas"),
      RefWhen("market_sales", "rewardRefId", "rewardType", "4", "reward_packages"),
      RefWhen("market_sales", "rewardRefId", "rewardType", "7", "items"),
      RefWhen("market_sales", "rewardRefId", "rewardType", "3", "prepare_buffs"),
      RefWhen("market_sales", "rewardRefId", "rewardType", "5", "reward_gachas"),
      RefWhen("market_sales", "productTypeValue1", "productType", "2", "market_sales"),
      Ref("occupations", "defaultGenIds", S::List, "character_default_gens"),
      Ref("occupations", "maskIds", S::List, "item_masks", "maskItemId"),
      Ref("occupations", "suitIds", S::List, "item_suits", "suitItemId"),
      RefReward("occupations", "rewards", 1, 0, 7, "items"),
      RefReward("occupations", "rewards", 1, 0, 5, "reward_gachas"),
      RefReward("pvp_rank_rewards", "rewards", 1, 0, 7, "items"),
      RefReward("pvp_rank_rewards", "rewards", 1, 0, 5, "reward_gachas"),
      Ref("ingame_ad_boxs", "addBuffPackSetRate", S::Grid, "buff_packs")};
  return refs;
}

/// Text ids that a row names: prefix + the row's value of `column`.
struct RowText {
  const char* table;
  const char* column;
  const char* prefix;
};

const std::vector<RowText>& RowTexts() {
  // A maps row with id 100 needs the text "MAP_100". A table may appear several times, once per
  // text its rows need, and the key is not always the id: shelter_rooms also uses relationJobId
  // and daily_rewards uses day.
  static const std::vector<RowText> texts = {
      {"maps", "id", "MAP_"}, {"map_themas", "id", "MAP_THEMA_NAME_"}, {"items", "id", "ITEM_"},
      {"monsters", "id", "MONSTER_"}, {"buffs", "id", "BUFF_NAME_"}, {"buffs", "id", "BUFF_EXPLAIN_"},
      {"buff_packs", "id", "BUFF_PACK_"}, {"shelter_rooms", "id", "SHELTER_ROOM_NAME_"},
      {"shelter_rooms", "id", "SHELTER_ROOM_EXPLAIN_"}, {"shelter_rooms", "relationJobId", "JOB_"},
      {"market_sales", "id", "MARKET_PRODUCT_"}, {"reward_gachas", "id", "REWARD_GACHA_NAME_"},
      {"occupations", "id", "INVASION_NAME_"}, {"prepare_buffs", "id", "PREPARE_BUFF_NAME_"},
      {"prepare_buffs", "id", "PREPARE_BUFF_EXPLAIN_"}, {"guides", "id", "GUIDE_TITLE_"},
      {"guides", "id", "GUIDE_SUMMARY_"}, {"guides", "id", "GUIDE_EXPLAIN_"},
      {"guide_steps", "id", "GUIDE_MISSION_TITLE_"}, {"daily_rewards", "day", "DAILY_REWARD_EXPLAIN_"}};
  return texts;
}

const std::vector<std::string>& GlobalKeys() {
  // The global table may hold further keys; those listed here must be there. The test fixes their
  // number at 43, so a change to the list needs a change there too.
  static const std::vector<std::string> keys = {
      "ABILITY_CON_MAX", "ABILITY_DEX_MAX", "ABILITY_LUCK_MAX", "ABILITY_STR_MAX", "AD_REVIVAL_RATE",
      "AUTO_DEFAULT_MAX_ITEM", "AUTO_FASE_RETURN_RUBY", "AUTO_FASE_RETURN_SECOND", "BASIC_HAPPINESS",
      "DEFAULT_MAX_HP", "DEFAULT_MAX_ITEM", "DEFAULT_MAX_RP", "DEFAULT_PVP_AIR_DMG", "DEFAULT_SPEED",
      "DESIRE_EVENT_CITIZEN_RANGE", "DESIRE_INTERVAL", "DESIRE_MAX_CITIZEN_RATE_PER", "EXP_UP_BY_SECOND",
      "EXP_UP_VALUE", "GACHA_BANISH_POINT", "GATE_REPAIR_PRICE_PER_HP", "HP_CURE_ACCEL_RUBY",
      "HP_CURE_ACCEL_SECOND", "HP_ONE_CURE_BY_SECOND", "INVASION_PENALTY_CNT_RATE", "INVASION_PENALTY_MAX_CNT",
      "INVASION_UNLOCK_MAP_ID", "LEVEL_UP_PLUS_RATE", "MAX_BANISH_POINT", "MAX_HAPPINESS",
      "MAX_OUTSIDE_CHARACTER_CNT", "MAX_SEARCH", "MISSION_CHANGE_RUBY", "POLLUTION_CURE_ACCEL_RUBY",
      "POLLUTION_CURE_ACCEL_SECOND", "PRODUCT_ITEM_ACCEL_RUBY", "PRODUCT_ITEM_ACCEL_SECOND",
      "PVP_MATCHING_BASE_PRICE", "RANDOM_AD_GACHA_NEXT_TIME", "RANDOM_AD_GACHA_RATE", "REGIST_CITIZEN_GEN_ID",
      "RP_CURE_BY_GOLD", "SAD_HAPPINESS"};
  return keys;
}

/// Texts that the login screen, the common popups and the server client show before any
/// table is downloaded, so the built-in tables must hold them.
const std::vector<std::string>& BuiltInTextIds() {
  // The test looks for these in the two built-in tables together, so it does not matter which of
  // the two holds a given id.
  static const std::vector<std::string> ids = {
      "EXIT", "AGREE", "USE_RULE", "PERSONAL_INFOMATION_POLICY", "GUEST_LOGIN_WARNING", "GOOGLE_LOGIN_FAIL",
      "GAMECENTER_LOGIN_FAIL", "INPUT_NICKNAME", "INPUT_NICKNAME_ERROR", "REGIST_ERROR_1", "REGIST_ERROR_2",
      "INQUIRE", "TOUCH_SCREEN", "ERROR_EXCEPTION", "OK", "CANCEL", "REQUESTING", "WEB_REQUEST_START",
      "WEB_REQUEST_END", "WEB_SERVER_DELAY", "RECV_DATA_NULL", "WEB_SERVER_ERROR_94", "WEB_SERVER_ERROR_95",
      "WEB_SERVER_ERROR_96", "WEB_SERVER_ERROR_97", "WEB_SERVER_ERROR_98", "WEB_SERVER_ERROR_99"};
  return ids;
}

// --- 3. tests ---------------------------------------------------------------------

fs::path ContentDir() { return fs::path(SHELTER_CONTENT_DIR); }

// The fixture has no set-up step and keeps its data in function-local statics. Files are read on
// first use and then shared read-only, so the tests may run in any order or alone.
class SampleContentTest : public ::testing::Test {
 protected:
  /// Every table of the load order, read once for the whole suite.
  static const std::map<std::string, TextTable>& Tables() {
    static const std::map<std::string, TextTable> tables = [] {
      std::map<std::string, TextTable> out;
      for (const auto& name : LoadOrder()) {
        const fs::path path = ContentDir() / "tables" / (name + ".txt");
        // A missing file is left out of the map instead of being stored empty, which lets the
        // presence test name it. Get then throws for that table, so tests that depend on it fail
        // as well.
        if (fs::exists(path)) out.emplace(name, ReadTable(path));
      }
      return out;
    }();
    return tables;
  }

  static const std::map<std::string, TextTable>& BuiltIn() {
    static const std::map<std::string, TextTable> tables = [] {
      std::map<std::string, TextTable> out;
      for (const char* name : {"language_fix", "language_web_error"}) {
        // Stored without an existence check. A missing file becomes an entry with empty raw text,
        // still counts towards the 64 files of the format test, and fails there on its content.
        out.emplace(name, ReadTable(ContentDir() / "lang" / "Csv_Pel" / (std::string(name) + ".txt")));
      }
      return out;
    }();
    return tables;
  }

  // Throws std::out_of_range for a table that was not loaded, where operator[] could not be used
  // on the const map.
  static const TextTable& Get(const std::string& name) { return Tables().at(name); }

  /// The set of values of one column, as text.
  static std::set<std::string> ColumnValues(const std::string& table, const std::string& column) {
    // Being a set, this reports a repeated value once. Values are compared as text, so "7" and
    // "07" are two entries.
    std::set<std::string> out;
    const TextTable& t = Get(table);
    const auto c = t.Column(column);
    if (!c) return out;
    for (const auto& row : t.rows) {
      // Rows too short to reach the column add nothing, and their width is reported by the format
      // test.
      if (*c < row.size()) out.insert(row[*c]);
    }
    return out;
  }

  /// Every text id of the five id tables, with the table it came from.
  static std::vector<std::pair<std::string, std::string>> AllTextIds() {
    // A list and not a set, because the uniqueness test has to see an id as often as it occurs.
    // The built-in tables come first, so on a clash they are named as the first owner.
    std::vector<std::pair<std::string, std::string>> out;
    auto add = [&](const std::string& name, const TextTable& t) {
      // Takes the first cell as the text id, so these tables must keep the id in their first
      // column.
      for (const auto& row : t.rows) out.emplace_back(row[0], name);
    };
    for (const auto& [name, t] : BuiltIn()) add(name, t);
    for (const char* name : {"language_system", "language_item", "language_monster"}) add(name, Get(name));
    return out;
  }
};

TEST_F(SampleContentTest, EveryTableOfTheLoadOrderIsPresent) {
  ASSERT_EQ(LoadOrder().size(), 62u);
  for (const auto& name : LoadOrder()) {
    EXPECT_EQ(Tables().count(name), 1u) << "missing table file: " << name;
  }
}

TEST_F(SampleContentTest, EveryFileKeepsTheTextTableFormat) {
  std::vector<std::pair<std::string, const TextTable*>> files;
  for (const auto& [name, t] : Tables()) files.emplace_back(name, &t);
  for (const auto& [name, t] : BuiltIn()) files.emplace_back(name, &t);
  ASSERT_EQ(files.size(), 64u);
  for (const auto& [name, tp] : files) {
    const TextTable& t = *tp;
    SCOPED_TRACE(name);
    ASSERT_FALSE(t.raw.empty());
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a "starts with" test. A BOM would otherwise become part of the first header name and hide
    // that column.
    EXPECT_NE(t.raw.rfind("\xEF\xBB\xBF", 0), 0u) << "UTF-8 BOM";
    // Stops the test here for a one-byte file, because the size minus 2 below would wrap round to
    // a huge offset.
    ASSERT_GE(t.raw.size(), 2u);
    EXPECT_EQ(t.raw.substr(t.raw.size() - 2), "\r\n") << "last line must end in CR LF";
    size_t bareLf = 0;
    size_t bareCr = 0;
    for (size_t i = 0; i < t.raw.size(); ++i) {
      // The two counts cover both halves of a broken pair: "a\nb\r\n" has one LF without its CR,
      // and "a\r\r\n" has one CR without its LF.
      if (t.raw[i] == '\n' && (i == 0 || t.raw[i - 1] != '\r')) ++bareLf;
      if (t.raw[i] == '\r' && (i + 1 == t.raw.size() || t.raw[i + 1] != '\n')) ++bareCr;
    }
    EXPECT_EQ(bareLf, 0u) << "line ends without CR";
    EXPECT_EQ(bareCr, 0u) << "CR inside a line";
    // The set drops repeats, so a smaller size means a name occurs twice, and Column would then
    // hide the earlier one. A header line ending in ";" shows up as an empty name.
    const std::set<std::string> unique(t.header.begin(), t.header.end());
    EXPECT_EQ(unique.size(), t.header.size()) << "repeated header name";
    EXPECT_EQ(unique.count(""), 0u) << "empty header name";
    for (const auto& row : t.rows) {
      // Extra cells at the end are allowed, missing ones are not. Other tests index a row with a
      // header position, which needs rows at least as wide as the header.
      EXPECT_GE(row.size(), t.header.size()) << "short row starting " << row[0];
    }
  }
}

TEST_F(SampleContentTest, ArrayCellsAreJsonArraysOfTheirShape) {
  for (const auto& col : ArrayColumns()) {
    const TextTable& t = Get(col.table);
    const auto c = t.Column(col.column);
    // Ends the test when the column is missing, before the empty optional is used as an index.
    ASSERT_TRUE(c) << col.table << "." << col.column;
    for (const auto& row : t.rows) {
      const std::string& text = row[*c];
      SCOPED_TRACE(std::string(col.table) + "." + col.column + " row " + row[0] + ": " + text);
      ASSERT_TRUE(JsonArrayCheck(text).Parse());
      // Looks for two adjacent brackets, so a grid must be written without a blank between them:
      // "[ [1,2]]" parses but does not count as nested.
      const bool nested = text.find("[[") != std::string::npos;
      if (col.width <= 0) {
        EXPECT_FALSE(nested) << "a list cell holds nested arrays";
      } else {
        EXPECT_TRUE(nested || text == "[]") << "a grid cell holds a flat list";
        // Traced for "[[1,2],[3,4]]": cutting at "]" gives "[[1,2", ",[3,4" and two empty pieces.
        // The last "[" of a piece marks where its inner array starts, and pieces without one, or
        // with nothing after it, are skipped.
        for (const auto& inner : Split(text, ']')) {
          const auto open = inner.rfind('[');
          if (open == std::string::npos || open + 1 >= inner.size()) continue;
          const auto numbers = Split(std::string_view(inner).substr(open + 1), ',');
          EXPECT_LE(numbers.size(), static_cast<size_t>(col.width)) << "inner array wider than the grid";
        }
      }
      if (col.width >= 0) {
        EXPECT_EQ(text.find('.'), std::string::npos) << "integer array holds a fraction";
      }
    }
  }
  // Any other cell that looks like an array must parse as one too.
  for (const auto& [name, t] : Tables()) {
    // Catches damaged arrays in columns that ArrayColumns does not list. Their shape and width are
    // unknown here, so the syntax is all that is checked.
    for (const auto& row : t.rows) {
      for (const auto& cellText : row) {
        if (!cellText.empty() && cellText[0] == '[') {
          EXPECT_TRUE(JsonArrayCheck(cellText).Parse()) << name << ": " << cellText;
        }
      }
    }
  }
}

TEST_F(SampleContentTest, WordFlagCellsAreTrueOrFalse) {
  for (const auto& [table, column] : WordFlagColumns()) {
    for (const auto& value : ColumnValues(table, column)) {
      std::string lower = value;
      // The cast to unsigned char is needed because std::tolower is undefined for negative values,
      // which the bytes of UTF-8 text can be where char is signed.
      std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
      EXPECT_TRUE(lower == "true" || lower == "false") << table << "." << column << ": " << value;
    }
  }
}

TEST_F(SampleContentTest, EveryIdThatATableNamesExists) {
  for (const auto& ref : References()) {
    const TextTable& t = Get(ref.table);
    const auto c = t.Column(ref.column);
    ASSERT_TRUE(c) << ref.table << "." << ref.column;
    const auto when = ref.when ? t.Column(ref.when) : std::optional<size_t>{};
    std::set<long> ids;
    // Ids are compared as numbers here, so a reference "7" finds an id written "07".
    for (const auto& v : ColumnValues(ref.target, ref.targetColumn)) ids.insert(std::strtol(v.c_str(), nullptr, 10));
    // An empty set means the target table has no rows or lacks the column. Stopping here gives one
    // clear message instead of a failure for each row that refers to it.
    ASSERT_FALSE(ids.empty()) << ref.target << "." << ref.targetColumn;
    for (const auto& row : t.rows) {
      if (ref.when && row[*when] != ref.whenValue) continue;
      const std::string& text = row[*c];
      std::vector<long> values;
      if (text.empty()) continue;
      if (ref.shape == Shape::Cell) {
        values.push_back(std::strtol(text.c_str(), nullptr, 10));
      } else if (ref.shape == Shape::Range && text.find('~') != std::string::npos) {
        const auto ends = Split(text, '~');
        // Both ends belong to the span: "10~13" gives 10, 11, 12 and 13, and each must exist, so a
        // gap in the target ids fails. A span whose first number is larger gives nothing.
        for (long v = std::strtol(ends[0].c_str(), nullptr, 10); v <= std::strtol(ends[1].c_str(), nullptr, 10); ++v) {
          values.push_back(v);
        }
      } else {
        // Also reached by a Range cell without "~", which is read as a flat list: "721,722" names
        // two ids.
        values = Numbers(text, ref.col, ref.typeCol, ref.typeVal, ref.shape == Shape::Grid);
      }
      for (long v : values) {
        EXPECT_TRUE(v == 0 || ids.count(v)) << ref.table << "." << ref.column << " (row " << row[0] << ") names " << v
                                            << ", which " << ref.target << "." << ref.targetColumn << " lacks";
      }
    }
  }
}

TEST_F(SampleContentTest, GlobalTableHoldsEveryConstantInItsKind) {
  const TextTable& g = Get("global");
  std::map<std::string, std::string> values;
  for (const auto& row : g.rows) {
    // emplace refuses a key that is already there and reports it through second, so a repeated key
    // fails and the first value is the one kept.
    EXPECT_TRUE(values.emplace(row[*g.Column("key")], row[*g.Column("value")]).second) << "repeated key " << row[0];
  }
  ASSERT_EQ(GlobalKeys().size(), 43u);
  for (const auto& key : GlobalKeys()) {
    // Must come before the lookup below, since operator[] would quietly add an empty value for a
    // missing key.
    ASSERT_EQ(values.count(key), 1u) << "missing constant " << key;
    const std::string& v = values[key];
    // The one constant that holds a grid instead of a number, so it must parse as an array and
    // start with two brackets.
    if (key == "INVASION_PENALTY_CNT_RATE") {
      EXPECT_TRUE(JsonArrayCheck(v).Parse() && v.rfind("[[", 0) == 0) << v;
      continue;
    }
    char* end = nullptr;
    std::strtod(v.c_str(), &end);
    // strtod leaves end at the first character it could not use: "1.5" ends at the terminator and
    // passes, "1.5x" stops at the x and fails. An empty text also ends at the terminator, hence
    // the separate check.
    EXPECT_TRUE(!v.empty() && *end == '\0') << key << " = " << v;
  }
  EXPECT_EQ(ColumnValues("maps", "id").count(values["INVASION_UNLOCK_MAP_ID"]), 1u);
  // Despite its name, this constant is looked up in character_citizen_gachas and not in
  // character_citizen_gens. Both lookups here compare text, so the constant must be spelled just
  // like the id.
  EXPECT_EQ(ColumnValues("character_citizen_gachas", "id").count(values["REGIST_CITIZEN_GEN_ID"]), 1u);
}

TEST_F(SampleContentTest, TextIdsAreUniqueAcrossTheFiveLanguageTablesAndHaveBothTexts) {
  std::map<std::string, std::string> seen;
  for (const auto& [id, table] : AllTextIds()) {
    // On a repeat, emplace keeps the earlier entry and returns it, so the message can name both
    // tables that hold the id.
    const auto [it, fresh] = seen.emplace(id, table);
    EXPECT_TRUE(fresh) << id << " is in " << it->second << " and " << table;
  }
  for (const auto& [name, t] : BuiltIn()) {
    for (const auto& row : t.rows) {
      // Fails when either of the two languages is blank; a text in one of them is not enough.
      EXPECT_FALSE(row[*t.Column("korean")].empty() || row[*t.Column("japanese")].empty()) << name << ": " << row[0];
    }
  }
  for (const char* name : {"language_system", "language_item", "language_monster"}) {
    const TextTable& t = Get(name);
    ASSERT_TRUE(t.Column("id") && t.Column("korean") && t.Column("japanese")) << name;
    for (const auto& row : t.rows) {
      EXPECT_FALSE(row[*t.Column("korean")].empty() || row[*t.Column("japanese")].empty()) << name << ": " << row[0];
    }
  }
  // An empty or blank banned word would refuse every nickname (or every one with a blank).
  const TextTable& banned = Get("language_prohibit");
  ASSERT_TRUE(banned.Column("language"));
  EXPECT_FALSE(banned.rows.empty());
  for (const auto& row : banned.rows) {
    const std::string& word = row[*banned.Column("language")];
    // npos comes back both for an empty word and for one made up of blanks, so one check covers
    // the two cases.
    EXPECT_NE(word.find_first_not_of(" \t\r"), std::string::npos) << "blank banned word in row " << row[0];
  }
}

TEST_F(SampleContentTest, BuiltInTablesSpeakForTheLoginScreenAndTheServerErrors) {
  std::set<std::string> builtIn;
  for (const auto& [name, t] : BuiltIn()) {
    // Checks the headers before the ids, so a built-in table that lost a language column fails
    // here by name.
    ASSERT_TRUE(t.Column("id") && t.Column("korean") && t.Column("japanese")) << name;
    for (const auto& row : t.rows) builtIn.insert(row[0]);
  }
  for (const auto& id : BuiltInTextIds()) EXPECT_EQ(builtIn.count(id), 1u) << id;
}

TEST_F(SampleContentTest, RowsNameTextsThatExist) {
  std::set<std::string> ids;
  for (const auto& entry : AllTextIds()) ids.insert(entry.first);
  for (const auto& text : RowTexts()) {
    for (const auto& value : ColumnValues(text.table, text.column)) {
      // Prefix and value are joined as text, so an id written "07" would need a text that ends in
      // "07".
      EXPECT_EQ(ids.count(text.prefix + value), 1u) << text.table << " needs the text " << text.prefix << value;
    }
  }
  // Store purchases show their price through a text id.
  const TextTable& sales = Get("market_sales");
  for (const auto& row : sales.rows) {
    // With buyType 1 the price cell holds a text id and not an amount, so it is looked up like any
    // other text.
    if (row[*sales.Column("buyType")] == "1") {
      EXPECT_EQ(ids.count(row[*sales.Column("price")]), 1u) << row[0];
    }
  }
}

TEST_F(SampleContentTest, IdsThatTheGameNamesDirectlyExist) {
  // The map chain starts at map 100, visits every map once and ends in 0.
  const TextTable& maps = Get("maps");
  std::map<std::string, std::string> next;
  // A repeated map id overwrites the earlier entry. The chain then visits fewer maps than there
  // are rows, and the size check after the loop fails.
  for (const auto& row : maps.rows) next[row[*maps.Column("id")]] = row[*maps.Column("nextId")];
  std::set<std::string> visited;
  std::string at = "100";
  while (at != "0") {
    ASSERT_EQ(next.count(at), 1u) << "chain names map " << at;
    // This check also ends the walk: without it, a chain such as 100, 101, 100 would never reach 0
    // and the loop would run forever.
    ASSERT_TRUE(visited.insert(at).second) << "chain loops at map " << at;
    at = next[at];
  }
  // Equal sizes mean no map lies outside the chain. With rows 100, 101 and 102 and a chain of 100,
  // 101, 0, the sizes are 2 and 3 and the test fails.
  EXPECT_EQ(visited.size(), maps.rows.size());

  // The tutorial's missions, the direct guide page, the first-steps floor.
  const auto missions = ColumnValues("missions", "id");
  // Ids are written out as text because ColumnValues returns text. Changing one of these rows in
  // the content means changing this list too.
  for (const char* id : {"10000", "721", "722", "723", "724"}) EXPECT_EQ(missions.count(id), 1u) << id;
  EXPECT_EQ(ColumnValues("guides", "id").count("10"), 1u);
  EXPECT_EQ(ColumnValues("shelter_floors", "id").count("4"), 1u);
  // Pre-expedition buffs 1 to 3 apply the buff rows of the same id.
  const auto buffs = ColumnValues("buffs", "id");
  for (const char* id : {"1", "2", "3"}) EXPECT_EQ(buffs.count(id), 1u) << id;
  // The tutorial opens floors 1 and 2 and needs a cure room above them, still locked.
  const TextTable& floors = Get("shelter_floors");
  const TextTable& rooms = Get("shelter_rooms");
  // Links a room id to its type, since a floor row names its room by id and the type is stored in
  // shelter_rooms.
  std::map<std::string, std::string> roomType;
  for (const auto& row : rooms.rows) roomType[row[*rooms.Column("id")]] = row[*rooms.Column("type")];
  bool lockedCure = false;
  for (const auto& row : floors.rows) {
    const long floorNo = std::strtol(row[*floors.Column("floor")].c_str(), nullptr, 10);
    // One matching floor is enough. Floor 2 does not count and floor 3 does. A room id that
    // shelter_rooms lacks gives an empty type through operator[], which does not match "3".
    if (floorNo > 2 && roomType[row[*floors.Column("shelterRoomId")]] == "3") lockedCure = true;
  }
  EXPECT_TRUE(lockedCure);
}

}  // namespace
