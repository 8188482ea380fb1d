// The map selection panel: opening and selection, the redraw, map buttons, theme rows,
// unlock conditions, unlocking, the explore-type popup and the theme buttons.

#include "panels/economy/LobbyScene_MapSelectPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/MonsterManager.h"
#include "data/StageManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "frame/LanguageManager.h"
#include "frame/SubUtill.h"
#include "json/JsonObject.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "model/CharacterManager.h"
#include "model/ItemManager.h"
#include "model/RoomManager.h"
#include "net/PlayerManager.h"
#include "frame/PanelUi.h"
#include "panels/citizens/CitizenPortrait.h"
#include "platform/Settings.h"

namespace {

using panelui::SetShown;
using panelui::SetSprite;
using panelui::SetText;

// Shows the maps grouped by theme with the details of the selected one, and handles selecting,
// unlocking and choosing how to explore. The selection is kept in MapManager: opening and toggle
// changes write it there first, and UpdatePanel then reads it back, refreshes the buttons and
// theme rows and draws either the unlock block or the start block. Buttons, theme rows and
// condition rows fill themselves from the managers' data, and the buttons borrow the panel's
// AddStars. The list is centred by a coroutine at the end of the frame, and follow-up panels,
// dialogs and requests go through the lobby controller.
constexpr engine::ui::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::ui::Color kGrey{0.3f, 0.3f, 0.3f, 1.0f};
constexpr engine::ui::Color kYellow{1.0f, 1.0f, 0.0f, 1.0f};

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }
std::string MapName(int id) { return Text("MAP_" + std::to_string(id)); }

bool IsTutorial() { return TutorialManager::Instance().isEnable(); }

/// Every (theme row, map button) pair of the table, in order.
template <class Fn>
void ForEachButton(engine::GameObject* table, Fn&& fn) {
  if (table == nullptr) return;
  for (engine::GameObject* row : table->GetChildren()) {
    auto* thema = row->GetComponent<LobbyScene_MapThemaContent>();
    engine::GameObject* maps = row->FindChild("Maps");
    // A child of the table without a theme component or without "Maps" is passed over, so other
    // objects may stand among the rows.
    if (thema == nullptr || maps == nullptr) continue;
    for (engine::GameObject* button : maps->GetChildren()) {
      if (auto* content = button->GetComponent<LobbyScene_MapSelectContent>()) {
        // A true result ends the whole walk, not just this row. A redraw returns false to visit
        // every button, a search returns true at its match.
        if (fn(*row, *thema, *button, *content)) return;
      }
    }
  }
}

}  // namespace

// --- opening and selection ---------------------------------------------------------------

void LobbyScene_MapSelectPanel::OpenPanel(const LobbyPanelArgs& args) {
  // The arguments are only stored; the map to show comes from the tutorial state or the settings.
  m_kArgs = args;
  OpenPanel();
}

void LobbyScene_MapSelectPanel::OpenPanel() {
  GetGameObject().SetActive(true);
  // Both popups are hidden at each opening, so one left open earlier does not lie over the map
  // list.
  if (m_pExploreTypeSelectPanel != nullptr) m_pExploreTypeSelectPanel->SetActive(false);
  if (m_pChallengeRewardPanel != nullptr) m_pChallengeRewardPanel->SetActive(false);
  // The tutorial is fixed to map 1; otherwise the last chosen map is used, or 1 when none was
  // stored.
  const int mapId = IsTutorial() ? 1 : platform::Settings::Get().GetInt("LastSelectMapId", 1);
  // Has to precede the toggle work below, because UpdatePanel draws whatever map the manager holds
  // as selected.
  MapManager::GetInst().SetNowSelectMap(mapId);
  if (m_pMapListTable == nullptr) return;
  for (engine::GameObject* row : m_pMapListTable->GetChildren()) {
    engine::GameObject* maps = row->FindChild("Maps");
    if (maps == nullptr) continue;
    for (engine::GameObject* button : maps->GetChildren()) {
      auto* content = button->GetComponent<LobbyScene_MapSelectContent>();
      auto* toggle = button->GetComponent<engine::ui::Toggle>();
      if (content == nullptr || toggle == nullptr || content->m_iMapId != mapId) continue;
      // A toggle that is already on gives no change to react to, so the redraw is made here. In
      // the other case SetValue is relied on to bring about the selection and its redraw.
      if (toggle->GetValue()) {
        m_pCurrentToggle = toggle;
        UpdatePanel();
      } else {
        toggle->SetValue(true);
      }
      break;
    }
  }
}

void LobbyScene_MapSelectPanel::ClosePanel() { LobbyPanel::ClosePanel(); }

void LobbyScene_MapSelectPanel::SelectToggle(engine::ui::Toggle& toggle) {
  // The toggle that goes off is ignored; only the one switched on may set the selection.
  if (!toggle.GetValue()) return;
  m_pCurrentToggle = &toggle;
  auto* content = toggle.GetComponent<LobbyScene_MapSelectContent>();
  if (content == nullptr) return;
  // A choice made in the tutorial is not stored, so it leaves the remembered map as it was.
  if (!IsTutorial()) platform::Settings::Get().SetInt("LastSelectMapId", content->m_iMapId);
  MapManager::GetInst().SetNowSelectMap(content->m_iMapId);
  UpdatePanel();
}

// --- the redraw --------------------------------------------------------------------------

bool LobbyScene_MapSelectPanel::IsNextMap(const MapManager::MapData& map) {
  // Maps open one after another: only the one named as successor by the last open map qualifies.
  // Without a last open map the answer is false for every map.
  const auto last = MapManager::GetInst().GetLastOpenMapData();
  return last && last->m_iNextId == map.m_iId;
}

void LobbyScene_MapSelectPanel::UpdatePanel() {
  engine::GameObject& root = GetGameObject();
  MapManager& maps = MapManager::GetInst();
  ForEachButton(m_pMapListTable, [&](engine::GameObject&, LobbyScene_MapThemaContent& thema, engine::GameObject&,
                                     LobbyScene_MapSelectContent& content) {
    (void)thema;
    // The map data may be null for an unknown id; InitContent stores it and returns before
    // drawing.
    content.InitContent(maps.GetMapData(content.m_iMapId));
    return false;
  });
  if (m_pMapListTable != nullptr) {
    for (engine::GameObject* row : m_pMapListTable->GetChildren()) {
      // A separate pass, because ForEachButton would redraw a theme once per button and would miss
      // a theme without buttons.
      if (auto* thema = row->GetComponent<LobbyScene_MapThemaContent>()) thema->InitContent();
    }
  }
  const MapManager::MapDataPtr map = maps.GetNowSelectMap();
  // The list is already up to date here; without a selected map the details keep their old content
  // and no centring is started.
  if (!map) return;
  SetText(root, "Name", MapName(map->m_iId) + " (Lv." + std::to_string(map->m_iLevel) + ")");
  if (map->m_isLock) {
    SetShown(root, "Start", false);
    SetShown(root, "Unlock", true);
    // Everything in the block is hidden first, so each branch has to show only its own parts and
    // nothing remains from the map selected before.
    for (const char* name : {"Unlock/Lock", "Unlock/UnlockBtn", "Unlock/Label", "Unlock/Grid"}) SetShown(root, name, false);
    if (m_pMaterialGrid != nullptr) m_pMaterialGrid->GetGameObject().SetActive(false);
    // The next map in line shows its conditions, price and button; a map further on shows only the
    // lock.
    if (IsNextMap(*map)) {
      for (const char* name : {"Unlock/UnlockBtn", "Unlock/Label", "Unlock/Grid"}) SetShown(root, name, true);
      if (m_pUnlockConditionGrid != nullptr && m_pUnlockConditionContent) {
        engine::GameObject& grid = m_pUnlockConditionGrid->GetGameObject();
        // The grid is reused for each selection, so without clearing it the conditions of earlier
        // maps would pile up.
        panelui::ClearChildren(grid);
        for (const int id : map->m_aUnlockCondition) {
          engine::GameObject& row = m_pUnlockConditionContent->Instantiate(&grid);
          if (auto* condition = row.GetComponent<LobbyScene_MapUnlockConditionContent>()) condition->Init(id);
        }
        // Laid out once, after all rows exist.
        m_pUnlockConditionGrid->Reposition();
      }
      panelui::SetColor(root, "Unlock/UnlockBtn", kWhite);
      SetText(root, "Unlock/UnlockBtn/Gold", std::to_string(map->m_iUnlockGold));
      // The grey tells only whether the conditions are met. Missing gold leaves the button white,
      // and UnlockMap answers it with a dialog.
      const bool isMet = maps.IsUnlockConditionCheck(*map);
      panelui::SetColor(root, "Unlock/UnlockBtn", isMet ? kWhite : kGrey);
      panelui::SetColor(root, "Unlock/UnlockBtn/Img", isMet ? kWhite : kGrey);
      panelui::SetColor(root, "Unlock/UnlockBtn/Gold", isMet ? kWhite : kGrey);
    } else {
      SetShown(root, "Unlock/Lock", true);
    }
  } else {
    SetShown(root, "Start", true);
    SetShown(root, "Unlock", false);
    if (m_pJobGrid != nullptr && m_pJobContent) {
      engine::GameObject& grid = m_pJobGrid->GetGameObject();
      grid.SetActive(true);
      panelui::ClearChildren(grid);
      // Draws one icon and one label per distinct job; an empty result leaves the grid shown but
      // without rows.
      for (const int job : JobIds(*map)) {
        engine::GameObject& row = m_pJobContent->Instantiate(&grid);
        SetSprite(row, "Icon", "lobby_icon_facilities_" + std::to_string(job));
        SetText(row, "Label", Text("JOB_" + std::to_string(job)));
      }
      m_pJobGrid->Reposition();
    }
    if (m_pMaterialGrid != nullptr && m_pMaterialContent) {
      engine::GameObject& grid = m_pMaterialGrid->GetGameObject();
      grid.SetActive(true);
      panelui::ClearChildren(grid);
      for (const int id : MaterialIds(*map)) {
        // The pointer is used without a test because MaterialIds returns only ids whose item data
        // it has found.
        const auto item = ItemManager::GetInst().GetItemData(id);
        engine::GameObject& row = m_pMaterialContent->Instantiate(&grid);
        row.GetTransform().SetLocalScale({0.4f, 0.4f, 1.0f});
        SetSprite(row, "", citizenportrait::ProfileFrame(item->m_iGrade));
        SetSprite(row, "Img", "item_" + item->m_strResName);
      }
      m_pMaterialGrid->Reposition();
    }
    const platform::Settings& settings = platform::Settings::Get();
    // Both defaults match the condition, so a player with neither setting stored gets the focus on
    // the start button, provided the tutorial is not running.
    if (!IsTutorial() && settings.GetInt("ExploreStart", 0) == 0 && settings.GetInt("GuideStep", 1) == 1) {
      if (LobbyScene_Controller* lobby = Lobby()) lobby->GuideFocusOn(&panelui::Child(root, "Start/StartBtn"), true);
    }
  }
  StartCoroutine(DelayCenterPos());
}

// Gathers the jobs that can turn up on the map's stages, in the order they are first met. Column 0
// of each table row is an id of generation data, which in turn lists jobs. Lists of 2, 0, 5 and
// then 5, 3 give 2, 5, 3.
std::vector<int> LobbyScene_MapSelectPanel::JobIds(const MapManager::MapData& map) {
  std::vector<int> jobs;
  for (const int stageId : map.m_aStageData) {
    const auto stage = StageManager::GetInst().GetStageById(stageId);
    // An unknown stage id is skipped and the remaining stages still count.
    if (!stage) continue;
    for (const IntGrid* table : {&stage->m_aMutationDefault, &stage->m_aCitizenDefault}) {
      for (int r = 0; r < table->Rows(); ++r) {
        const auto gen = CharacterManager::GetInst().GetDefaultGenData(table->At(r, 0));
        if (!gen) continue;
        for (const int job : gen->m_aJobId) {
          // A job of 0 is an empty entry here, and the search keeps each job to a single icon.
          if (job != 0 && std::find(jobs.begin(), jobs.end(), job) == jobs.end()) jobs.push_back(job);
        }
      }
    }
  }
  return jobs;
}

// Collects the distinct materials the map can yield from its box and monster tables, and for boss
// maps from the clear rewards too, then orders them by grade.
std::vector<int> LobbyScene_MapSelectPanel::MaterialIds(const MapManager::MapData& map) {
  std::vector<ItemManager::ItemDataPtr> found;
  auto take = [&found](const IntGrid& table) {
    for (int r = 0; r < table.Rows(); ++r) {
      const auto item = ItemManager::GetInst().GetItemData(table.At(r, 0));
      // Type 1 is the material type. Duplicates are recognised by pointer, which relies on
      // GetItemData handing out the same object for the same id.
      if (item && item->m_iType == 1 && std::find(found.begin(), found.end(), item) == found.end()) found.push_back(item);
    }
  };
  for (const int stageId : map.m_aStageData) {
    if (const auto stage = StageManager::GetInst().GetStageById(stageId)) {
      take(stage->m_aBoxItemSetRate);
      take(stage->m_aMonsterItemSetRate);
    }
  }
  // The clear reward tables are read only when the map has a boss rate.
  if (map.m_iBossRate != 0) {
    take(map.m_aFirstClearItemSetRate);
    take(map.m_aSecondClearItemSetRate);
  }
  // The stable sort keeps the order of discovery within a grade: grades 2, 1, 2 come out as the
  // second item, then the first, then the third.
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a->m_iGrade < b->m_iGrade; });
  std::vector<int> ids;
  for (const auto& item : found) ids.push_back(item->m_iId);
  return ids;
}

engine::Coroutine LobbyScene_MapSelectPanel::DelayCenterPos() {
  // Positions are read only after the frame has ended. The selected map is fetched after the wait,
  // since the selection may have changed in the meantime.
  co_await engine::EndOfFrame();
  const MapManager::MapDataPtr map = MapManager::GetInst().GetNowSelectMap();
  if (!map || m_pMapListTable == nullptr) co_return;
  engine::GameObject* found = nullptr;
  ForEachButton(m_pMapListTable, [&](engine::GameObject& row, LobbyScene_MapThemaContent&, engine::GameObject&,
                                     LobbyScene_MapSelectContent& content) {
    if (content.m_iMapId != map->m_iId) return false;
    // The theme row is remembered, not the button, as the list is scrolled by whole rows.
    found = &row;
    return true;
  });
  auto* scroll = m_pMapListTable->GetComponentInParent<engine::ui::ScrollView>();
  if (found == nullptr || scroll == nullptr) co_return;
  // Centre the theme row in the view: scroll by the row's offset from the view's centre.
  const engine::ui::Rect view = scroll->GetViewRect();
  // The row's position is relative to the table, so the table's own offset is added. With the
  // table at 100 and the row at -500 the sum is -400, and a view centred on 0 scrolls by 400.
  const float rowY = found->GetTransform().GetLocalPosition().y + m_pMapListTable->GetTransform().GetLocalPosition().y;
  scroll->Scroll({0.0f, view.Center().y - rowY});
}

void LobbyScene_MapSelectPanel::AddStars(engine::ui::Grid& grid, const MapManager::MapData& map, float scale) const {
  if (!m_pChallengeStarContent) return;
  engine::GameObject& parent = grid.GetGameObject();
  panelui::ClearChildren(parent);
  // One icon stands for two half stars, with one half more than there are challenge records. Four
  // records give (4 + 1) / 2 = 2.5 and so 3 icons; five records give exactly 3.
  const int icons = static_cast<int>(std::ceil((static_cast<float>(map.m_aChallengeRecordData.size()) + 1.0f) * 0.5f));
  // m_iNowStar counts halves. A value of 3 becomes 1.5, and the icons receive 1.5, 0.5 and -0.5:
  // one full, one half, one empty.
  const float v = static_cast<float>(map.m_iNowStar) * 0.5f;
  for (int k = 0; k < icons; ++k) {
    engine::GameObject& star = m_pChallengeStarContent->Instantiate(&parent);
    star.GetTransform().SetLocalScale({scale, scale, 1.0f});
    FillStar(star, v - static_cast<float>(k));
  }
  grid.Reposition();
}

void LobbyScene_MapSelectPanel::FillStar(engine::GameObject& star, float left) {
  // Shown first, because only the empty case hides the sprite again and leaves the star's
  // background alone.
  SetShown(star, "Sprite", true);
  if (left >= 1.0f) {
    SetSprite(star, "Sprite", "challenge_star_full");
  } else if (left > 0.0f) {
    SetSprite(star, "Sprite", "challenge_star_half");
  } else {
    SetShown(star, "Sprite", false);
  }
}

// --- the map button, the theme row and the condition row ---------------------------------

void LobbyScene_MapSelectContent::InitContent(MapManager::MapDataPtr data) {
  m_pMapData = std::move(data);
  engine::GameObject& button = GetGameObject();
  // The pulse of the last redraw is stopped and the scale put back to 1 before a new one may
  // start. Otherwise a button could stay enlarged, or two sequences could work on the same scale.
  if (m_pSeq.IsPlaying()) {
    button.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    m_pSeq.Kill();
  }
  if (!m_pMapData) return;
  const MapManager::MapData& map = *m_pMapData;
  const bool isBoss = map.m_iBossRate != 0;
  if (map.m_isLock) {
    SetSprite(button, "", isBoss ? "lobby_map_boss_lockstage_icon" : "lobby_map_lockstage_icon");
    const auto last = MapManager::GetInst().GetLastOpenMapData();
    // The button pulses only when UnlockMap would go through at once: next in line, enough gold
    // and all conditions met.
    if (last && last->m_iNextId == map.m_iId && PlayerManager::GetInst().GetGold() >= map.m_iUnlockGold &&
        MapManager::GetInst().IsUnlockConditionCheck(map)) {
      m_pSeq = engine::tween::NewSequence();
      m_pSeq.Append(engine::tween::Scale(button, 1.15f, 0.5f)).SetLoops(-1, engine::tween::LoopType::Yoyo).SetTarget(button);
    }
  } else if (isBoss) {
    // Only boss maps have a separate icon for being cleared; an ordinary open map looks the same
    // before and after.
    SetSprite(button, "", map.m_isClear ? "lobby_map_boss_clearstage_icon" : "lobby_map_boss_stage_icon");
  } else {
    SetSprite(button, "", "lobby_map_stage_icon");
  }
  // The star prefab belongs to the panel, so a button outside such a panel draws no stars. They
  // are half the size used in the popup.
  auto* panel = button.GetComponentInParent<LobbyScene_MapSelectPanel>();
  if (panel != nullptr && m_pChallengeStarGrid != nullptr) panel->AddStars(*m_pChallengeStarGrid, map, 0.5f);
}

void LobbyScene_MapThemaContent::InitContent() {
  m_pThemaData = MapManager::GetInst().GetMapThemaData(m_iMapThemaId);
  engine::GameObject& row = GetGameObject();
  // Background and name depend only on the theme id and are set before the data is tested, so they
  // appear even without theme data.
  SetSprite(row, "", "mapselect_t" + std::to_string(m_iMapThemaId) + "_bg");
  SetText(row, "NameBack/Name", Text("MAP_THEMA_NAME_" + std::to_string(m_iMapThemaId)));
  if (!m_pThemaData) return;
  // The starting values are those of a theme not yet cleared; a cleared one replaces both, so
  // sprite and label stay a pair.
  const char* sprite = "lobby_btn_autored";
  const char* key = "AUTO_EXPLORE_IMPOSSIBLE";
  if (m_pThemaData->m_isClear) {
    const bool isRunning = m_pThemaData->m_iAECharacterSrl != 0;
    sprite = isRunning ? "lobby_btn_autoyellow" : "lobby_btn_autogreen";
    key = isRunning ? "AUTO_EXPLORE_TRACE" : "AUTO_EXPLORE_START";
  }
  SetSprite(row, "AutoExploreBtn", sprite);
  SetText(row, "AutoExploreBtn/Label", Text(key));
}

void LobbyScene_MapThemaContent::AutoExploreBtn() {
  MapManager& maps = MapManager::GetInst();
  // The theme is selected before any check, so the choice stands even when the method returns
  // early.
  maps.SetNowSelectThema(m_iMapThemaId);
  LobbyScene_Controller* lobby = LobbyScene_Controller::Find();
  const auto thema = maps.GetMapThemaData(m_iMapThemaId);
  if (lobby == nullptr || !thema) return;
  // Three cases, matching the three looks of the button: a running exploration is updated on the
  // server, a cleared idle theme goes on to the citizen choice, and an uncleared one gets a
  // notice.
  if (thema->m_isClear && thema->m_iAECharacterSrl != 0) {
    MapManager::AutoExploreInfo info;
    info.m_iCharacterSrl = thema->m_iAECharacterSrl;
    info.m_iThemaId = thema->m_iId;
    if (lobby->m_pLobbyWebRequest != nullptr) lobby->m_pLobbyWebRequest->AutoExploreUpdate({info}, 1);
  } else if (thema->m_isClear) {
    lobby->CloseMapSelectPanel();
    lobby->OpenAutoExploreCitizenListPanel(1, true);
  } else {
    int bossMap = 0;
    // Finds the map to name in the notice: the first boss map of this theme in list order, or 0
    // when the theme has none.
    for (const auto& map : *maps.m_lMapDataList) {
      if (map && map->m_iThemaId == thema->m_iId && map->m_iBossRate != 0) {
        bossMap = map->m_iId;
        break;
      }
    }
    lobby->OpenOkPanel(LanguageManager::GetInst().GetText("AUTO_EXPLORE_CONDITION_NOT", MapName(bossMap),
                                                          Text("MAP_THEMA_NAME_" + std::to_string(thema->m_iId))),
                       UI_Ok::State::Normal);
  }
}

void LobbyScene_MapThemaContent::ChallengeRewardBtn() {
  if (auto* panel = GetGameObject().GetComponentInParent<LobbyScene_MapSelectPanel>()) panel->OpenChallengeRewardPanel(m_iMapThemaId);
}

void LobbyScene_MapUnlockConditionContent::Init(int conditionId) {
  engine::GameObject& row = GetGameObject();
  const auto condition = MapManager::GetInst().GetUnlockConditionData(conditionId);
  // Hidden before the early returns below, so a row without a usable condition shows no tick.
  SetShown(row, "Check", false);
  if (!condition) {
    SetText(row, "", "");
    return;
  }
  // A reference id of 0 names no single room, and the word for the total takes the place of the
  // room name.
  const std::string room = condition->m_iRefId != 0 ? Text("SHELTER_ROOM_NAME_" + std::to_string(condition->m_iRefId)) : Text("TOTAL");
  const std::string ref = std::to_string(condition->m_iRef);
  const LanguageManager& lang = LanguageManager::GetInst();
  std::string text;
  int progress = 0;
  switch (condition->m_iType) {
    case 1:
      text = lang.GetText("MAP_UNLOCK_CONDITION_1", room, ref);
      progress = RoomManager::GetInst().GetFloorUnlockCount(condition->m_iRefId);
      break;
    case 2:
      text = lang.GetText("MAP_UNLOCK_CONDITION_2", room, ref);
      progress = PlayerManager::GetInst().m_iShelterUpgradeCnt;
      break;
    case 3:
      text = lang.GetText("MAP_UNLOCK_CONDITION_3", ref);
      progress = PlayerManager::GetInst().m_iMissionClearCnt;
      break;
    default:
      // An unknown condition type leaves an empty row without a tick.
      SetText(row, "", "");
      return;
  }
  SetText(row, "", text + " (" + std::to_string(progress) + "/" + ref + ")");
  // The progress is not capped: with 5 required, 3 reads "(3/5)" without a tick, while 5 and 7
  // both get one, the latter as "(7/5)".
  SetShown(row, "Check", progress >= condition->m_iRef);
}

// --- unlocking -------------------------------------------------------------------------------

void LobbyScene_MapSelectPanel::UnlockMap() {
  const MapManager::MapDataPtr map = MapManager::GetInst().GetNowSelectMap();
  LobbyScene_Controller* lobby = Lobby();
  // The checks are repeated here because a grey button is still shown and may be pressed, and
  // because the selected map need not be the next in line.
  if (!map || lobby == nullptr || !IsNextMap(*map) || !MapManager::GetInst().IsUnlockConditionCheck(*map)) return;
  // Gold equal to the price is enough. When it falls short the player is offered the market and no
  // request is sent.
  if (PlayerManager::GetInst().GetGold() < map->m_iUnlockGold) {
    auto side = std::make_shared<TolvyJson::JsonObjectCollection>();
    side->Add(std::make_shared<TolvyJson::JsonStringValue>("State", "MapSelect"));
    lobby->OpenOkCancelPanel(Text("LACK_GOLD_GO_MARKET"), UI_OkCancel::State::GoMarket, true, side);
    return;
  }
  // Only asks the server; neither the gold nor the lock flag is changed by this method.
  if (lobby->m_pLobbyWebRequest != nullptr) lobby->m_pLobbyWebRequest->UnlockMap(map->m_iId);
}

// --- the explore-type popup ------------------------------------------------------------------

void LobbyScene_MapSelectPanel::OpenExploreTypeSelectPanel() {
  const MapManager::MapDataPtr map = MapManager::GetInst().GetNowSelectMap();
  if (m_pExploreTypeSelectPanel == nullptr || !map) return;
  engine::GameObject& popup = *m_pExploreTypeSelectPanel;
  popup.SetActive(true);
  SetText(popup, "MapName", MapName(map->m_iId));
  if (m_pChallengeStarGrid != nullptr) AddStars(*m_pChallengeStarGrid, *map, 1.0f);
  // The first record entry serves as the goal time, or 0 when the map has none.
  const int goal = map->m_aChallengeRecordData.empty() ? 0 : map->m_aChallengeRecordData.front();
  SetText(popup, "GoalRecord", SubUtill::GetTimeBySecond(static_cast<float>(goal)));
  // Text and colours are reset before the record is examined, since the popup is reused and could
  // still show the yellow time of another map.
  SetText(popup, "BestRecord", Text("NOT_EXIST_RECORD"));
  panelui::SetColor(popup, "BestRecord", panelui::kOrdinary);
  panelui::SetColor(popup, "BestRecord/Sprite", panelui::kOrdinary);
  if (MapManager::GetInst().IsChallengeConditionCheck(*map)) {
    SetShown(popup, "Lock", false);
    for (const char* name : {"ChallengeReadyBtn", "ConditionWarning", "BestRecord"}) SetShown(popup, name, true);
    // A stored record of 0 means there is none yet, and the text set above stays.
    if (map->m_iNowChallengeRecord != 0) {
      SetText(popup, "BestRecord", SubUtill::GetTimeBySecond(static_cast<float>(map->m_iNowChallengeRecord)));
      // A shorter time is better and a tie counts: with a goal of 90 seconds, 85 and 90 turn
      // yellow and 91 does not.
      if (map->m_iNowChallengeRecord <= goal) {
        panelui::SetColor(popup, "BestRecord", kYellow);
        panelui::SetColor(popup, "BestRecord/Sprite", kYellow);
      }
    }
  } else {
    SetShown(popup, "Lock", true);
    SetShown(popup, "ChallengeReadyBtn", false);
    SetShown(popup, "ConditionWarning", false);
    const LanguageManager& lang = LanguageManager::GetInst();
    // A boss map names itself in the condition, an ordinary map names its successor.
    SetText(popup, "Lock/Label", map->m_iBossRate != 0 ? lang.GetText("CHALLENGE_BOSS_CONDITION", MapName(map->m_iId))
                                                       : lang.GetText("CHALLENGE_NORMAL_CONDITION", MapName(map->m_iNextId)));
  }
  // Cleared for every map, so an ordinary one does not keep the boss picture, box or clear mark of
  // the map shown before.
  for (const char* name : {"BossImg", "RandomBoxImg", "IsClear"}) SetShown(popup, name, false);
  if (map->m_iBossRate != 0) {
    // The ready button sits lower when the boss picture and the box are shown, at -440 against
    // -315 without them.
    panelui::SetLocal(popup, "ExploreReadyBtn", 0.0f, -440.0f);
    SetShown(popup, "BossImg", true);
    const auto boss = MonsterManager::GetInst().GetMonsterData(map->m_iBossId);
    panelui::SpriteAt(popup, "BossImg").SetSpriteName("thumbnail_monster_" + (boss ? boss->m_strThumbnailName : std::string()));
    // Comes after the sprite name is set, because the size is taken from the sprite then in use.
    panelui::SpriteAt(popup, "BossImg").MakePixelPerfect();
    SetShown(popup, "RandomBoxImg", true);
    SetShown(popup, "IsClear", map->m_isClear);
  } else {
    panelui::SetLocal(popup, "ExploreReadyBtn", 0.0f, -315.0f);
  }
  // The tutorial moves on only once the popup is fully drawn; an early return above leaves its
  // step unchanged.
  if (IsTutorial()) TutorialManager::Instance().NextStep();
}

void LobbyScene_MapSelectPanel::CloseExploreTypeSelectPanel() {
  if (m_pExploreTypeSelectPanel != nullptr) m_pExploreTypeSelectPanel->SetActive(false);
}

void LobbyScene_MapSelectPanel::NormalExploreBtn() {
  // The map panel is closed before the citizen list opens. The selected map stays in MapManager,
  // so it need not be passed along.
  ClosePanel();
  if (LobbyScene_Controller* lobby = Lobby()) lobby->OpenCitizenListPanel(0, true);
  // A second tutorial step, after the one taken when the popup opened; it advances even if no
  // lobby was found.
  if (IsTutorial()) TutorialManager::Instance().NextStep();
}

void LobbyScene_MapSelectPanel::ChallengeExploreBtn() {
  ClosePanel();
  // Uses the same citizen list as the automatic exploration of a theme, told apart by the first
  // argument: 2 here, 1 there.
  if (LobbyScene_Controller* lobby = Lobby()) lobby->OpenAutoExploreCitizenListPanel(2, true);
}

void LobbyScene_MapSelectPanel::GuideBtn() {
  ClosePanel();
  if (LobbyScene_Controller* lobby = Lobby()) lobby->OpenGuideListPanel(4);  // MapSelect
}

void LobbyScene_MapSelectPanel::CloseChallengeRewardPanel() {
  if (m_pChallengeRewardPanel != nullptr) m_pChallengeRewardPanel->SetActive(false);
}
