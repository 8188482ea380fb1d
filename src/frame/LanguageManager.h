#pragma once
// The store of display texts: Korean and Japanese texts by text id, the base language
// that picks one of them, and the words that nicknames may not contain; and the component
// that puts a text into a scene label.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"

/// The localisation store, a plain lazily created singleton. The login scene destroys it
/// at every start; the built-in and downloaded language tables then fill it. Text ids are
/// unique across all tables: the loaders only add (`AddText`), never replace.
class LanguageManager {
 public:
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using TextMap = std::unordered_map<std::string, std::string, TextHash, std::equal_to<>>;

  /// The store, created on first use with the base language of the stored setting
  /// "localLanguage" when it names a language with texts, else "Japanese" (set through
  /// SetBaseLanguage, so the setting is written too).
  static LanguageManager& GetInst();
  static void Destroy();

  /// The text of the id in the base language, with every "@" turned into a line break.
  /// An id that the Korean map lacks yields the id itself, unchanged.
  std::string GetText(std::string_view strId) const;
  /// The same, then every "#1" replaced by the argument unless the argument is "".
  std::string GetText(std::string_view strId, std::string_view strCustomArg) const;
  /// The same with "#1" and "#2" (each only when its argument is not "").
  std::string GetText(std::string_view strId, std::string_view strCustomArg1,
                      std::string_view strCustomArg2) const;
  /// The same with "#1", "#2" and "#3".
  std::string GetText(std::string_view strId, std::string_view strCustomArg1,
                      std::string_view strCustomArg2, std::string_view strCustomArg3) const;

  /// Sets the base language ("Korean" and "Japanese" pick a map, anything else gives
  /// empty texts) and writes it to the stored setting "localLanguage".
  void SetBaseLanguage(std::string strLang);
  const std::string& GetBaseLanguage() const { return m_strBaseLanguage; }
  /// True for the languages that have texts of their own ("Korean", "Japanese").
  static bool HasLanguage(std::string_view language) { return language == "Korean" || language == "Japanese"; }

  /// True when the lower-cased text contains any listed word, lower-cased.
  bool ProhibitLanguageCheck(std::string_view str) const;

  /// Adds one text row to both maps; false (and nothing changed) when the id is present.
  bool AddText(std::string id, std::string korean, std::string japanese);
  /// True when the Korean map holds the id.
  bool HasText(std::string_view strId) const;
  /// Empties both text maps.
  void ClearTexts();

  /// Lower case of UTF-8 text for the prohibited-word check: ASCII, Latin-1, Greek,
  /// Cyrillic and full-width Latin capitals are lowered; everything else is kept.
  static std::string LowerCase(std::string_view text);

  /// Text id -> Korean text; its keys decide whether an id exists.
  TextMap m_dKorean;
  /// Text id -> Japanese text; holds the same ids as the Korean map.
  TextMap m_dJapanese;
  /// Words that a nickname may not contain.
  std::vector<std::string> m_lProhibitLanguage;
  /// "Korean" or "Japanese" pick a map; any other value gives empty texts.
  std::string m_strBaseLanguage;

 private:
  std::string Resolve(std::string_view strId, const std::string_view* args, int count) const;

  static std::unique_ptr<LanguageManager> s_pInstance;
};


/// Sets the text of the UI label on its object from a text id when the object starts.
/// An empty id does nothing; an id the Korean map lacks leaves the label's own text and
/// writes the warning "없는 언어 파일 : <id>" to the log hub (a warning: no crash popup).
class UI_Langauge : public engine::Component {
 public:
  void Start() override;

  /// Text id, set in the scene.
  std::string m_strLanguageKey;
};

/// The same for a text in the world. The engine's text is the label, so this sets the
/// label on its object; an id the Korean map lacks does nothing, without a warning.
class UI_Langauge_TextMesh : public engine::Component {
 public:
  void Start() override;

  /// Text id, set in the scene.
  std::string m_strLanguageKey;
};
