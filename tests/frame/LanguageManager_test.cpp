/*
 * Checks how texts are looked up by id in the base language, how arguments and line breaks are put
 * in, and how prohibited words are matched. A second part attaches the label components to live
 * objects and ticks the engine once, so that they fetch their text from the same manager. The
 * manager is a singleton and its chosen language lives in the platform settings, so tests that
 * change either must reset both.
 */
#include "frame/LanguageManager.h"

#include <gtest/gtest.h>

#include "platform/Settings.h"

namespace {

class LanguageManagerTest : public ::testing::Test {
 protected:
  // The settings are reset before the manager is created because it reads its base language from
  // them at creation. Every test therefore starts in Japanese.
  void SetUp() override {
    platform::Settings::Reset();
    LanguageManager::Destroy();
    LanguageManager& language = LanguageManager::GetInst();
    language.AddText("HELLO", "k-hello", "j-hello");
    language.AddText("TWO_LINES", "k-one@k-two", "j-one@j-two");
    language.AddText("ARGS", "k #1 #2 #3 #1", "j #1 #2 #3 #1");
    // A known id whose text is empty. It must give an empty string, unlike an unknown id, which
    // gives the id itself.
    language.AddText("EMPTY", "", "");
  }
  void TearDown() override {
    LanguageManager::Destroy();
    platform::Settings::Reset();
  }
};

// An "@" in a stored text becomes a line break, and each "#n" is replaced wherever it occurs; an
// empty argument leaves its mark standing. Replacement runs in order over the growing text: with
// "@", "#3" and "z", "k #1 #2 #3 #1" becomes "k @ #3 #3 @" and then "k @ z z @". A language
// without texts gives an empty string for a known id.
TEST_F(LanguageManagerTest, GetTextTable) {
  struct Case {
    const char* base;
    std::vector<std::string> args;
    const char* id;
    const char* expected;
  };
  const Case cases[] = {
      {"Japanese", {}, "HELLO", "j-hello"},
      {"Korean", {}, "HELLO", "k-hello"},
      {"Chinese", {}, "HELLO", ""},
      {"Japanese", {}, "TWO_LINES", "j-one\nj-two"},
      {"Korean", {}, "TWO_LINES", "k-one\nk-two"},
      {"Japanese", {}, "NO_SUCH_ID", "NO_SUCH_ID"},
      {"Japanese", {"x"}, "NO_SUCH_@ID_#1", "NO_SUCH_@ID_#1"},  // unknown: returned unchanged
      {"Chinese", {}, "NO_SUCH_ID", "NO_SUCH_ID"},
      {"Japanese", {"A"}, "ARGS", "j A #2 #3 A"},
      {"Japanese", {"A", "B"}, "ARGS", "j A B #3 A"},
      {"Japanese", {"", "B"}, "ARGS", "j #1 B #3 #1"},
      {"Korean", {"A", "B", "C"}, "ARGS", "k A B C A"},
      {"Korean", {"", "", "C"}, "ARGS", "k #1 #2 C #1"},
      {"Korean", {"@", "#3", "z"}, "ARGS", "k @ z z @"},  // arguments go in after the "@" rule
      {"Japanese", {}, "EMPTY", ""},
  };
  LanguageManager& language = LanguageManager::GetInst();
  for (const Case& c : cases) {
    language.SetBaseLanguage(c.base);
    std::string text;
    // The number of arguments picks the overload. The default branch reads three, so a case must
    // not list more than that.
    switch (c.args.size()) {
      case 0: text = language.GetText(c.id); break;
      case 1: text = language.GetText(c.id, c.args[0]); break;
      case 2: text = language.GetText(c.id, c.args[0], c.args[1]); break;
      default: text = language.GetText(c.id, c.args[0], c.args[1], c.args[2]); break;
    }
    EXPECT_EQ(text, c.expected) << c.base << " " << c.id;
  }
}

// AddText returns false for an id that exists and keeps the old text. Replacing a text therefore
// takes ClearTexts first, which also empties all other ids.
TEST_F(LanguageManagerTest, TextsAreOnlyAddedNeverReplaced) {
  LanguageManager& language = LanguageManager::GetInst();
  EXPECT_FALSE(language.AddText("HELLO", "other", "other"));
  EXPECT_EQ(language.GetText("HELLO"), "j-hello");
  language.ClearTexts();
  EXPECT_EQ(language.GetText("HELLO"), "HELLO");
  EXPECT_TRUE(language.AddText("HELLO", "k", "j"));
}

// Both the name and the listed word are compared in lower case, and a match inside a longer name
// is enough: "superAdMin99" contains "admin".
TEST_F(LanguageManagerTest, ProhibitedWordsAreFoundCaseBlindAnywhere) {
  LanguageManager& language = LanguageManager::GetInst();
  language.m_lProhibitLanguage = {"admin", "\xEB\x82\x98\xEC\x81\x9C", "\xC3\xA9t\xC3\xA9",
                                  "\xEF\xBD\x87\xEF\xBD\x8F"};  // full-width "go"
  EXPECT_TRUE(language.ProhibitLanguageCheck("ADMIN"));
  EXPECT_TRUE(language.ProhibitLanguageCheck("superAdMin99"));
  EXPECT_TRUE(language.ProhibitLanguageCheck("\xEB\x82\x98\xEC\x81\x9C\xEC\x82\xAC\xEB\x9E\x8C"));
  EXPECT_TRUE(language.ProhibitLanguageCheck("\xC3\x89T\xC3\x89"));           // ÉTÉ
  EXPECT_TRUE(language.ProhibitLanguageCheck("x\xEF\xBC\xA7\xEF\xBC\xAF"));  // full-width "GO"
  EXPECT_FALSE(language.ProhibitLanguageCheck("adm1n"));
  EXPECT_FALSE(language.ProhibitLanguageCheck(""));
  // A listed word in capitals refuses the same word in small letters too.
  language.m_lProhibitLanguage = {"BOSS"};
  EXPECT_TRUE(language.ProhibitLanguageCheck("theboss"));
}

// The multiplication sign U+00D7 sits among the accented Latin capitals, so a plain shift by 0x20
// would turn it into the division sign U+00F7. The bad-bytes case ends in a lead byte with nothing
// after it, which must be copied without reading past the end.
TEST(LanguageManagerLowerCase, LowersCapitalsOfTheHandledScripts) {
  EXPECT_EQ(LanguageManager::LowerCase("AbC"), "abc");
  EXPECT_EQ(LanguageManager::LowerCase("\xD0\x9F\xD0\xA0"), "\xD0\xBF\xD1\x80");  // ПР -> пр
  EXPECT_EQ(LanguageManager::LowerCase("\xCE\xA3"), "\xCF\x83");                  // Σ -> σ
  EXPECT_EQ(LanguageManager::LowerCase("\xC3\x97"), "\xC3\x97");                  // × stays
  EXPECT_EQ(LanguageManager::LowerCase("\xFF\xC3"), "\xFF\xC3");                  // bad bytes kept
  EXPECT_EQ(LanguageManager::LowerCase("\xEC\x95\x88"), "\xEC\x95\x88");          // Hangul stays
}

}  // namespace

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LogHub.h"
#include "engine/ui/Label.h"

namespace {

TEST_F(LanguageManagerTest, UiLanguageSetsTheLabelFromItsIdWhenTheObjectStarts) {
  engine::Engine::Reset();
  std::vector<std::pair<std::string, engine::LogType>> logged;
  const engine::LogListenerHandle listener = engine::LogHub::AddListener(
      [&logged](std::string_view message, std::string_view, engine::LogType type) {
        // The message is copied because the view need not outlive the callback.
        logged.emplace_back(std::string(message), type);
      });
  struct Case {
    const char* key;
    const char* expected;
    const char* warning;  // what the plain component logs; the world-text one logs nothing
  };
  const Case cases[] = {{"HELLO", "j-hello", nullptr},
                        {"NO_SUCH_ID", "scene text", "없는 언어 파일 : NO_SUCH_ID"},
                        {"", "scene text", nullptr}};
  for (const bool isTextMesh : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.key) + (isTextMesh ? " text mesh" : " label"));
      logged.clear();
      // Objects of earlier cases stay in the world. They have already started, so they do not look
      // up their text again or add to this case's log.
      engine::GameObject& object = engine::GameObject::Create("Label");
      auto& label = object.AddComponent<engine::ui::Label>();
      label.SetText("scene text");
      if (isTextMesh) {
        object.AddComponent<UI_Langauge_TextMesh>().m_strLanguageKey = c.key;
      } else {
        object.AddComponent<UI_Langauge>().m_strLanguageKey = c.key;
      }
      // The key was set after AddComponent; the component reads it when it starts, which happens
      // in this tick. For an unknown or empty key the label keeps "scene text" instead of showing
      // the raw id.
      engine::Engine::Tick(1.0f / 64.0f);
      EXPECT_EQ(label.GetText(), c.expected);
      if (c.warning != nullptr && !isTextMesh) {
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].first, c.warning);
        EXPECT_EQ(logged[0].second, engine::LogType::Warning);
      } else {
        EXPECT_TRUE(logged.empty());
      }
    }
  }
  // The listener writes to the local vector, so it has to be gone before this function returns.
  engine::LogHub::RemoveListener(listener);
  engine::Engine::Reset();
}

// A stored language is taken over if it has texts, as Korean and Japanese do. "Chinese", an empty
// value and a missing one fall back to Japanese.
TEST_F(LanguageManagerTest, TheStoredLanguageIsTheBaseOfTheNextStartWhenItHasTexts) {
  struct Case {
    const char* stored;  // null: nothing stored
    const char* base;
  };
  const Case cases[] = {
      {nullptr, "Japanese"}, {"Korean", "Korean"}, {"Japanese", "Japanese"}, {"Chinese", "Japanese"}, {"", "Japanese"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored != nullptr ? c.stored : "none");
    LanguageManager::Destroy();
    platform::Settings::Reset();
    if (c.stored != nullptr) platform::Settings::Get().SetString("localLanguage", c.stored);
    EXPECT_EQ(LanguageManager::GetInst().GetBaseLanguage(), c.base);
    // The fallback is also written back: after "Chinese" was stored, the setting itself reads
    // "Japanese".
    EXPECT_EQ(platform::Settings::Get().GetString("localLanguage"), c.base);
  }
  // A choice is what the next start comes back to.
  LanguageManager::GetInst().SetBaseLanguage("Korean");
  // Destroying the manager but keeping the settings stands for a restart of the game.
  LanguageManager::Destroy();
  EXPECT_EQ(LanguageManager::GetInst().GetBaseLanguage(), "Korean");
  // A new manager starts without the old one's texts.
  EXPECT_FALSE(LanguageManager::GetInst().HasText("HELLO"));
}

}  // namespace
