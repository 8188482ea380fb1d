// The citizen info panel's expedition block: prepare-buff chips, the start button, the
// challenge condition popup, the launch into the stage, and the automatic-expedition block
// with its start.

#include <cmath>
#include <string>

#include "data/MapManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "frame/AutoFade.h"
#include "frame/LanguageManager.h"
#include "lobby/LobbySceneParts.h"
#include "lobby/LobbyScene_Controller.h"
#include "lobby/LobbyScene_WebRequest.h"
#include "net/PlayerManager.h"
#include "frame/PanelUi.h"
#include "panels/citizens/LobbyScene_CitizenInfoPanel.h"
#include "panels/economy/LobbyScene_ItemListContent.h"
#include "platform/Settings.h"

namespace {

using State = LobbyScene_CitizenInfoPanel::PanelState;
using panelui::SetShown;
using panelui::SetText;

constexpr const char* kPlayScene = "PlayScene";
// The height of the explanation's pointer is fixed; only its x position follows the chip being
// explained.
constexpr float kExplainY = 93.0f;

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

/// Waits `delay` seconds, then for any running fade to end, then fade-loads the stage. A
/// load asked for during a fade would be dropped by the fader, and the expedition the
/// server has started would then never start here; so it waits its turn instead.
engine::Coroutine LoadPlaySceneAfter(float delay) {
  // A delay of zero skips the timed wait but not the wait for a running fade below.
  if (delay > 0.0f) co_await engine::Seconds(delay);
  co_await engine::Until([] { return !AutoFade::Fading(); });
  AutoFade::LoadLevel(kPlayScene);
}

// Gives null for a grid child that carries no chip component, so callers test the result before
// they read the buff.
LobbyScene_PrepareBuffContent* ChipOf(engine::GameObject& object) {
  return object.GetComponent<LobbyScene_PrepareBuffContent>();
}

// Points the shared explanation box at one chip and fills it from language keys built with the
// buff id: id 1 reads "PREPARE_BUFF_NAME_1". The x value is the chip's local position in the grid,
// so the grid must be laid out before this is called.
void Explain(engine::GameObject& explore, float x, int id) {
  panelui::Child(explore, "PrepareBuffExplain/Point").GetTransform().SetLocalPosition({x, kExplainY, 0.0f});
  SetText(explore, "PrepareBuffExplain/Name", Text("PREPARE_BUFF_NAME_" + std::to_string(id)));
  SetText(explore, "PrepareBuffExplain/Explain", Text("PREPARE_BUFF_EXPLAIN_" + std::to_string(id)));
}

}  // namespace

// --- the prepare-buff chip -------------------------------------------------------------------

void LobbyScene_PrepareBuffContent::Init(std::shared_ptr<BuffManager::PrepareBuff> prepareBuff,
                                         LobbyScene_CitizenInfoPanel* panel) {
  // The chip holds the same row object as BuffManager's list, not a copy, so a later CountUpdate
  // reads the current stock. The row must not be null, since its sprite name is read below;
  // CharacterExploreSet skips null rows for that reason.
  m_pPrepareBuff = std::move(prepareBuff);
  m_pCitizenInfoPanel = panel;
  engine::GameObject& chip = GetGameObject();
  if (auto* sprite = chip.GetComponent<engine::ui::Sprite>()) {
    sprite->SetSpriteName(m_pPrepareBuff->m_strResName);
    sprite->MakePixelPerfect();
  }
  // All three marks start hidden and CountUpdate then shows "Count" again. A lock has to be set
  // after Init, or it would be hidden here.
  for (const char* name : {"Count", "Select", "Lock"}) SetShown(chip, name, false);
  CountUpdate();
}

void LobbyScene_PrepareBuffContent::CountUpdate() {
  SetShown(GetGameObject(), "Count", true);
  SetText(GetGameObject(), "Count", "X " + std::to_string(m_pPrepareBuff ? m_pPrepareBuff->m_iCount : 0));
}

void LobbyScene_PrepareBuffContent::Select() {
  engine::GameObject& chip = GetGameObject();
  // A locked chip ignores the tap entirely, so it is neither explained nor selected.
  if (!m_pPrepareBuff || panelui::IsShownSelf(chip, "Lock")) return;
  if (m_pCitizenInfoPanel != nullptr && m_pCitizenInfoPanel->m_pExploreBack != nullptr) {
    Explain(*m_pCitizenInfoPanel->m_pExploreBack, chip.GetTransform().GetLocalPosition().x, m_pPrepareBuff->m_iId);
  }
  // The explanation above is shown even with no stock, but the choice needs some. The visible
  // "Select" mark is itself the record of the choice: GameStartBtn reads it back from the chips.
  if (m_pPrepareBuff->m_iCount != 0) SetShown(chip, "Select", !panelui::IsShownSelf(chip, "Select"));
}

// --- the expedition block ----------------------------------------------------------------------

void LobbyScene_CitizenInfoPanel::CharacterExploreSet() {
  if (m_pExploreBack == nullptr || m_pPrepareBuffGrid == nullptr || m_pPrepareBuffContent == nullptr) return;
  m_pExploreBack->SetActive(true);
  // The chips are rebuilt from scratch on each call, which also drops earlier selections. They are
  // destroyed immediately because the loop waits for the child count to fall; a deferred destroy
  // would leave it running forever.
  engine::GameObject& grid = m_pPrepareBuffGrid->GetGameObject();
  while (grid.GetChildCount() > 0) engine::DestroyImmediate(grid.GetChild(0));

  for (const auto& row : BuffManager::GetInst().m_lPrepareBuffDataList) {
    if (!row) continue;
    engine::GameObject& chip = m_pPrepareBuffContent->Instantiate(&grid);
    // Named by the buff, so a player's script can tell the chips apart.
    chip.SetName("PrepareBuff" + std::to_string(row->m_iId));
    if (LobbyScene_PrepareBuffContent* content = ChipOf(chip)) content->Init(row, this);
    chip.GetTransform().SetLocalScale({0.9f, 0.9f, 1.0f});
  }
  // The layout has to run before the explanation is placed further down, because that reads a
  // chip's x position.
  m_pPrepareBuffGrid->Reposition();

  // Only a challenge map forbids buffs. Each id it lists is matched to a chip by the buff's own
  // id, and an id without a chip is passed over.
  if (m_ePanelState == State::ChallengeExplore) {
    if (const auto map = MapManager::GetInst().GetNowSelectMap()) {
      for (const int id : map->m_aChallengeLockPrepareBuff) {
        for (engine::GameObject* chip : grid.GetChildren()) {
          LobbyScene_PrepareBuffContent* content = ChipOf(*chip);
          if (content != nullptr && content->m_pPrepareBuff && content->m_pPrepareBuff->m_iId == id) {
            SetShown(*chip, "Lock", true);
            break;
          }
        }
      }
    }
  }
  // Buff 1 is explained at the start so that the box is not left with old text. This does not
  // select it, and if no chip has that id the box stays as it was.
  for (engine::GameObject* chip : grid.GetChildren()) {
    LobbyScene_PrepareBuffContent* content = ChipOf(*chip);
    if (content != nullptr && content->m_pPrepareBuff && content->m_pPrepareBuff->m_iId == 1) {
      Explain(*m_pExploreBack, chip->GetTransform().GetLocalPosition().x, 1);
      break;
    }
  }
  const platform::Settings& settings = platform::Settings::Get();
  // The start button gets the guide's focus only outside the tutorial, while "ExploreStart" is 0
  // and "GuideStep" is 1. Both defaults meet the condition, so a player without saved values is
  // guided too.
  if (!TutorialManager::Instance().isEnable() && settings.GetInt("ExploreStart", 0) == 0 &&
      settings.GetInt("GuideStep", 1) == 1) {
    if (LobbyScene_Controller* lobby = Lobby()) lobby->GuideFocusOn(&panelui::Child(*m_pExploreBack, "StartBtn"), true);
  }
}

void LobbyScene_CitizenInfoPanel::GameStartBtn() {
  TutorialManager& tutorial = TutorialManager::Instance();
  if (tutorial.isEnable()) {
    // During the tutorial the button sends no request. It moves the tutorial on at step 900 and
    // does nothing at other steps.
    if (tutorial.GetNowStep() == 900) tutorial.NextStep();
    return;
  }
  BuffManager& buffs = BuffManager::GetInst();
  // The list is emptied before the selected chips are gathered, so a second tap cannot add the
  // same ids twice. It outlives this call because MinusPrepareBuff reads it after the start
  // succeeds.
  buffs.m_lSelectPrepareBuffIds.clear();
  if (m_pPrepareBuffGrid != nullptr) {
    for (engine::GameObject* chip : m_pPrepareBuffGrid->GetGameObject().GetChildren()) {
      LobbyScene_PrepareBuffContent* content = ChipOf(*chip);
      if (content != nullptr && content->m_pPrepareBuff && panelui::IsShownSelf(*chip, "Select")) {
        buffs.m_lSelectPrepareBuffIds.push_back(content->m_pPrepareBuff->m_iId);
      }
    }
  }
  LobbyScene_Controller* lobby = Lobby();
  if (lobby == nullptr || lobby->m_pLobbyWebRequest == nullptr) return;
  // The panel's state picks the kind of start: 1 for ExploreSelect and 2 for ChallengeExplore. In
  // the other states nothing is requested.
  if (m_ePanelState == State::ExploreSelect) {
    lobby->m_pLobbyWebRequest->ExploreStart(1);
  } else if (m_ePanelState == State::ChallengeExplore) {
    const auto map = MapManager::GetInst().GetNowSelectMap();
    const CharacterManager::CharacterOwnPtr citizen = lobby->m_pSelectCharacter;
    if (!map || !citizen) return;
    // An empty slot counts as not wearing the item, so it fails the condition in the same way as a
    // wrong item.
    auto wears = [&](int type, int id) {
      const auto item = citizen->GetEquipItemData(type);
      return item && item->m_iId == id;
    };
    // Slot 2 is compared with the suit, 3 with the mask and 4 with the bot. All three must match;
    // with the right suit and mask but another bot, the condition popup opens and no request is
    // sent.
    if (wears(2, map->m_iChallengeSuit) && wears(3, map->m_iChallengeMask) && wears(4, map->m_iChallengeBot)) {
      lobby->m_pLobbyWebRequest->ExploreStart(2);
    } else {
      OpenChallengeItemCondition();
    }
  }
}

void LobbyScene_CitizenInfoPanel::OpenChallengeItemCondition() {
  if (m_pChallengeItemConditionBack == nullptr) return;
  m_pChallengeItemConditionBack->SetActive(true);
  const auto map = MapManager::GetInst().GetNowSelectMap();
  if (!map) return;
  // The order mask, suit, bot must stay the same as in the row array below, since both are read
  // with one index. It differs from the slot order used in GameStartBtn.
  m_lChallengeItems[0].m_iId = map->m_iChallengeMask;
  m_lChallengeItems[1].m_iId = map->m_iChallengeSuit;
  m_lChallengeItems[2].m_iId = map->m_iChallengeBot;
  engine::GameObject* rows[] = {m_pChallengeMaskItem, m_pChallengeSuitItem, m_pChallengeBotItem};
  for (int i = 0; i < 3; ++i) {
    m_lChallengeItems[i].m_iCount = 1;
    // A row missing from the layout is skipped without stopping the others. The items are kept in
    // a member, so they outlast this call.
    if (rows[i] == nullptr) continue;
    if (auto* row = rows[i]->GetComponent<LobbyScene_ItemListContent>()) {
      row->Init(m_lChallengeItems[i], LobbyScene_ItemListContent::State::ChallengeCondtion, 0);
    }
  }
}

void LobbyScene_CitizenInfoPanel::CloseChallengeItemCondition() {
  if (m_pChallengeItemConditionBack != nullptr) m_pChallengeItemConditionBack->SetActive(false);
}

// --- the launch ----------------------------------------------------------------------------------

void LobbyScene_CitizenInfoPanel::MinusPrepareBuff() {
  const BuffManager& buffs = BuffManager::GetInst();
  if (m_pPrepareBuffGrid != nullptr) {
    for (const int id : buffs.m_lSelectPrepareBuffIds) {
      // The stock is read again from BuffManager, so the number shown is what it holds after the
      // reply. A buff without a row is shown as 0.
      const auto row = buffs.GetPrepareBuffData(id);
      for (engine::GameObject* chip : m_pPrepareBuffGrid->GetGameObject().GetChildren()) {
        LobbyScene_PrepareBuffContent* content = ChipOf(*chip);
        if (content == nullptr || !content->m_pPrepareBuff || content->m_pPrepareBuff->m_iId != id) continue;
        SetText(*chip, "Count", "X " + std::to_string(row ? row->m_iCount : 0));
        // The "Minus" mark slides to height 40 within one second, the same time StartPlayScene
        // waits, so the movement can finish before the stage is loaded.
        engine::GameObject& minus = panelui::Child(*chip, "Minus");
        minus.SetActive(true);
        engine::tween::LocalMoveY(minus, 40.0f, 1.0f).SetTarget(minus);
      }
    }
  }
  // With no buff chosen there is no mark to watch, so the load is started without the one-second
  // wait.
  if (buffs.m_lSelectPrepareBuffIds.empty()) {
    if (LobbyScene_Controller* lobby = Lobby()) lobby->StartCoroutine(LoadPlaySceneAfter(0.0f));
  } else {
    StartPlayScene();
  }
}

void LobbyScene_CitizenInfoPanel::StartPlayScene() {
  // Run on the controller: the lobby lives until the scene changes, whatever this panel does.
  if (LobbyScene_Controller* lobby = Lobby()) lobby->StartCoroutine(LoadPlaySceneAfter(1.0f));
}

// --- the automatic expedition ----------------------------------------------------------------------

std::optional<int> LobbyScene_CitizenInfoPanel::AutoExploreRunCount(const CharacterManager::CharacterOwn& citizen) {
  const auto thema = MapManager::GetInst().GetNowSelectThema();
  // A damage value of zero would divide by zero and a negative one would give a negative count, so
  // neither yields a result.
  if (!thema || thema->m_iAEDamageValue <= 0) return std::nullopt;
  const CharacterManager& characters = CharacterManager::GetInst();
  const float total = static_cast<float>(characters.GetNowHp(citizen) + characters.GetNowRp(citizen));
  // The division is done in floating point and rounded up, so a remainder costs one more run. With
  // 120 HP, 35 RP and a damage value of 50, 155 / 50 = 3.1 gives 4 runs, while a total of 150
  // gives exactly 3.
  return static_cast<int>(std::ceil(total / static_cast<float>(thema->m_iAEDamageValue)));
}

void LobbyScene_CitizenInfoPanel::CharacterAutoExploreSet(const CharacterManager::CharacterOwn& citizen) {
  if (m_pAutoExploreBack == nullptr) return;
  m_pAutoExploreBack->SetActive(true);
  const auto thema = MapManager::GetInst().GetNowSelectThema();
  const std::optional<int> runs = AutoExploreRunCount(citizen);
  // The block is already visible at this point; without a theme or a run count its labels keep the
  // text they had.
  if (!thema || !runs) return;
  const PlayerManager& player = PlayerManager::GetInst();
  // The theme's fuel and gold are prices per run. Four runs at 3 fuel need 12, and a player with
  // 10 sees ": 10 / 12" in red.
  const int fuelNeed = *runs * thema->m_iAEFuel;
  const int goldNeed = *runs * thema->m_iAEGold;
  constexpr engine::ui::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
  constexpr engine::ui::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
  SetText(*m_pAutoExploreBack, "Fuel", ": " + std::to_string(player.GetFuel()) + " / " + std::to_string(fuelNeed));
  // Holding exactly the needed amount is drawn white, in line with AutoExploreStart, which refuses
  // only when there is less.
  panelui::SetColor(*m_pAutoExploreBack, "Fuel", player.GetFuel() >= fuelNeed ? kWhite : kRed);
  SetText(*m_pAutoExploreBack, "Gold", ": " + std::to_string(player.GetGold()) + " / " + std::to_string(goldNeed));
  panelui::SetColor(*m_pAutoExploreBack, "Gold", player.GetGold() >= goldNeed ? kWhite : kRed);
  SetText(*m_pAutoExploreBack, "ExplainLabel",
          LanguageManager::GetInst().GetText("AUTO_EXPLORE_EXPLAIN", Text("MAP_THEMA_NAME_" + std::to_string(thema->m_iId))));
}

void LobbyScene_CitizenInfoPanel::AutoExploreStart() {
  LobbyScene_Controller* lobby = Lobby();
  const CharacterManager::CharacterOwnPtr citizen = Selected();
  const auto thema = MapManager::GetInst().GetNowSelectThema();
  if (lobby == nullptr || !citizen || !thema) return;
  // The count is worked out anew instead of being taken from the drawn labels, so the checks use
  // the citizen's HP and RP at the moment of the tap.
  const std::optional<int> runs = AutoExploreRunCount(*citizen);
  if (!runs) return;  // the table load refuses such a theme; nothing to send without a run count
  const PlayerManager& player = PlayerManager::GetInst();
  // Fuel is tested before gold, so a player short of both is told about the fuel first.
  if (player.GetFuel() < *runs * thema->m_iAEFuel) {
    lobby->OpenOkPanel(Text("LACK_FUEL"), UI_Ok::State::Normal);
    return;
  }
  if (player.GetGold() < *runs * thema->m_iAEGold) {
    lobby->OpenOkPanel(Text("LACK_GOLD"), UI_Ok::State::Normal);
    return;
  }
  LobbyPanel* picker = LobbyScene_Controller::PanelOf(lobby->m_pAutoExploreCitizenListPanel);
  // The citizen picker's state tells from where the expedition is being started. Without a picker
  // the value is -1, which matches neither case below, and the method returns without a request.
  const int pickerState = picker != nullptr ? picker->GetPanelState() : -1;
  int type = 0;
  // The numbers are not passed straight through: picker state 1 is sent as type 1, but state 0 is
  // sent as type 2.
  if (pickerState == 1) {
    type = 1;  // AutoExploreMapSelect
  } else if (pickerState == 0) {
    type = 2;  // AutoExploreAlram
  } else {
    return;
  }
  if (lobby->m_pLobbyWebRequest != nullptr) lobby->m_pLobbyWebRequest->AutoExploreStart(citizen->m_iId, thema->m_iId, type);
}
