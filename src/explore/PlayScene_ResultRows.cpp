// The result screen's item and survivor rows.

#include "explore/PlayScene_ResultRows.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "explore/CitizenPortrait.h"
#include "frame/LanguageManager.h"
#include "model/ItemManager.h"
#include "model/ItemTexts.h"

namespace {

// Builds the item and survivor rows of the result screen as trees of named children, then fills
// them from the model tables. The two halves meet only through child names: the Build functions
// create nodes such as "Gold" or "CitizenImg", and InitContent and Init look them up again by
// path. A lookup that finds nothing is skipped silently, so a renamed child shows as a blank and
// not as a crash. Build a row before filling it, because the survivor row also gets its pip grid
// and pip template from the builder.
std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

engine::GameObject* ChildAt(engine::GameObject& root, std::string_view path) { return root.FindChild(path); }

// Skips both a missing child and a child without a Label, so callers can write every field without
// checking the layout first.
void SetText(engine::GameObject& root, std::string_view path, const std::string& text) {
  engine::GameObject* object = ChildAt(root, path);
  if (auto* label = object != nullptr ? object->GetComponent<engine::ui::Label>() : nullptr) label->SetText(text);
}

// An empty atlas argument keeps the atlas the sprite already has. Frames and job icons rely on
// this, as they stay in the "lobby" atlas chosen at build time, while item icons pass their own.
void SetSprite(engine::GameObject& object, const std::string& sprite, std::string_view atlas = {}) {
  if (auto* picture = object.GetComponent<engine::ui::Sprite>()) {
    picture->SetSpriteName(sprite);
    if (!atlas.empty()) picture->SetAtlas(atlas);
  }
}

void SetShown(engine::GameObject& root, std::string_view path, bool shown) {
  if (engine::GameObject* object = ChildAt(root, path)) object->SetActive(shown);
}

/// The row frame and the icon frame of a grade (3 unique, 2 rare, otherwise plain).
void Frames(engine::GameObject& row, std::string_view inner, int grade) {
  // Grade 3 gives "lobby_content_box_small_uniq" for the row and "lobby_content_profilebox_uniq"
  // for the inner frame; grades such as 0, 1 or 4 give the bare names. Both names are written on
  // each fill, so a row filled again loses the suffix of its previous grade.
  const char* suffix = grade == 3 ? "_uniq" : grade == 2 ? "_rare" : "";
  SetSprite(row, std::string("lobby_content_box_small") + suffix);
  if (engine::GameObject* frame = ChildAt(row, inner)) SetSprite(*frame, std::string("lobby_content_profilebox") + suffix);
}

engine::ui::Label& RowText(engine::GameObject& row, const char* name, float x, float y, int depth) {
  engine::GameObject& node = engine::GameObject::Create(name, &row);
  node.GetTransform().SetLocalPosition({x, y, 0.0f});
  engine::ui::Label& label = node.AddComponent<engine::ui::Label>("", 24);
  label.SetDepth(depth);
  return label;
}

// Makes a square picture with no sprite name yet. The name comes later, from SetSprite in the
// builder or from the fill methods.
engine::ui::Sprite& RowPicture(engine::GameObject& row, const char* name, std::string_view atlas, float x, float y,
                               float size, int depth) {
  engine::GameObject& node = engine::GameObject::Create(name, &row);
  node.GetTransform().SetLocalPosition({x, y, 0.0f});
  engine::ui::Sprite& sprite = node.AddComponent<engine::ui::Sprite>(atlas, "");
  sprite.SetSize(size, size);
  sprite.SetDepth(depth);
  return sprite;
}

}  // namespace

// --- item row -----------------------------------------------------------------------------

void PlayScene_ItemContent::InitContent(int id, int count) {
  engine::GameObject& row = GetGameObject();
  const ItemManager& items = ItemManager::GetInst();
  const ItemManager::ItemDataPtr item = items.GetItemData(id);
  // Leaves before anything is written, so an unknown id keeps whatever the row showed until now.
  if (!item) return;
  SetText(row, "Name", "[ " + Text("ITEM_" + std::to_string(item->m_iId)) + " ]");
  SetText(row, "Count", "X " + std::to_string(count));
  // The price is hidden first and shown again only for items that can be sold. Without this, a row
  // filled earlier with a sellable item would keep its coin and price.
  SetShown(row, "Sprite", false);
  SetShown(row, "Gold", false);
  if (item->m_isSell) {
    SetShown(row, "Sprite", true);
    SetShown(row, "Gold", true);
    // The price depends on type, grade and grade level together. If the table has no such entry
    // the row shows 0, and the figure is the price of one piece, not multiplied by count.
    const auto grade = items.GetItemGrade(item->m_iType, item->m_iGrade, item->m_iGradeLevel);
    SetText(row, "Gold", std::to_string(grade ? grade->m_iSellGold : 0));
  }
  SetShown(row, "ItemImg", true);
  Frames(row, "ItemImg", item->m_iGrade);
  if (engine::GameObject* icon = ChildAt(row, "ItemImg/Img")) {
    // Sprite and atlas belong together and are set as a pair. An empty sprite name leaves the icon
    // untouched.
    const auto [sprite, atlas] = itemtexts::RowIcon(*item);
    if (!sprite.empty()) SetSprite(*icon, sprite, atlas);
  }
  // The ability lines are split into two columns, and names[n] and values[n] must stay paired
  // because they are drawn side by side.
  const itemtexts::AbilityColumns columns = itemtexts::Columns(itemtexts::AbilityLines(*item));
  SetText(row, "AbilityName1", columns.names[0]);
  SetText(row, "AbilityValue1", columns.values[0]);
  SetText(row, "AbilityName2", columns.names[1]);
  SetText(row, "AbilityValue2", columns.values[1]);
}

// --- survivor row -------------------------------------------------------------------------

void PlayScene_CharacterContent::Init(const CharacterManager::CharacterBaseData& base,
                                      const std::vector<ItemManager::Item>& equipped) {
  engine::GameObject& row = GetGameObject();
  // The survivor's rare type goes through the same mapping as an item grade, so 3 gives the
  // "_uniq" frames here too.
  Frames(row, "CitizenImg", base.m_iRareType);
  if (engine::GameObject* portrait = ChildAt(row, "CitizenImg")) {
    // Survivors are drawn in the mutant style, whatever their grade, and happy.
    citizenportrait::Draw(*portrait, base, equipped, citizenportrait::Style::Mutant, "_happy");
  }
  SetText(row, "Name", Text("NAME") + " : " + base.m_strName);
  // The job id picks both the text and the icon: job 4 reads the key "JOB_4" and draws
  // "lobby_icon_facilities_4".
  SetText(row, "Job", Text("JOB") + " : " + Text("JOB_" + std::to_string(base.m_iJobId)));
  if (engine::GameObject* icon = ChildAt(row, "JobIcon")) {
    SetSprite(*icon, "lobby_icon_facilities_" + std::to_string(base.m_iJobId));
  }
  // The starting level fills both sides of the slash, so level 3 reads "3 / 3".
  const std::string level = std::to_string(base.m_iStartPollutionLevel);
  SetText(row, "PollutionLabel", level + " / " + level);
  // The texts are complete by now, so a row without a grid lacks only its pips. The loop below
  // reads the child count afresh each time and ends only because DestroyImmediate removes the
  // child at once; a deferred destroy would keep it running.
  if (m_pPollutionLevelGrid == nullptr) return;
  while (m_pPollutionLevelGrid->GetChildCount() > 0) engine::DestroyImmediate(m_pPollutionLevelGrid->GetChild(0));
  if (m_pPollutionLevel) {
    for (int i = 0; i < base.m_iStartPollutionLevel; ++i) m_pPollutionLevel->Instantiate(m_pPollutionLevelGrid);
  }
  // Must come after the pips are created, since it arranges the children present at the time of
  // the call.
  if (auto* grid = m_pPollutionLevelGrid->GetComponent<engine::ui::Grid>()) grid->Reposition();
}

// --- layouts ------------------------------------------------------------------------------

PlayScene_ItemContent& BuildResultItemRow(engine::GameObject& root, int depth) {
  auto& row = root.AddComponent<PlayScene_ItemContent>();
  root.AddComponent<engine::ui::Sprite>("lobby", "lobby_content_box_small").SetSize(880.0f, 180.0f);
  root.GetComponent<engine::ui::Sprite>()->SetDepth(depth);
  // The icon is a child of the frame, hence the path "ItemImg/Img" in InitContent. Depths rise
  // with nesting: for depth 10 the box is at 10, frame and texts at 11, the icon at 12.
  engine::GameObject& frame = RowPicture(root, "ItemImg", "lobby", -360.0f, 0.0f, 140.0f, depth + 1).GetGameObject();
  RowPicture(frame, "Img", "item", 0.0f, 0.0f, 120.0f, depth + 2);
  RowText(root, "Name", -120.0f, 60.0f, depth + 1);
  RowText(root, "Count", -260.0f, -60.0f, depth + 1);
  RowText(root, "Gold", 300.0f, 60.0f, depth + 1);
  // The coin gets its sprite here because InitContent only switches it on and off.
  SetSprite(RowPicture(root, "Sprite", "lobby", 240.0f, 60.0f, 40.0f, depth + 1).GetGameObject(), "lobby_icon_gold");
  RowText(root, "AbilityName1", -120.0f, 0.0f, depth + 1);
  RowText(root, "AbilityValue1", -20.0f, 0.0f, depth + 1);
  RowText(root, "AbilityName2", 80.0f, 0.0f, depth + 1);
  RowText(root, "AbilityValue2", 180.0f, 0.0f, depth + 1);
  return row;
}

PlayScene_CharacterContent& BuildResultCharacterRow(engine::GameObject& root, int depth) {
  auto& row = root.AddComponent<PlayScene_CharacterContent>();
  root.AddComponent<engine::ui::Sprite>("lobby", "lobby_content_box_small").SetSize(880.0f, 180.0f);
  root.GetComponent<engine::ui::Sprite>()->SetDepth(depth);
  engine::GameObject& portrait = RowPicture(root, "CitizenImg", "lobby", -360.0f, 0.0f, 140.0f, depth + 1).GetGameObject();
  // Each portrait layer lies one depth above the one before: for depth 10, Body is at 12, Hair 13,
  // Face 14, Suit 15 and Mask 16. Changing the order of the names changes what covers what.
  int layer = depth + 2;
  for (const char* name : {"Body", "Hair", "Face", "Suit", "Mask"}) RowPicture(portrait, name, "thumbnail", 0.0f, 0.0f, 130.0f, layer++);
  RowText(root, "Name", -120.0f, 50.0f, depth + 1);
  RowText(root, "Job", -120.0f, 0.0f, depth + 1);
  RowPicture(root, "JobIcon", "lobby", -250.0f, 0.0f, 40.0f, depth + 1);
  RowText(root, "PollutionLabel", 300.0f, 50.0f, depth + 1);
  engine::GameObject& grid = engine::GameObject::Create("PollutionGrid", &root);
  grid.GetTransform().SetLocalPosition({200.0f, -40.0f, 0.0f});
  grid.AddComponent<engine::ui::Grid>(engine::ui::Grid::Arrangement::Horizontal, 30.0f, 30.0f);
  row.m_pPollutionLevelGrid = &grid;
  // The template runs when Init instantiates a pip, long after this function has returned, so
  // depth is captured by value.
  row.m_pPollutionLevel = std::make_shared<const engine::Prefab>("PollutionLevel", [depth](engine::GameObject& pip) {
    pip.AddComponent<engine::ui::Sprite>("lobby", "lobby_icon_pollution").SetDepth(depth + 2);
  });
  return row;
}
