// The collection book: the tabs' entries, opening and the tabs, the rows (item, named
// citizen, monster), the layout.

#include "panels/economy/LobbyScene_CollectionPanel.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data/MonsterManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "explore/CitizenPortrait.h"
#include "frame/LanguageManager.h"
#include "frame/PanelUi.h"
#include "lobby/LobbyScene_Controller.h"
#include "model/CharacterManager.h"
#include "model/ItemManager.h"
#include "model/ItemTexts.h"
#include "panels/PanelLayouts.h"
#include "panels/citizens/CitizenPortrait.h"
#include "panels/economy/ItemListControls.h"

using namespace panellayout;

namespace {

using ShowType = LobbyScene_CollectionShow::ShowType;

// These are row kinds, not item types: EntriesOf stores one as the first half of each pair and
// LobbyScene_CollectionContent::Init picks the set by it. A mask, for example, has item type 3 but
// is listed as kRowItem, 1.
constexpr int kRowItem = 1;
constexpr int kRowNamedCitizen = 2;
constexpr int kRowMonster = 3;
constexpr int kToggleGroup = 7110;

std::string Lang(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

// Grade 3 gives "_uniq", grade 2 "_rare", and any other value no suffix, which leaves the plain
// sprite name. SetGradeLook appends it, so grade 2 turns "lobby_content_box_small" into
// "lobby_content_box_small_rare".
std::string GradeSuffix(int grade) { return grade == 3 ? "_uniq" : grade == 2 ? "_rare" : ""; }

/// The locked picture of an item type.
const char* Placeholder(int type) {
  // The cases 1 to 4 are the same numbers as ShowType Material to Bot, which EntriesOf also uses
  // as item types.
  switch (type) {
    case 1: return "lobby_collection_material";
    case 2: return "lobby_collection_clothing";
    case 3: return "lobby_collection_mask";
    case 4: return "lobby_collection_bot";
    default: return "";
  }
}

// Has to run after the sprite was set, because the size follows the picture currently shown. A
// child without a Sprite is left alone.
void SizeToSprite(const engine::GameObject& root, std::string_view path) {
  if (auto* sprite = panelui::Child(root, path).GetComponent<engine::ui::Sprite>()) sprite->MakePixelPerfect();
}

/// Every row of `list` (nulls skipped) as a row of `rowType`, ordered by `key` ascending
/// (equal keys keep table order); collected = the rows `isCollected` holds for.
template <class Row, class Key, class Collected>
LobbyScene_CollectionPanel::TabEntries SortedEntries(const std::vector<std::shared_ptr<Row>>& list, int rowType, Key key,
                                                     Collected isCollected) {
  // The shared pointers are copied first, so that sorting rearranges this local list and leaves
  // the manager's table in its own order.
  std::vector<std::shared_ptr<Row>> rows;
  for (const auto& row : list) {
    if (row) rows.push_back(row);
  }
  std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return key(*a) < key(*b); });
  LobbyScene_CollectionPanel::TabEntries entries;
  for (const auto& row : rows) {
    entries.rows.emplace_back(rowType, row->m_iId);
    // Counted over the same rows that are listed, so in the tabs built here `collected` cannot
    // exceed `total`.
    if (isCollected(*row)) ++entries.collected;
  }
  entries.total = static_cast<int>(rows.size());
  return entries;
}

// A missing toggle, or one without its LobbyScene_CollectionShow marker, falls back to the
// named-citizen tab, the same tab OpenPanel starts on.
ShowType ShowTypeOf(const engine::ui::Toggle* toggle) {
  const auto* show = toggle != nullptr ? toggle->GetGameObject().GetComponent<LobbyScene_CollectionShow>() : nullptr;
  return show != nullptr ? show->m_eShowType : ShowType::NamedCitizen;
}

}  // namespace

// --- the tabs' entries ---------------------------------------------------------------------------

std::optional<LobbyScene_CollectionPanel::TabEntries> LobbyScene_CollectionPanel::EntriesOf(ShowType type) {
  TabEntries entries;
  switch (type) {
    case ShowType::Material:
    case ShowType::Suit:
    case ShowType::Mask:
    case ShowType::Bot: {
      // The enum value doubles as the item type in the item table, so Material must stay 1, Suit
      // 2, Mask 3 and Bot 4; renumbering ShowType would list the wrong items.
      const int itemType = static_cast<int>(type);
      std::vector<ItemManager::ItemDataPtr> chosen;
      for (const ItemManager::ItemDataPtr& item : ItemManager::GetInst().m_lItemDataList) {
        if (!item || item->m_iType != itemType || !item->m_isCollectionShow) continue;
        // Materials are exempt from the use grade test; for suits, masks and bots only use grade 2
        // passes.
        if (itemType != 1 && item->m_iUseGrade != 2) continue;
        chosen.push_back(item);
      }
      // Normal, then rare, then unique; by id within a grade. Rows of another grade are
      // counted among the chosen but not listed.
      for (const int grade : {1, 2, 3}) {
        // One pass per grade, with its ids sorted on their own, gives the order grade first, id
        // second. Items 12 (grade 2), 9 and 5 (both grade 1) come out as 5, 9, 12.
        std::vector<int> ids;
        for (const ItemManager::ItemDataPtr& item : chosen) {
          if (item->m_iGrade == grade) ids.push_back(item->m_iId);
        }
        std::sort(ids.begin(), ids.end());
        for (const int id : ids) entries.rows.emplace_back(kRowItem, id);
      }
      entries.collected = static_cast<int>(
          std::count_if(chosen.begin(), chosen.end(), [](const ItemManager::ItemDataPtr& item) { return item->m_isCollect; }));
      entries.total = static_cast<int>(entries.rows.size());
      return entries;
    }
    case ShowType::NamedCitizen:
      return SortedEntries(CharacterManager::GetInst().m_lCitizenNamedDataList, kRowNamedCitizen,
                           [](const auto& row) { return row.m_iRareType; }, [](const auto& row) { return row.m_isCollect; });
    case ShowType::Monster:
      return SortedEntries(MonsterManager::GetInst().m_lMonsterDataList, kRowMonster,
                           [](const auto& row) { return row.m_iGrade; }, [](const auto& row) { return row.m_isKill; });
  }
  // Reached only by a value outside the enum. UpdatePanel then leaves the list empty and the
  // counter text as it was.
  return std::nullopt;
}

// --- opening and the tabs ---------------------------------------------------------------------------

void LobbyScene_CollectionPanel::OpenPanel(const LobbyPanelArgs& args) {
  LobbyPanel::OpenPanel(args);
  m_pLobbyScene = Lobby();
  // The path must match the names BuildCollectionPanel gives the tab node and its first toggle. If
  // either is missing, the panel is open but no list is built.
  engine::GameObject* first = GetGameObject().FindChild("ShowGrid/NamedCitizenBtn");
  auto* toggle = first != nullptr ? first->GetComponent<engine::ui::Toggle>() : nullptr;
  if (toggle == nullptr) return;
  if (!toggle->GetValue()) {
    // Its change handler makes it the current tab and builds the list.
    toggle->SetValue(true);
    return;
  }
  // The tab is still on from an earlier opening, so there is no change for the handler to react
  // to. The rebuild is called directly, which also picks up entries collected or monsters killed
  // since then.
  m_pCurrentToggle = toggle;
  UpdatePanel();
}

void LobbyScene_CollectionPanel::SelectToggle(engine::ui::Toggle& toggle) {
  // The handler also runs for a toggle that was turned off. Without this test the tab being left
  // could become the current one and its rows would be drawn.
  if (!toggle.GetValue()) return;
  m_pCurrentToggle = &toggle;
  UpdatePanel();
}

void LobbyScene_CollectionPanel::UpdatePanel() {
  if (m_pCollectionListTable == nullptr) return;
  // The old rows go first, since the rows below are always added anew; a row is not reused between
  // tabs or openings.
  panelui::ClearChildren(*m_pCollectionListTable);
  const std::optional<TabEntries> entries = EntriesOf(ShowTypeOf(m_pCurrentToggle));
  if (entries && m_pCollectionContent) {
    int n = 0;
    for (const auto& [type, id] : entries->rows) {
      engine::GameObject& row = m_pCollectionContent->Instantiate(m_pCollectionListTable);
      row.SetName("Row" + std::to_string(n++));
      // Init runs after Instantiate because it works on the row's finished children and on the set
      // pointers that BuildCollectionRow stored in the component.
      if (auto* content = row.GetComponent<LobbyScene_CollectionContent>()) content->Init(type, id);
    }
    panelui::SetText(GetGameObject(), "Count", std::to_string(entries->collected) + " / " + std::to_string(entries->total));
  }
  // The order matters: the grid can place the rows only once all of them exist, and the scroll
  // position is reset after the rows have their places.
  if (auto* grid = m_pCollectionListTable->GetComponent<engine::ui::Grid>()) grid->Reposition();
  // The scroll view sits on "List", the table's parent, while the grid sits on the table itself.
  if (engine::GameObject* view = m_pCollectionListTable->GetParent()) {
    if (auto* scroll = view->GetComponent<engine::ui::ScrollView>()) scroll->ResetPosition();
  }
}

// --- the rows ---------------------------------------------------------------------------------------

void LobbyScene_CollectionContent::Init(int type, int id) {
  // Stored before the dispatch below, because ItemSet, NamedCitizenSet and MonsterSet take no
  // argument and look their entry up by this id.
  m_iRefId = id;
  engine::GameObject& row = GetGameObject();
  panelui::SetSprite(row, "", "lobby_content_box_small");
  // All three sets start hidden, and each setter shows its own only after it has found its entry.
  // A row with an unknown id or type therefore stays a plain box without content.
  for (engine::GameObject* set : {m_pItemSet, m_pNamedCitizenSet, m_pMonsterSet}) {
    if (set != nullptr) set->SetActive(false);
  }
  if (type == kRowItem) ItemSet();
  if (type == kRowNamedCitizen) NamedCitizenSet();
  if (type == kRowMonster) MonsterSet();
}

// Row background and picture frame take the same suffix, so the two cannot show different grades.
// The setters call this before they test for locked, so a locked entry shows its grade too.
void LobbyScene_CollectionContent::SetGradeLook(engine::GameObject& frame, int grade) {
  panelui::SetSprite(GetGameObject(), "", "lobby_content_box_small" + GradeSuffix(grade));
  panelui::SetSprite(frame, "", "lobby_content_profilebox" + GradeSuffix(grade));
}

void LobbyScene_CollectionContent::ItemSet() {
  const ItemManager::ItemDataPtr item = ItemManager::GetInst().GetItemData(m_iRefId);
  if (m_pItemSet == nullptr || !item) return;
  engine::GameObject& set = *m_pItemSet;
  set.SetActive(true);
  // Hidden for both cases first; only the collected branch below decides about it again.
  panelui::SetShown(set, "Pillage", false);
  SetGradeLook(panelui::Child(set, "ImgBack"), item->m_iGrade);
  const char* labels[] = {"Name", "AbilityName1", "AbilityValue1", "AbilityName2", "AbilityValue2"};
  if (!item->m_isCollect) {
    for (const char* label : labels) panelui::SetShown(set, label, false);
    panelui::SetShown(GetGameObject(), "Lock", true);
    // A locked item reveals only its type and its grade: the picture is the type's placeholder
    // from the lobby atlas, and the name and ability labels stay off.
    panelui::SetSprite(set, "ImgBack/Img", Placeholder(item->m_iType), m_pLobbyAtlas);
  } else {
    panelui::SetShown(set, "Pillage", !item->m_isPillage);
    panelui::SetText(set, "Name", "[ " + Lang("ITEM_" + std::to_string(item->m_iId)) + " ]");
    // The item's ability lines are split into two columns of names and values, and each column
    // fills one pair of labels.
    const itemtexts::AbilityColumns columns = itemtexts::Columns(itemtexts::AbilityLines(*item));
    panelui::SetText(set, "AbilityName1", columns.names[0]);
    panelui::SetText(set, "AbilityValue1", columns.values[0]);
    panelui::SetText(set, "AbilityName2", columns.names[1]);
    panelui::SetText(set, "AbilityValue2", columns.values[1]);
    for (const char* label : labels) panelui::SetShown(set, label, true);
    panelui::SetShown(GetGameObject(), "Lock", false);
    const bool isMaterial = item->m_iType == 1;
    // Only the sprite name of RowIcon's result is used. The atlas is chosen by item type from this
    // component's own fields: the item atlas for materials, the inventory atlas for suits, masks
    // and bots.
    const auto [sprite, atlas] = itemtexts::RowIcon(*item);
    panelui::SetSprite(set, "ImgBack/Img", sprite, isMaterial ? m_pItemAtlas : m_pInvenAtlas);
    (void)atlas;
  }
  // Runs after both branches, since the placeholder and the real icon may differ in size.
  SizeToSprite(set, "ImgBack/Img");
}

void LobbyScene_CollectionContent::NamedCitizenSet() {
  const CharacterManager& characters = CharacterManager::GetInst();
  std::shared_ptr<CharacterManager::CitizenNamedData> named;
  // The search goes through the whole table without stopping, so if an id occurred twice the last
  // row would win. Null rows are skipped, and with no match the set stays hidden.
  for (const auto& row : characters.m_lCitizenNamedDataList) {
    if (row && row->m_iId == m_iRefId) named = row;
  }
  if (m_pNamedCitizenSet == nullptr || !named) return;
  engine::GameObject& set = *m_pNamedCitizenSet;
  set.SetActive(true);
  engine::GameObject& portrait = panelui::Child(set, "CitizenImg");
  SetGradeLook(portrait, named->m_iRareType);
  const char* layers[] = {"Body", "Suit", "Mask", "Face"};
  if (!named->m_isCollect) {
    panelui::SetShown(GetGameObject(), "Lock", true);
    // The locked look borrows the Hair layer to show a single placeholder picture, and the other
    // four layers are switched off so that nothing is drawn with it.
    panelui::SetShown(portrait, "Hair", true);
    panelui::SetSprite(portrait, "Hair", "lobby_collection_citizen", m_pLobbyAtlas);
    for (const char* layer : layers) panelui::SetShown(portrait, layer, false);
    for (const char* part : {"Name", "Job", "AbilityGrid"}) panelui::SetShown(set, part, false);
    SizeToSprite(portrait, "Hair");
    return;
  }
  panelui::SetShown(GetGameObject(), "Lock", false);
  for (const char* layer : layers) panelui::SetShown(portrait, layer, true);
  // The locked look points Hair at the lobby atlas, so the layer is returned to the thumbnail
  // atlas before Draw fills in the portrait.
  panelui::SetSprite(portrait, "Hair", "", m_pCharacterThumbnailAtlas);
  // The portrait code takes a character, not a table row, so a temporary one is filled with the
  // fields copied here. It lives only for this call and is not added to CharacterManager.
  CharacterManager::CharacterBaseData base;
  base.m_strName = named->m_strName;
  base.m_iRareType = named->m_iRareType;
  base.m_iSexType = named->m_iSexType;
  base.m_iSkinColorId = named->m_iSkinColorId;
  base.m_iHairId = named->m_iHairId;
  base.m_iFaceId = named->m_iFaceId;
  base.m_iJobId = named->m_iJobId;
  base.m_iGrade = 2;
  std::vector<ItemManager::Item> equipped;
  // Id 0 means the citizen has nothing in that slot. With suit 0 and mask 305, for example,
  // `equipped` holds just {305, 1}.
  for (const int id : {named->m_iSuitItemId, named->m_iMaskItemId}) {
    if (id != 0) equipped.push_back({id, 1});
  }
  citizenportrait::Draw(portrait, base, equipped, citizenportrait::Style::Citizen, "_happy");
  // Draw puts the rarity frame on the portrait; the book's frame is the same rule.
  for (const char* layer : {"Hair", "Body", "Suit", "Mask"}) SizeToSprite(portrait, layer);
  for (const char* part : {"Name", "Job", "AbilityGrid"}) panelui::SetShown(set, part, true);
  panelui::SetText(set, "Name", Lang("NAME") + " : " + named->m_strName);
  panelui::SetText(set, "Job", Lang("JOB") + " : " + Lang("JOB_" + std::to_string(named->m_iJobId)));
  citizenportrait::DrawAbilities(panelui::Child(set, "AbilityGrid"), named->m_iCon, named->m_iDex, named->m_iStr,
                                 named->m_iLuck);
}

void LobbyScene_CollectionContent::MonsterSet() {
  MonsterManager::MonsterDataPtr monster;
  // Same lookup as in NamedCitizenSet: nulls are skipped, the last match counts, and no match
  // leaves the set hidden.
  for (const MonsterManager::MonsterDataPtr& row : MonsterManager::GetInst().m_lMonsterDataList) {
    if (row && row->m_iId == m_iRefId) monster = row;
  }
  if (m_pMonsterSet == nullptr || !monster) return;
  engine::GameObject& set = *m_pMonsterSet;
  set.SetActive(true);
  SetGradeLook(panelui::Child(set, "MonsterImg"), monster->m_iGrade);
  // A monster that was not killed yet shows its frame, the general placeholder and the lock, but
  // no name.
  if (!monster->m_isKill) {
    panelui::SetShown(set, "Name", false);
    panelui::SetSprite(set, "MonsterImg/Img", "lobby_collection_monster", m_pLobbyAtlas);
    panelui::SetShown(GetGameObject(), "Lock", true);
    return;
  }
  panelui::SetShown(set, "Name", true);
  panelui::SetText(set, "Name", Lang("MONSTER_" + std::to_string(monster->m_iId)));
  panelui::SetSprite(set, "MonsterImg/Img", "thumbnail_monster_" + monster->m_strThumbnailName, m_pMonsterThumbnilaAtlas);
  panelui::SetShown(GetGameObject(), "Lock", false);
}

// --- the layout -------------------------------------------------------------------------------------

namespace {

void BuildCollectionRow(GameObject& row) {
  auto& content = row.AddComponent<LobbyScene_CollectionContent>();
  // The background sprite is on the row object itself, not on a child, because Init and
  // SetGradeLook change the picture there.
  row.AddComponent<engine::ui::Sprite>(kLobby, "lobby_content_box_small").SetSize(440.0f, 250.0f);
  row.GetComponent<engine::ui::Sprite>()->SetDepth(kPanelDepth + 3);
  // The layers stack upwards from the row background at kPanelDepth + 3: frames and most texts at
  // + 4, the pictures inside the frames at + 5, the pillage icon at + 6 and the lock on top at +
  // 7.
  const int depth = kPanelDepth + 4;
  // The child names given from here on are the paths the setters look up, so a rename has to be
  // made in both places.
  GameObject& item = Hidden(Node(row, "Item"));
  Picture(item, "Pillage", kLobby, "lobby_icon_pillage", -180.0f, 100.0f, 40.0f, 40.0f, depth + 2);
  GameObject& back = Picture(item, "ImgBack", kLobby, "lobby_content_profilebox", -130.0f, 0.0f, 150.0f, 150.0f, depth)
                         .GetGameObject();
  Picture(back, "Img", "item", "", 0.0f, 0.0f, 130.0f, 130.0f, depth + 1);
  Text(item, "Name", 60.0f, 90.0f, depth);
  Text(item, "AbilityName1", 0.0f, 0.0f, depth);
  Text(item, "AbilityValue1", 70.0f, 0.0f, depth);
  Text(item, "AbilityName2", 120.0f, 0.0f, depth);
  Text(item, "AbilityValue2", 180.0f, 0.0f, depth);
  content.m_pItemSet = &item;

  GameObject& named = Hidden(Node(row, "NamedCitizen"));
  Portrait(named, -130.0f, 0.0f, depth);
  Text(named, "Name", 60.0f, 100.0f, depth);
  Text(named, "Job", 60.0f, 70.0f, depth);
  GameObject& abilities = Node(named, "AbilityGrid", 80.0f, 20.0f);
  // The four ability lines go downwards in steps of 36, at y 0, -36, -72 and -108.
  float y = 0.0f;
  for (const char* name : {"Con", "Dex", "Str", "Luck"}) {
    GameObject& line = Node(abilities, name, 0.0f, y);
    Bar(line, "Slider", 0.0f, 0.0f, 160.0f, depth);
    Text(line, "Label", 0.0f, 0.0f, depth + 1);
    y -= 36.0f;
  }
  content.m_pNamedCitizenSet = &named;

  GameObject& monster = Hidden(Node(row, "Monster"));
  GameObject& frame = Picture(monster, "MonsterImg", kLobby, "lobby_content_profilebox", -130.0f, 0.0f, 150.0f, 150.0f, depth)
                          .GetGameObject();
  Picture(frame, "Img", "monster_thumbnail", "", 0.0f, 0.0f, 130.0f, 130.0f, depth + 1);
  Text(monster, "Name", 60.0f, 60.0f, depth);
  content.m_pMonsterSet = &monster;
  // The lock belongs to the row and not to one of the sets, so all three kinds of entry share it
  // and it stays independent of which set is visible.
  Hidden(Picture(row, "Lock", kLobby, "lobby_icon_lock", 0.0f, 0.0f, 80.0f, 80.0f, depth + 3).GetGameObject());
}

}  // namespace

void BuildCollectionPanel(GameObject& root) {
  using P = LobbyScene_CollectionPanel;
  root.AddComponent<engine::ui::Panel>().SetDepth(kPanelDepth);
  auto& panel = root.AddComponent<P>();
  Picture(root, "BackGround", kLobby, "lobby_popup_bg_1", 0.0f, 0.0f, 1000.0f, 1600.0f, 0);
  Text(root, "Title", 0.0f, 730.0f, 2, "COLLECTION");
  // ClosePanel is inherited, so the cast turns the pointer to LobbyPanel's member into one of P,
  // the type of `panel`.
  ButtonAt(root, "CloseBtn", kLobby, "lobby_btn_close", 440.0f, 730.0f, 80.0f, 80.0f, 3,
           Call(panel, static_cast<void (P::*)()>(&LobbyPanel::ClosePanel)));
  Text(root, "Count", 0.0f, 640.0f, 2);
  GameObject& tabs = Node(root, "ShowGrid", 0.0f, 540.0f);
  const std::pair<const char*, ShowType> kTabs[] = {
      {"NamedCitizenBtn", ShowType::NamedCitizen}, {"MaterialBtn", ShowType::Material}, {"SuitBtn", ShowType::Suit},
      {"MaskBtn", ShowType::Mask},                 {"BotBtn", ShowType::Bot},           {"MonsterBtn", ShowType::Monster}};
  // Six tabs, 160 apart, run from -400 to 400 and so are centred on the panel.
  float x = -400.0f;
  for (const auto& [name, show] : kTabs) {
    TabToggle<LobbyScene_CollectionShow>(tabs, name, x, 150.0f, kToggleGroup, panel, show);
    x += 160.0f;
  }
  // The rows, two to a line, in a clipped list that scrolls.
  GameObject& list = Node(root, "List", 0.0f, -40.0f);
  ScrollList(list, 900.0f, 1100.0f);
  // Half a cell, 450 / 2 = 225, left of the centre, so that two columns of 450 fill the list's
  // width of 900.
  GameObject& table = Node(list, "Table", -225.0f, 420.0f);
  auto& grid = table.AddComponent<engine::ui::Grid>();
  grid.SetCellSize(450.0f, 260.0f);
  grid.SetMaxPerLine(2);
  // UpdatePanel does nothing without this table and creates no rows without the prefab below, so
  // both are set before the panel can be opened.
  panel.m_pCollectionListTable = &table;
  panel.m_pCollectionContent = std::make_shared<const engine::Prefab>("CollectionContent", &BuildCollectionRow);
  root.SetActive(false);
}
