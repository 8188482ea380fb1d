/*
 * Stores Korean and Japanese texts by id and resolves an id to the display string of the current
 * base language. The GetText overloads all pass through Resolve, which picks the map, turns
 * markers into line breaks and fills in arguments. The two label components query the singleton
 * once, in Start, so the tables must be filled before then, and a later change of language does
 * not reach labels already set. The word check is separate from the texts and relies on LowerCase
 * to compare without regard to case.
 */
#include "frame/LanguageManager.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/LogHub.h"
#include "engine/ui/Label.h"
#include "platform/Settings.h"

std::unique_ptr<LanguageManager> LanguageManager::s_pInstance;

namespace {

// An empty search string would match at every position and never let the loop end. The position
// moves past the inserted text, so a replacement that itself contains the marker, such as "#1"
// replaced by "#1a", is not expanded again.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) {
    return;
  }
  std::size_t pos = 0;
  while ((pos = text.find(from, pos)) != std::string::npos) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
}

/// Lower-case code point of a capital of the scripts the check handles.
std::uint32_t LowerCodePoint(std::uint32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  // 0xD7 is the multiplication sign, which lies among the capitals but has no lower case; 0x3A2
  // below is an unassigned gap in the Greek capitals.
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;      // Latin-1
  if (cp >= 0x391 && cp <= 0x3AB && cp != 0x3A2) return cp + 32;   // Greek
  if (cp >= 0x410 && cp <= 0x42F) return cp + 32;                  // Cyrillic
  if (cp >= 0x400 && cp <= 0x40F) return cp + 80;                  // Cyrillic Ѐ..Џ
  if (cp >= 0xFF21 && cp <= 0xFF3A) return cp + 32;                // full-width Latin
  return cp;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

}  // namespace

LanguageManager& LanguageManager::GetInst() {
  if (!s_pInstance) {
    s_pInstance = std::make_unique<LanguageManager>();
    // The language chosen in an earlier run, when it is one with texts of its own.
    const std::string stored = platform::Settings::Get().GetString("localLanguage", "Japanese");
    s_pInstance->SetBaseLanguage(HasLanguage(stored) ? stored : "Japanese");
  }
  return *s_pInstance;
}

// References obtained from GetInst dangle after this. The next GetInst starts with empty maps and
// an empty word list, but finds the language again through the stored setting.
void LanguageManager::Destroy() { s_pInstance.reset(); }

std::string LanguageManager::Resolve(std::string_view strId, const std::string_view* args,
                                     int count) const {
  // The Korean map decides whether an id exists, even when the base language is Japanese.
  const auto korean = m_dKorean.find(strId);
  if (korean == m_dKorean.end()) {
    return std::string(strId);
  }
  // Stays empty when the base language is neither of the two, so a known id then shows nothing
  // instead of its id.
  std::string text;
  if (m_strBaseLanguage == "Korean") {
    text = korean->second;
  } else if (m_strBaseLanguage == "Japanese") {
    const auto japanese = m_dJapanese.find(strId);
    if (japanese != m_dJapanese.end()) {
      text = japanese->second;
    }
  }
  // Line breaks are made before the arguments go in, so an "@" inside an argument such as a
  // nickname is kept. Arguments are filled in one after another, so a "#2" inside the first one is
  // replaced by the second when there is one.
  ReplaceAll(text, "@", "\n");
  static constexpr std::string_view kMarkers[] = {"#1", "#2", "#3"};
  for (int i = 0; i < count; ++i) {
    if (!args[i].empty()) {
      ReplaceAll(text, kMarkers[i], args[i]);
    }
  }
  return text;
}

std::string LanguageManager::GetText(std::string_view strId) const { return Resolve(strId, nullptr, 0); }

std::string LanguageManager::GetText(std::string_view strId, std::string_view strCustomArg) const {
  return Resolve(strId, &strCustomArg, 1);
}

std::string LanguageManager::GetText(std::string_view strId, std::string_view strCustomArg1,
                                     std::string_view strCustomArg2) const {
  const std::string_view args[] = {strCustomArg1, strCustomArg2};
  return Resolve(strId, args, 2);
}

std::string LanguageManager::GetText(std::string_view strId, std::string_view strCustomArg1,
                                     std::string_view strCustomArg2,
                                     std::string_view strCustomArg3) const {
  const std::string_view args[] = {strCustomArg1, strCustomArg2, strCustomArg3};
  return Resolve(strId, args, 3);
}

void LanguageManager::SetBaseLanguage(std::string strLang) {
  m_strBaseLanguage = std::move(strLang);
  // Read back when the manager is made at the next start.
  platform::Settings::Get().SetString("localLanguage", m_strBaseLanguage);
}

// This is a plain substring test, so a listed word also matches inside a longer one, and an empty
// entry in the list would match every text.
bool LanguageManager::ProhibitLanguageCheck(std::string_view str) const {
  const std::string lowered = LowerCase(str);
  for (const std::string& word : m_lProhibitLanguage) {
    if (lowered.find(LowerCase(word)) != std::string::npos) {
      return true;
    }
  }
  return false;
}

bool LanguageManager::AddText(std::string id, std::string korean, std::string japanese) {
  if (m_dKorean.find(id) != m_dKorean.end() || m_dJapanese.find(id) != m_dJapanese.end()) {
    return false;
  }
  // The id is copied into the first map and moved into the second; moving it first would leave no
  // id for the other map.
  m_dJapanese.emplace(id, std::move(japanese));
  m_dKorean.emplace(std::move(id), std::move(korean));
  return true;
}

bool LanguageManager::HasText(std::string_view strId) const {
  return m_dKorean.find(strId) != m_dKorean.end();
}

void LanguageManager::ClearTexts() {
  m_dKorean.clear();
  m_dJapanese.clear();
}

// Decodes one UTF-8 character per round, lowers its code point and writes it back. For example,
// the bytes D0 81 give 0x10, then 0x401, which lowers to 0x451 and is written as D1 91.
std::string LanguageManager::LowerCase(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = 0;
    std::uint32_t cp = c;
    if (c >= 0xC0 && c < 0xE0) {
      extra = 1;
      cp = c & 0x1Fu;
    } else if (c >= 0xE0 && c < 0xF0) {
      extra = 2;
      cp = c & 0x0Fu;
    } else if (c >= 0xF0 && c < 0xF8) {
      extra = 3;
      cp = c & 0x07u;
    }
    // A lead byte too close to the end is rejected before its continuation bytes are read, which
    // keeps the loop below inside the text.
    bool valid = i + static_cast<std::size_t>(extra) < text.size() || extra == 0;
    for (int k = 1; valid && k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      valid = (cc & 0xC0) == 0x80;
      cp = (cp << 6) | (cc & 0x3Fu);
    }
    // The second test catches bytes from 0x80 up that start no sequence. Only one byte is passed
    // through, so decoding resumes at the very next one and a broken sequence cannot swallow a
    // good character.
    if (!valid || (extra == 0 && c >= 0x80)) {
      out.push_back(text[i]);  // not UTF-8: keep the byte as it is
      ++i;
      continue;
    }
    const std::uint32_t lower = LowerCodePoint(cp);
    if (lower == cp) {
      out.append(text.substr(i, static_cast<std::size_t>(extra) + 1));
    } else {
      AppendUtf8(out, lower);
    }
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

void UI_Langauge::Start() {
  if (m_strLanguageKey.empty()) {
    return;
  }
  const LanguageManager& language = LanguageManager::GetInst();
  // GetText would return the id itself here, and the label's own text would be overwritten with
  // it.
  if (!language.HasText(m_strLanguageKey)) {
    engine::LogHub::LogWarning("없는 언어 파일 : " + m_strLanguageKey);
    return;
  }
  if (auto* label = GetComponent<engine::ui::Label>()) {
    label->SetText(language.GetText(m_strLanguageKey));
  }
}

void UI_Langauge_TextMesh::Start() {
  if (m_strLanguageKey.empty()) {
    return;
  }
  const LanguageManager& language = LanguageManager::GetInst();
  if (!language.HasText(m_strLanguageKey)) {
    return;
  }
  if (auto* label = GetComponent<engine::ui::Label>()) {
    label->SetText(language.GetText(m_strLanguageKey));
  }
}
