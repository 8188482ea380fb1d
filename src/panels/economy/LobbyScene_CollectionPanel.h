#pragma once
// LobbyScene_CollectionPanel: the collection book, a lobby popup listing tab by tab all a
// player can collect (named citizens, materials, suits, masks, bots, monsters), each entry
// either collected (picture, name, abilities) or locked (a grey placeholder and a lock),
// with a counter of the tab's collected entries. It only displays the catalogues' flags
// (an item's and a named citizen's `m_isCollect`, a monster's `m_isKill`).
//
// Sections of the .cpp: the tabs' entries, opening and the tabs, the rows (item, named
// citizen, monster), the layout.
//
// Layout contract (BuildCollectionPanel): ShowGrid (tab toggles NamedCitizenBtn,
// MaterialBtn, SuitBtn, MaskBtn, BotBtn, MonsterBtn, each with its LobbyScene_CollectionShow),
// Count, CloseBtn, List/Table (the rows "Row<n>" of the current tab). A row: its own background
// sprite, Lock, Item (Pillage, ImgBack (Img), Name, AbilityName1, AbilityValue1,
// AbilityName2, AbilityValue2), NamedCitizen (CitizenImg (Hair, Body, Suit, Mask, Face), Name,
// Job, AbilityGrid (Con, Dex, Str, Luck, each with Slider and Label)), Monster (MonsterImg
// (Img), Name).

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lobby/LobbyPanel.h"

namespace engine {
class Prefab;
namespace ui {
class Toggle;
}
}  // namespace engine

class LobbyScene_Controller;

/// The marker on a tab toggle naming its tab.
class LobbyScene_CollectionShow : public engine::Component {
 public:
  enum class ShowType : int { NamedCitizen = 0, Material = 1, Suit = 2, Mask = 3, Bot = 4, Monster = 5 };
  ShowType m_eShowType = ShowType::NamedCitizen;
};

/// One entry row of the book.
class LobbyScene_CollectionContent : public engine::Component {
 public:
  /// `type` 1 item, 2 named citizen, 3 monster; `id` the entry's id.
  void Init(int type, int id);
  void ItemSet();
  void NamedCitizenSet();
  void MonsterSet();

  int m_iRefId = 0;
  engine::GameObject* m_pItemSet = nullptr;
  engine::GameObject* m_pNamedCitizenSet = nullptr;
  engine::GameObject* m_pMonsterSet = nullptr;
  std::string m_pLobbyAtlas = "lobby";
  std::string m_pCharacterThumbnailAtlas = "thumbnail";
  std::string m_pInvenAtlas = "inven";
  std::string m_pItemAtlas = "item";
  std::string m_pMonsterThumbnilaAtlas = "monster_thumbnail";

 private:
  /// The row background and a picture's frame for a grade or rarity (2 rare, 3 unique).
  void SetGradeLook(engine::GameObject& frame, int grade);
};

class LobbyScene_CollectionPanel : public LobbyPanel {
 public:
  using ShowType = LobbyScene_CollectionShow::ShowType;

  /// A tab's rows in order, as (row type for Init, id), and its counter.
  struct TabEntries {
    std::vector<std::pair<int, int>> rows;
    int collected = 0;
    int total = 0;
  };
  /// What the tab of `type` lists: materials (type 1) shown in the book; suits, masks and
  /// bots of use grade 2 shown in the book; each normal, then rare, then unique by id; the
  /// named citizens by rarity; the monsters by grade. Nothing for another show type.
  static std::optional<TabEntries> EntriesOf(ShowType type);

  std::string_view GetPanelName() const override { return LobbyPanelNames::kCollectionPanel; }
  /// Shows the book on its named-citizen tab.
  void OpenPanel(const LobbyPanelArgs& args) override;
  /// The change handler of every tab toggle: the toggle turned on becomes the current tab.
  void SelectToggle(engine::ui::Toggle& toggle);
  /// Rebuilds the current tab's rows and counter, and scrolls back to the top.
  void UpdatePanel();

  LobbyScene_Controller* m_pLobbyScene = nullptr;
  engine::ui::Toggle* m_pCurrentToggle = nullptr;
  engine::GameObject* m_pCollectionListTable = nullptr;
  std::shared_ptr<const engine::Prefab> m_pCollectionContent;
};

/// Builds the collection book on its root (hidden).
void BuildCollectionPanel(engine::GameObject& root);
