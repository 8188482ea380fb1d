// The end of a run: the result screen and its buttons, the challenge result with its stars,
// the way home ("explore/exit"), the stage's market and reward popups, and guide cursors.
//
// Sections: helpers, result screen, result buttons, challenge result, ending the run,
// market and reward popups, guide cursors.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "data/MapManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Widget.h"
#include "explore/JoyStick.h"
#include "explore/PlayScene_Controller.h"
#include "explore/PlayScene_ResultUi.h"
#include "explore/PlayScene_WebRequest.h"
#include "frame/LanguageManager.h"
#include "frame/ResourcesManager.h"
#include "frame/SubUtill.h"
#include "frame/TutorialGate.h"
#include "lobby/LobbyPanel.h"
#include "model/BonusEventManager.h"
#include "model/CharacterManager.h"
#include "model/RewardFigure.h"
#include "net/PlayerManager.h"
#include "explore/PlayScene_ResultRows.h"
#include "frame/PanelUi.h"
#include "platform/Settings.h"
#include "services/AdManager.h"

namespace {

// --- helpers -------------------------------------------------------------------------------------

std::string Text(std::string_view key) { return LanguageManager::GetInst().GetText(key); }

void ShowStick(PlayScene_Controller& scene, bool show) {
  if (JoyStick* stick = scene.m_pJoyStick.Get()) stick->GetGameObject().SetActive(show);
}

// A missing character counts as dead, so the result methods that branch on this can use m_pChar
// without a further check just where they test it themselves.
bool IsDead(const PlayScene_Controller& scene) {
  return scene.m_pChar == nullptr || scene.m_pChar->GetUnitState() == UnitBase::UnitState::Dead;
}

// A run without stages is not a cleared one, and neither is a run with a null stage entry.
// ShowChallengeResult shows success only when this holds and the character is alive.
bool AllStagesClear(const PlayScene_Controller& scene) {
  if (scene.m_dStageMap.empty()) return false;
  for (const auto& [n, stage] : scene.m_dStageMap) {
    if (!stage || !stage->m_isClear) return false;
  }
  return true;
}

// True until the first exploration has been finished: GoToLobbyScene stores the "FirstExplore"
// setting, after which this stays false. The tutorial has its own guidance, so it turns this one
// off.
bool FirstExploreGuide(const PlayScene_Controller& scene) {
  return !TutorialGate::IsEnable() && platform::Settings::Get().GetInt("FirstExplore", 0) == 0 && scene.m_isFirstExplore;
}

/// A multiplier as the result shows it: "1.5", "2".
std::string Multiplier(float value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(value));
  return buf;
}

/// The market's state when it opens in the stage (the lobby market's PlayScene state).
constexpr int kMarketStatePlayScene = 1;
/// Draw order of the result table's rows (above the result screen's own widgets).
constexpr int kRowDepth = 32;
/// The tutorial's steps at the result: boxes and survivors count, and the death pages.
constexpr int kTutorialEventStep = 1225;
constexpr int kTutorialDeathStep = 1250;

// Replaces the first occurrence only and returns the text unchanged when the placeholder is
// absent, as can happen with a translated string that lacks "#1".
std::string Replace(std::string text, std::string_view what, const std::string& with) {
  const std::size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

}  // namespace

// --- result screen -----------------------------------------------------------------------------------

void PlayScene_Controller::RefreshResultGoods() {
  engine::GameObject* result = m_pResultPanel.Get();
  if (result == nullptr) return;
  const PlayerManager& player = PlayerManager::GetInst();
  panelui::SetText(*result, "NowGoods/GoldLabel", std::to_string(player.GetGold()));
  panelui::SetText(*result, "NowGoods/RubyLabel", std::to_string(player.GetRuby()));
}

// Fills and shows the result for both outcomes. The tutorial part runs first because it may send
// the player back into the run before anything on the panel has changed.
void PlayScene_Controller::ShowResultUI() {
  engine::GameObject* result = m_pResultPanel.Get();
  if (result == nullptr) return;
  Character* c = m_pChar;
  const bool dead = IsDead(*this);
  if (TutorialGate::IsEnable()) {
    if (dead) {
      // A death while boxes and survivors count leads to the death pages first.
      if (TutorialGate::GetNowStep() == kTutorialEventStep) TutorialGate::SetNextStep(kTutorialDeathStep);
      TutorialGate::NextStep();
    } else if (TutorialGate::GetNowStep() == kTutorialEventStep) {
      if (!TutorialGate::CheckCondition()) {
        // Too few boxes opened and survivors rescued: back to the run, no result screen.
        OpenOkPanel(Text("TUTORIAL_CONDISION_ERROR_12"), UI_Ok::State::Normal);
        // Undoes the pause completely: the game resumes, the character may move again and the
        // stick returns. ResultCancel takes the same three steps for a living character.
        ResumeGame();
        if (c != nullptr) c->SetMoveLock(false);
        ShowStick(*this, true);
        return;
      }
      TutorialGate::NextStep();
    }
  }
  ShowStick(*this, false);
  result->SetActive(true);
  panelui::SetText(*result, "Time", Text("EXPLORE_TIME") + " : " + SubUtill::GetStringTimeBySecond(m_fGameTimer));

  engine::GameObject& figureObject = panelui::Child(*result, "CharacterAnimation");
  auto* figure = figureObject.GetComponent<RewardFigure>();
  // Without a character on the stage the figure is dressed from the selected character's record.
  // The record can still be null, which is why the costume calls below check it.
  const auto& own = c != nullptr ? c->m_pCharacterOwn : PlayerManager::GetInst().m_pSelectCharacter;
  const CharacterManager& rules = CharacterManager::GetInst();
  if (figure != nullptr && own) {
    rules.SetBaseCostume(*figure, *own->m_pData);
    rules.SetEquipItemCostume(*figure, *own->m_pData, own->m_lEquipItem);
  }
  if (dead) {
    if (figure != nullptr && own) rules.SetFaceCostume(*figure, *own->m_pData, "sad");
    panelui::SetText(*result, "GameState", Text("EXPLORE_END_REVIVAL"));
    panelui::SetShown(*result, "OkBtn/Alive", false);
    panelui::SetShown(*result, "OkBtn/Dead", true);
    // Both prices are hidden first and then one is shown, so a second death in the same run does
    // not keep the price of the first. The choice follows the order ResultOk uses: free in the
    // tutorial, then the ad, then rubies.
    panelui::SetShown(*result, "OkBtn/Dead/Ruby", false);
    panelui::SetShown(*result, "OkBtn/Dead/Ad", false);
    if (TutorialGate::IsEnable()) {
      panelui::SetShown(*result, "OkBtn/Dead/Ruby", true);
      panelui::SetText(*result, "OkBtn/Dead/Ruby", "0");
    } else {
      if (m_isAdRevival) {
        panelui::SetShown(*result, "OkBtn/Dead/Ad", true);
      } else {
        panelui::SetShown(*result, "OkBtn/Dead/Ruby", true);
        panelui::SetText(*result, "OkBtn/Dead/Ruby", std::to_string(RevivalRubyCost()));
      }
      platform::Settings& settings = platform::Settings::Get();
      // The setting is written before the guide opens, so the explanation of death appears once
      // per installation's settings and not at each death.
      if (settings.GetInt("Dead", 0) == 0) {
        settings.SetInt("Dead", 1);
        OpenOkPanel(Text("DEAD_GUIDE"), UI_Ok::State::Normal);
      }
    }
    panelui::SetLocal(*result, "CharacterAnimation", 160.0f, 218.0f);
    if (figure != nullptr) {
      figure->m_isLoop = false;
      figure->m_strAnimation = "dead";
    }
  } else {
    if (figure != nullptr && own) rules.SetFaceCostume(*figure, *own->m_pData, "happy");
    panelui::SetShown(*result, "OkBtn/Alive", true);
    panelui::SetShown(*result, "OkBtn/Dead", false);
    panelui::SetLocal(*result, "CharacterAnimation", 205.0f, 218.0f);
    panelui::SetText(*result, "GameState", Text("EXPLORE_END"));
    if (figure != nullptr) {
      figure->m_isLoop = true;
      figure->m_strAnimation = "run";
    }
    engine::GameObject& ok = panelui::Child(*result, "OkBtn");
    engine::GameObject& cancel = panelui::Child(*result, "CancelBtn");
    // Cursors from an earlier opening are removed from both buttons, since the advice may have
    // changed since then.
    GuideFocusOff(ok);
    GuideFocusOff(cancel);
    if (FirstExploreGuide(*this) && own) {
      // On the first exploration the cursor points at going home when health is below half or
      // something was collected, otherwise at carrying on. With a maximum of 100, 49 health counts
      // as hurt and 50 does not.
      const bool hurt = c != nullptr && c->GetHp() < static_cast<float>(rules.GetMaxHp(*own) / 2);
      GuideFocusOn(hurt || !m_dGetItemList.empty() ? ok : cancel, true, 8);
    }
  }

  const std::optional<BonusEventManager::EventItem> event = BonusEventManager::Instance().FindEventItem(BonusEventType::EXPLORE_GOLD);
  // During a gold event the label shows the collected amount and the factor, such as "120 x 1.5".
  // This is display only: m_iGetGold is not multiplied here. The else branch restores the normal
  // colour after an event has ended.
  if (event) {
    panelui::SetText(*result, "GetGold", std::to_string(m_iGetGold) + " x " + Multiplier(event->value));
    panelui::SetColor(*result, "GetGold", SubUtill::GetColor(ColorPreset::Yellow));
  } else {
    panelui::SetText(*result, "GetGold", std::to_string(m_iGetGold));
    panelui::SetColor(*result, "GetGold", {result_goldColor.x, result_goldColor.y, result_goldColor.z, 1.0f});
  }
  panelui::SetText(*result, "GetRuby", std::to_string(m_iGetRuby));
  RefreshResultGoods();

  // Old rows must go at once: the loop waits for the child count to fall, and the layout further
  // down would otherwise still arrange them.
  engine::GameObject& table = panelui::Child(*result, "Scroll View/Table");
  while (table.GetChildCount() > 0) engine::DestroyImmediate(table.GetChild(table.GetChildCount() - 1));
  int rows = 0;
  for (const auto& rescued : m_lGetCharacterList) {
    if (!rescued) continue;
    BuildResultCharacterRow(engine::GameObject::Create("Character_" + std::to_string(rows), &table), kRowDepth).Init(*rescued);
    ++rows;
  }
  for (const auto& [id, count] : m_dGetItemList) {
    BuildResultItemRow(engine::GameObject::Create("Item_" + std::to_string(id), &table), kRowDepth).InitContent(id, count);
    ++rows;
  }
  panelui::SetShown(*result, "Empty", rows == 0);
  if (rows == 0) panelui::SetText(*result, "Empty", Text("EXPLORE_RETURN_EMPTY"));
  // The rows are laid out before the scroll position is reset, so the view returns to the start of
  // the finished table.
  if (auto* layout = table.GetComponent<engine::ui::Table>()) layout->Reposition();
  if (auto* scroll = panelui::Child(*result, "Scroll View").GetComponent<engine::ui::ScrollView>()) scroll->ResetPosition();
}

// --- result buttons ---------------------------------------------------------------------------------------

void PlayScene_Controller::ResultOk() {
  engine::GameObject* result = m_pResultPanel.Get();
  if (IsDead(*this)) {
    if (TutorialGate::IsEnable()) {
      if (result != nullptr) result->SetActive(false);
      // The tutorial revives for free, with full health and RP rounded down to whole numbers.
      if (m_pChar != nullptr) m_pChar->StartRevival(std::floor(m_pChar->GetMaxHp()), std::floor(m_pChar->GetMaxRp()));
      TutorialGate::UnlockAllUIBtn();
      return;
    }
    if (m_isAdRevival) {
      AdManager::Instance().PlayAd(AdManager::AdState::AdRevival);
      return;
    }
    // Nothing is paid here. With enough rubies the player is asked to confirm the cost; with too
    // few, the dialog offers the market instead.
    const int cost = RevivalRubyCost();
    if (PlayerManager::GetInst().GetRuby() < cost) {
      OpenOkCancelPanel(Text("LACK_RUBY_GO_MARKET"), UI_OkCancel::State::GoMarket, true, nullptr);
    } else {
      OpenOkCancelPanel(Replace(Text("RUBY_REVIVAL"), "#1", std::to_string(cost)), UI_OkCancel::State::Revival, true,
                        nullptr);
    }
    return;
  }
  if (TutorialGate::IsEnable()) {
    // A living player in the tutorial does not leave through this button. It moves the tutorial on
    // at step 1700 and does nothing at other steps.
    if (TutorialGate::GetNowStep() == 1700) TutorialGate::NextStep();
    return;
  }
  if (PlayerManager::GetInst().m_isChallengeExplore) {
    ShowChallengeResult();
  } else {
    GoToLobbyScene();
  }
}

// The counterpart of ResultOk: the living return to the run, while the dead give up. Giving up
// leads to the challenge result in a challenge and to a confirmation dialog elsewhere. The result
// panel is hidden in each case.
void PlayScene_Controller::ResultCancel() {
  engine::GameObject* result = m_pResultPanel.Get();
  if (IsDead(*this)) {
    if (PlayerManager::GetInst().m_isChallengeExplore) {
      ShowChallengeResult();
    } else {
      OpenOkCancelPanel(Text("DEAD_NOT_RIVIVAL"), UI_OkCancel::State::Dead, true, nullptr);
    }
  } else {
    ResumeGame();
    if (m_pChar != nullptr) m_pChar->SetMoveLock(false);
    ShowStick(*this, true);
    if (TutorialGate::IsEnable()) TutorialGate::NextStep();
  }
  if (result != nullptr) result->SetActive(false);
}

// --- challenge result ----------------------------------------------------------------------------------------

void PlayScene_Controller::ShowChallengeResult() {
  engine::GameObject* panel = m_pChallengePanel.Get();
  if (panel == nullptr) return;
  panel->SetActive(true);
  panelui::SetShown(*panel, "Success", false);
  panelui::SetShown(*panel, "Fail", false);
  engine::GameObject& grid = panelui::Child(*panel, "Grid");
  while (grid.GetChildCount() > 0) engine::DestroyImmediate(grid.GetChild(grid.GetChildCount() - 1));

  const MapManager::MapDataPtr map = MapManager::GetInst().GetNowSelectMap();
  const std::vector<std::int32_t> records = map ? map->m_aChallengeRecordData : std::vector<std::int32_t>{};
  const int count = static_cast<int>(records.size());
  // One star covers two half-star levels, and there is one level more than there are time limits.
  // Three limits give four levels and two slots; four limits give five levels and three slots.
  const int slots = (count + 2) / 2;  // ceil((L + 1) / 2)
  float stars = 0.0f;
  if (IsDead(*this) || !AllStagesClear(*this)) {
    panelui::SetShown(*panel, "Fail", true);
  } else {
    // The fraction is cut off, so a time of 60.9 still meets a limit of 60.
    const int t = static_cast<int>(m_fGameTimer);
    int b = 0;
    for (int i = 0; i < count; ++i) {
      if (records[static_cast<std::size_t>(i)] >= t) {
        // Counts half stars, assuming the limits rise from best to worst. With limits 60, 90 and
        // 120, a time of 50 gives 4 halves, 75 gives 3 and 100 gives 2. A time of 200 meets no
        // limit, leaves b at 0 and earns one half star below.
        b = count - i + 1;
        break;
      }
    }
    panelui::SetShown(*panel, "Success", true);
    // Shows the better of the stored record and this run. A stored 0 means there is no record yet.
    // With 70 stored and a time of 75 the best stays 70; with 80 stored it becomes 75.
    const float best = map && map->m_iNowChallengeRecord != 0 && static_cast<float>(map->m_iNowChallengeRecord) <= m_fGameTimer
                           ? static_cast<float>(map->m_iNowChallengeRecord)
                           : m_fGameTimer;
    // The best time turns yellow when it meets the first limit, which need not have happened in
    // this run.
    const bool record = count > 0 && best <= static_cast<float>(records[0]);
    const engine::ui::Color look = record ? engine::ui::Color{1.0f, 1.0f, 0.0f, 1.0f} : engine::ui::Color{0.94f, 0.94f, 0.94f, 1.0f};
    panelui::SetColor(*panel, "Success/BestScore", look);
    panelui::SetColor(*panel, "Success/BestScore/Sprite", look);
    panelui::SetText(*panel, "Success/GoalScore", count > 0 ? SubUtill::GetTimeBySecond(static_cast<float>(records[0])) : "");
    panelui::SetText(*panel, "Success/BestScore", SubUtill::GetTimeBySecond(best));
    panelui::SetText(*panel, "Success/NowScore", SubUtill::GetTimeBySecond(m_fGameTimer));
    stars = b == 0 ? 0.5f : static_cast<float>(b) * 0.5f;
  }
  // The counters describe the stars built below and are reset first, so opening the panel again
  // does not add to the old numbers.
  m_iChallengeFullStars = 0;
  m_iChallengeHalfStars = 0;
  for (int i = 0; i < slots; ++i) {
    if (!m_pChallengeStarContent) break;
    engine::GameObject& star = m_pChallengeStarContent->Instantiate(&grid);
    star.SetName("Star_" + std::to_string(i));
    engine::GameObject& sprite = panelui::Child(star, "Sprite");
    sprite.SetActive(true);
    // Each slot uses up one star. With 1.5 stars the first slot is full and leaves 0.5, the second
    // is half and leaves -0.5, and a third would keep its frame with the inner sprite hidden.
    if (stars >= 1.0f) {
      panelui::SetSprite(star, "Sprite", "challenge_star_full");
      ++m_iChallengeFullStars;
    } else if (stars > 0.0f) {
      panelui::SetSprite(star, "Sprite", "challenge_star_half");
      ++m_iChallengeHalfStars;
    } else {
      sprite.SetActive(false);
    }
    stars -= 1.0f;
  }
  if (auto* layout = grid.GetComponent<engine::ui::Grid>()) layout->Reposition();
}

void PlayScene_Controller::ChallengeResultOkBtn() { GoToLobbyScene(); }

// --- ending the run -------------------------------------------------------------------------------------------

void PlayScene_Controller::GoToLobbyScene() {
  // Ends the first-exploration guide for good. It is stored before the exit request is made, so it
  // does not depend on how that request turns out.
  if (platform::Settings::Get().GetInt("FirstExplore", 0) == 0 && m_isFirstExplore) {
    platform::Settings::Get().SetInt("FirstExplore", 1);
  }
  if (m_pPlayWebRequest != nullptr) m_pPlayWebRequest->ExploreExit();
}

void PlayScene_Controller::TutorialSkip() {
  // A player who has already cleared the tutorial just skips it locally; otherwise the clear goes
  // through a web request.
  if (PlayerManager::GetInst().m_isClearTutorial) {
    TutorialGate::SkipTutorial();
  } else if (m_pPlayWebRequest != nullptr) {
    m_pPlayWebRequest->ClearTutorial(true);
  }
}

// --- market and reward popups ------------------------------------------------------------------------------------

namespace {

engine::GameObject& CopyUnder(engine::GameObject* parent, const char* resourceName) {
  const Resource resource = ResourcesManager::GetInst().GetUIResources(resourceName);
  engine::GameObject* copy = nullptr;
  if (resource) {
    copy = &resource->Instantiate(parent);
  } else {
    // Without a registered template the copy is an empty named panel.
    copy = &engine::GameObject::Create(std::string(resourceName) + "(Clone)", parent);
    copy->AddComponent<LobbyNamedPanel>(resourceName);
  }
  return *copy;
}

/// The built panel on a copy (a LobbyNamedPanel only shows and hides), or null.
LobbyPanel* BuiltPanelOf(engine::GameObject& copy) {
  auto* panel = copy.GetComponent<LobbyPanel>();
  return panel != nullptr && dynamic_cast<LobbyNamedPanel*>(panel) == nullptr ? panel : nullptr;
}

void SlideIn(engine::GameObject& panel) {
  // A panel that is already active is left where it is. Callers with a fresh copy therefore
  // deactivate it first, or the slide would not play.
  if (panel.IsActiveSelf()) return;
  panel.GetTransform().SetLocalPosition({0.0f, -750.0f, 0.0f});
  panel.SetActive(true);
  // Rises from y = -750 to -50 in 0.2 seconds and slows down towards the end.
  engine::tween::LocalMoveY(panel, -50.0f, 0.2f).SetEase(engine::tween::Ease::OutQuad);
}

void ShowBlackBack(engine::GameObject* back, bool show) {
  if (back == nullptr) return;
  if (engine::GameObject* black = back->FindChild("BlackBack")) black->SetActive(show);
}

}  // namespace

void PlayScene_Controller::OpenPanelAnimation(engine::GameObject& panel) {
  if (engine::GameObject* black = m_pUIBlackBack.Get()) black->SetActive(true);
  SlideIn(panel);
}

void PlayScene_Controller::OpenMarketPanel() {
  engine::GameObject& copy = CopyUnder(m_pMarketBackPanel.Get(), LobbyPanelNames::kMarketPanel);
  copy.SetActive(false);
  SlideIn(copy);
  ShowBlackBack(m_pMarketBackPanel.Get(), true);
  if (LobbyPanel* panel = BuiltPanelOf(copy)) {
    LobbyPanelArgs args;
    // Tells the lobby's market panel that it was opened from within a stage.
    args.state = kMarketStatePlayScene;
    panel->OpenPanel(args);
  }
  m_pMarketPanel = copy;
}

void PlayScene_Controller::CloseMarketPanel() {
  engine::GameObject* copy = m_pMarketPanel.Get();
  if (copy == nullptr) return;
  if (LobbyPanel* panel = BuiltPanelOf(*copy)) {
    panel->ClosePanel();
    m_pMarketPanel = {};
    return;
  }
  ShowBlackBack(m_pMarketBackPanel.Get(), false);
  m_pMarketPanel = {};
  engine::Destroy(*copy);
}

void PlayScene_Controller::OpenRewardResultPanel(int panelType, int boxType) {
  engine::GameObject& copy = CopyUnder(m_pRewardBackPanel.Get(), LobbyPanelNames::kRewardResultPanel);
  copy.SetActive(false);
  SlideIn(copy);
  ShowBlackBack(m_pRewardBackPanel.Get(), true);
  if (LobbyPanel* reward = BuiltPanelOf(copy)) {
    LobbyPanelArgs args;
    args.state = panelType;
    args.type = boxType;
    reward->OpenPanel(args);
  }
  m_pRewardResultPanel = copy;
}

void PlayScene_Controller::CloseRewardResultPanel() {
  engine::GameObject* copy = m_pRewardResultPanel.Get();
  if (copy == nullptr) return;
  // The reference is dropped before ClosePanel runs, so if closing leads back into this method,
  // the second call finds nothing and returns.
  m_pRewardResultPanel = {};
  if (LobbyPanel* reward = BuiltPanelOf(*copy)) {
    reward->ClosePanel();
    return;
  }
  ShowBlackBack(m_pRewardBackPanel.Get(), false);
  engine::Destroy(*copy);
}

// --- guide cursors ------------------------------------------------------------------------------------------------

void PlayScene_Controller::GuideFocusOn(engine::GameObject& target, bool isUi, int depth) {
  for (const auto& [object, cursor] : m_lGuideTransList) {
    // A target carries at most one cursor; asking again leaves the existing one and its animation
    // running.
    if (object.Get() == &target) return;
  }
  engine::GameObject* cursor = nullptr;
  if (isUi) {
    engine::GameObject* uiRoot = engine::GameObject::Find("UI Root");
    engine::GameObject& copy = CopyUnder(uiRoot, "NguiTutorialCursor");
    if (auto* widget = copy.GetComponent<engine::ui::Widget>()) widget->SetDepth(depth);
    // The cursor is made under the UI root and then moved under its target. The local position is
    // set after that, as it is relative to the new parent: 60 units above the target.
    copy.SetParent(&target);
    copy.GetTransform().SetLocalPosition({0.0f, 60.0f, 0.0f});
    cursor = &copy;
  } else {
    engine::GameObject& copy = CopyUnder(&target, "SpriteTutorialCursor");
    copy.GetTransform().SetLocalPosition({0.0f, 0.0f, -7.0f});
    cursor = &copy;
  }
  const engine::Vector3 scale = cursor->GetTransform().GetLocalScale();
  // Pulses endlessly between the original size and 1.5 times that size. The tween is bound to the
  // cursor object, not to the button it points at.
  engine::tween::Scale(*cursor, scale * 1.5f, 0.5f).SetLoops(-1, engine::tween::LoopType::Yoyo).SetTarget(*cursor);
  m_lGuideTransList.emplace_back(engine::Ref<engine::GameObject>(&target), engine::Ref<engine::GameObject>(cursor));
}

void PlayScene_Controller::GuideFocusOff(engine::GameObject& target) {
  for (auto it = m_lGuideTransList.begin(); it != m_lGuideTransList.end(); ++it) {
    if (it->first.Get() != &target) continue;
    // The cursor may already be gone, for instance destroyed together with its target's children,
    // so it is checked before it is destroyed.
    if (engine::GameObject* cursor = it->second.Get()) engine::Destroy(*cursor);
    // Erasing invalidates the iterator, so the method returns at once. GuideFocusOn adds one entry
    // per target, which means there is no second one to look for.
    m_lGuideTransList.erase(it);
    return;
  }
}
