// Bonus badges: shown while an event of their kinds runs, with the multiplier text set when
// they wake; the timer's refresh shows and hides them; the tutorial hides them all.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FeedbackPanelFixture.h"
#include "engine/ui/Label.h"
#include "frame/UI_EventObject.h"

namespace {

using Type = BonusEventType;

// Checks when a bonus badge is visible and what text it carries. Tests put running events into the
// shared BonusEventManager, then build a badge through MakeBadge, which wakes it only after its
// fields are filled. Waking sets the text and the visibility and registers the badge with the
// manager. A later refresh by the manager changes the visibility alone, so the order of adding
// events and making badges decides the result.
class BadgeTest : public testsupport::FeedbackPanelFixture {
 protected:
  static void AddEvent(Type type, float value) {
    BonusEventManager::EventItem item;
    item.eventType = type;
    item.value = value;
    BonusEventManager::Instance().list_EventItem.push_back(item);
  }

  /// Makes a badge whose fields are set before it wakes, as a scene sets them.
  template <class Badge = UI_EventObject>
  Badge& MakeBadge(std::vector<Type> types, bool withLabel, bool withMesh = false) {
    engine::GameObject& holder = engine::GameObject::Create("Holder", m_pUiRoot);
    // Under an inactive parent the new badge does not wake yet, which leaves time to fill its list
    // and labels.
    holder.SetActive(false);
    engine::GameObject& object = engine::GameObject::Create("Badge", &holder);
    Badge& badge = object.AddComponent<Badge>();
    badge.list_EventType = std::move(types);
    if (withLabel) {
      badge.lbText = &engine::GameObject::Create("Text", &object).AddComponent<engine::ui::Label>();
    }
    if (withMesh) {
      badge.meshText = &engine::GameObject::Create("Mesh", &object).AddComponent<engine::ui::Label>();
    }
    holder.SetActive(true);  // wakes the badge
    return badge;
  }
  // Reads the badge's own active flag, the one that hiding it clears.
  static bool Visible(const UI_EventObject& badge) { return badge.GetGameObject().IsActiveSelf(); }
};

TEST_F(BadgeTest, ExpeditionBadgeShowsTheFirstRunningKindWithTheLetterByTheSetting) {
  struct Case {
    float value;
    int inGameUi;  // -1: not stored
    const char* text;
  };
  // With 0 stored the x follows the number; with 1, or nothing stored, it comes first. The number
  // loses needless zeros: 0.75 becomes .75 and 2.0 becomes 2.
  const Case cases[] = {{1.5f, -1, "x 1.5"}, {1.5f, 0, "1.5 x"}, {0.75f, 1, "x .75"}, {2.0f, 1, "x 2"}};
  for (const Case& c : cases) {
    // The event and setting of the previous case would otherwise still count in this one.
    BonusEventManager::Destroy();
    platform::Settings::Reset();
    if (c.inGameUi >= 0) platform::Settings::Get().SetInt("InGameUI", c.inGameUi);
    AddEvent(Type::EXPLORE_GOLD, c.value);
    // EXPLORE_EXP comes first in the list but is not running, so the badge must go on to
    // EXPLORE_GOLD.
    UI_EventObject& badge = MakeBadge({Type::EXPLORE_EXP, Type::EXPLORE_GOLD}, true);
    EXPECT_TRUE(Visible(badge));
    EXPECT_EQ(badge.lbText->GetText(), c.text);
  }
}

TEST_F(BadgeTest, ProductionBadgeFormatsTheMultiplierIntoItsText) {
  LanguageManager::GetInst().AddText("BONUS_EVENT_PRODUCTION", "생산 #1배", "生産#1倍");
  AddEvent(Type::PRODUCTION_COIN, 1.25f);
  UI_EventObject& badge = MakeBadge({Type::PRODUCTION_COIN}, true, true);
  // The Japanese text is the one in use, and its #1 is replaced by 1.25.
  EXPECT_EQ(badge.meshText->GetText(), "生産1.25倍");
  EXPECT_EQ(badge.lbText->GetText(), "");  // the expedition text is left alone
}

TEST_F(BadgeTest, WithoutARunningEventOrWhileTheTutorialRunsTheBadgeHides) {
  UI_EventObject& idle = MakeBadge({Type::EXPLORE_EXP}, true);
  EXPECT_FALSE(Visible(idle));
  EXPECT_EQ(idle.lbText->GetText(), "");

  AddEvent(Type::EXPLORE_EXP, 2.0f);
  // The event added above would show this badge; the running tutorial outranks it.
  TutorialGate::Get().isEnable = [] { return true; };
  UI_EventObject& during = MakeBadge({Type::EXPLORE_EXP}, true);
  EXPECT_FALSE(Visible(during));
}

TEST_F(BadgeTest, RefreshShowsAndHidesButKeepsTheTextOfTheWakeUp) {
  AddEvent(Type::EXPLORE_GOLD, 1.5f);
  UI_EventObject& shown = MakeBadge({Type::EXPLORE_GOLD}, true);
  // Its kind is not running yet, so this badge wakes hidden and without text, but it still
  // registers.
  UI_EventObject& later = MakeBadge({Type::EXPLORE_EXP}, true);
  BonusEventManager& manager = BonusEventManager::Instance();
  ASSERT_EQ(manager.list_EventObject.size(), 2u);

  // Swapping the running event reverses which of the two badges should show. Nothing changes on
  // screen until the refresh below.
  manager.list_EventItem.clear();
  AddEvent(Type::EXPLORE_EXP, 3.0f);
  manager.SetAllActiveEventObject();
  EXPECT_FALSE(Visible(shown));
  EXPECT_TRUE(Visible(later));
  EXPECT_EQ(later.lbText->GetText(), "");  // woke with nothing running
  // The text from the wake-up stays on the hidden badge.
  EXPECT_EQ(shown.lbText->GetText(), "x 1.5");

  // A destroyed badge unregisters, and a second Init does not register twice.
  shown.Init();
  EXPECT_EQ(manager.list_EventObject.size(), 2u);
  engine::DestroyImmediate(later.GetGameObject());
  EXPECT_EQ(manager.list_EventObject.size(), 1u);
  // A destroyed badge still in the list would be reached by this refresh.
  manager.SetAllActiveEventObject();
}

TEST_F(BadgeTest, ExploreTypeSelectListsEveryRunningKindOnItsOwnLine) {
  LanguageManager& lang = LanguageManager::GetInst();
  lang.AddText("BONUS_EVENT_EXPLORE_EXP", "경험치 #1배", "経験値#1倍");
  lang.AddText("BONUS_EVENT_EXPLORE_GOLD", "골드 #1배", "ゴールド#1倍");
  AddEvent(Type::EXPLORE_GOLD, 1.5f);
  AddEvent(Type::EXPLORE_EXP, 2.0f);
  // The lines follow the order of the badge's own list, not the order in which the events were
  // added: experience comes before gold although gold was added first. FUEL_RARE is not running
  // and leaves no empty line.
  auto& badge = MakeBadge<UI_EventObject_ExploreTypeSelect>(
      {Type::EXPLORE_EXP, Type::FUEL_RARE, Type::EXPLORE_GOLD}, true);
  EXPECT_TRUE(Visible(badge));
  EXPECT_EQ(badge.lbText->GetText(), "経験値2倍\nゴールド1.5倍");
  // The derived badge must register just once as well.
  EXPECT_EQ(BonusEventManager::Instance().list_EventObject.size(), 1u);

  auto& none = MakeBadge<UI_EventObject_ExploreTypeSelect>({Type::FUEL_NORMAL}, true);
  EXPECT_FALSE(Visible(none));
  EXPECT_EQ(none.lbText->GetText(), "");
}

}  // namespace
