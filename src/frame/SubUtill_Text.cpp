// Utility routines of SubUtill that work on texts: duration texts, the character-set
// checks for names and transfer credentials, URL escaping and the displayed version.
//
// Sections:
//   duration texts
//   character classes and checks
//   URL escaping
//   client version
//   colours

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "frame/Globals.h"
#include "frame/LanguageManager.h"
#include "frame/SubUtill.h"

namespace {

// "{0:00}": at least two digits, the sign in front of them (-5 gives "-05").
std::string TwoDigits(std::int64_t v) {
  // Only hours, minutes and seconds arrive here, all below 60 in magnitude, so the negation cannot
  // overflow.
  std::string digits = std::to_string(v < 0 ? -v : v);
  // Padding comes before the sign, so the minus is not counted as a digit: 5 gives "05", and 123
  // would stay as it is.
  if (digits.size() < 2) {
    digits.insert(0, 2 - digits.size(), '0');
  }
  return v < 0 ? "-" + digits : digits;
}

// The whole seconds in t, and the day, hour, minute and second parts cut from them.
struct DurationParts {
  std::int64_t t;
  std::int64_t d;
  std::int64_t h;
  std::int64_t m;
  std::int64_t s;
};

// Truncates toward zero, then splits with integer division (signs carried by each part).
DurationParts SplitDuration(float duration) {
  DurationParts p{};
  // A value outside the 64-bit range (or not a number) cannot be truncated; clamp it.
  if (!(duration == duration)) {
    // NaN is the only value that differs from itself; it counts as zero seconds.
    p.t = 0;
  } else if (duration >= 9.2e18f) {
    // 9.2e18 lies just under 2^63, so whatever reaches the plain cast below fits in 64 bits.
    p.t = std::numeric_limits<std::int64_t>::max();
  } else if (duration <= -9.2e18f) {
    p.t = std::numeric_limits<std::int64_t>::min();
  } else {
    p.t = static_cast<std::int64_t>(duration);
  }
  // Each part is a total less what the larger unit already holds. 93784 gives d = 1, h = 26 - 24 =
  // 2, m = 1563 - 1560 = 3 and s = 4.
  p.d = p.t / 86400;
  p.h = p.t / 3600 - p.d * 24;
  p.m = p.t / 60 - (p.t / 3600) * 60;
  p.s = p.t % 60;
  return p;
}

std::string DayPrefix(std::int64_t d) {
  // The trailing space separates the day from the clock part; a text made of the day alone ends
  // with it too.
  return std::to_string(d) + LanguageManager::GetInst().GetText("DAY") + " ";
}

}  // namespace

// --- duration texts ------------------------------------------------------------------

std::string SubUtill::GetStringDayBySecond(float duration) {
  const DurationParts p = SplitDuration(duration);
  // Less than one full day, negative durations included, gives an empty text rather than a zero
  // day.
  if (p.t < 86400) {
    return {};
  }
  return DayPrefix(p.d);
}

std::string SubUtill::GetStringTimeBySecond(float duration) {
  const DurationParts p = SplitDuration(duration);
  LanguageManager& lang = LanguageManager::GetInst();
  // The day part appears from 86400 seconds on; below that the text starts with the hours.
  std::string text = p.t > 86399 ? DayPrefix(p.d) : std::string();
  text += TwoDigits(p.h) + lang.GetText("HOUR") + " " + TwoDigits(p.m) + lang.GetText("MIN") +
          " " + TwoDigits(p.s) + lang.GetText("SEC");
  return text;
}

// Same split as GetStringTimeBySecond, but with colons in place of the localized units: 93784 ends
// in "02:03:04" after its day prefix.
std::string SubUtill::GetTimeBySecond(float duration) {
  const DurationParts p = SplitDuration(duration);
  std::string text = p.t > 86399 ? DayPrefix(p.d) : std::string();
  text += TwoDigits(p.h) + ":" + TwoDigits(p.m) + ":" + TwoDigits(p.s);
  return text;
}

std::string SubUtill::GetMinLimitTimeBySecond(float duration) {
  const DurationParts p = SplitDuration(duration);
  // Hours and days are dropped, not folded into the minutes: 3725 seconds gives "02:05".
  return TwoDigits(p.m) + ":" + TwoDigits(p.s);
}

// --- character classes and checks ------------------------------------------------------

bool SubUtill::IsKorean(char32_t c) {
  // Single jamo are accepted as well as complete syllables, so a half-composed Hangul text still
  // counts as Korean.
  return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3131 && c <= 0x318F) ||
         (c >= 0xAC00 && c <= 0xD7AF);
}

bool SubUtill::IsEnglish(char32_t c) { return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z'); }

bool SubUtill::IsNumeric(char32_t c) { return c >= U'0' && c <= U'9'; }

bool SubUtill::IsChinese(char32_t c) {
  // Extension A, the unified ideographs and the compatibility ideographs; Japanese kanji match
  // here, not in IsJapanese.
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
         (c >= 0xF900 && c <= 0xFAFF);
}

// Covers the hiragana and katakana blocks only. A check that should accept or refuse all Japanese
// text must also ask IsChinese for the kanji.
bool SubUtill::IsJapanese(char32_t c) { return c >= 0x3040 && c <= 0x30FF; }

bool SubUtill::IsAllowedCharacter(char32_t c, std::string_view allowed) {
  // The list is decoded again on each call, so multi-byte characters compare whole; an empty list
  // allows nothing.
  for (const char32_t a : DecodeUtf8(allowed)) {
    if (a == c) {
      return true;
    }
  }
  return false;
}

std::u32string SubUtill::DecodeUtf8(std::string_view text) {
  std::u32string out;
  // Each pass consumes at least one byte per character written, so the byte count is enough room.
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    // A length left at 0 marks a byte that cannot start a sequence, such as a stray continuation
    // byte.
    int len = 0;
    char32_t cp = 0;
    if (b0 < 0x80) {
      len = 1;
      cp = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
      len = 2;
      cp = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
      len = 3;
      cp = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
      len = 4;
      cp = b0 & 0x07;
    }
    // The length is tested before the loop reads ahead, so a sequence cut off by the end of the
    // text is never read past it.
    bool ok = len > 0 && i + static_cast<std::size_t>(len) <= text.size();
    for (int k = 1; ok && k < len; ++k) {
      const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      ok = (b & 0xC0) == 0x80;
      // Each continuation byte adds six bits: E3 81 82 goes from 0x3 to 0xC1 to 0x3042.
      cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    if (ok && ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000) ||
               cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) {
      // For example, C0 80 would decode to 0 in two bytes and is refused as overlong.
      ok = false;
    }
    if (!ok) {
      out.push_back(kInvalidCharacter);
      // Skip one byte, not the claimed length, so a good character right after a broken lead byte
      // survives: E3 41 still yields 'A'.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(len);
  }
  return out;
}

bool SubUtill::NickNameCheck(std::string_view text) {
  // One character outside the listed classes fails the name. Empty text passes and length is not
  // tested, so callers must check both.
  for (const char32_t c : DecodeUtf8(text)) {
    if (!(IsKorean(c) || IsEnglish(c) || IsNumeric(c) || c == U' ' || IsChinese(c) ||
          IsJapanese(c))) {
      return false;
    }
  }
  return true;
}

bool SubUtill::MappingIdCheck(std::string_view text) {
  // ASCII letters and digits only; empty text passes here too.
  for (const char32_t c : DecodeUtf8(text)) {
    if (!(IsEnglish(c) || IsNumeric(c))) {
      return false;
    }
  }
  return true;
}

bool SubUtill::MappingPasswordCheck(std::string_view text) {
  for (const char32_t c : DecodeUtf8(text)) {
    // Unlike the id check this lists what is refused, so punctuation and spaces pass.
    if (IsKorean(c) || IsChinese(c) || IsJapanese(c)) {
      return false;
    }
  }
  return true;
}

// --- URL escaping ----------------------------------------------------------------------

std::string SubUtill::EscapeURL(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Worst case: every byte becomes three characters.
  out.reserve(text.size() * 3);
  for (const char ch : text) {
    // Unsigned, because a negative char would give a negative index into kHex after the shift.
    const auto b = static_cast<unsigned char>(ch);
    // Works byte by byte, so a UTF-8 character becomes several escapes (E3 81 82 gives
    // "%E3%81%82"), and a space becomes "%20", not '+'.
    const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') ||
                            (b >= '0' && b <= '9') || b == '-' || b == '_' || b == '.' || b == '~';
    if (unreserved) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 0x0F]);
    }
  }
  return out;
}

// --- client version --------------------------------------------------------------------

std::string SubUtill::GetClientVer() {
  // Adding 100 gives versions 0 to 899 three digits: 23 becomes 123 and shows as "1.2.3". Text
  // that is not a number parses as 0 and shows "1.0.0".
  const long version = std::strtol(std::string(Globals::CLIENT_VERSION).c_str(), nullptr, 10) + 100;
  const std::string digits = std::to_string(version);
  std::string text;
  for (std::size_t i = 0; i < digits.size() && i < 3; ++i) {
    if (i > 0) {
      text.push_back('.');
    }
    text.push_back(digits[i]);
  }
  return text;
}

// --- colours ---------------------------------------------------------------------------

engine::ui::Color SubUtill::GetColor(ColorPreset preset) {
  // Components are red, green, blue and alpha from 0 to 1; every preset is opaque.
  switch (preset) {
    case ColorPreset::Green:
      return {0.075f, 0.957f, 0.0f, 1.0f};
    case ColorPreset::Sky:
      return {0.0f, 0.835f, 1.0f, 1.0f};
    case ColorPreset::Orange:
      // Blue 1 (not 0) is how the palette has always drawn orange; callers rely on it.
      return {1.0f, 0.835f, 1.0f, 1.0f};
    case ColorPreset::Yellow:
      return {1.0f, 0.929f, 0.0f, 1.0f};
    case ColorPreset::Red:
      return {0.973f, 0.0f, 0.0f, 1.0f};
    case ColorPreset::White:
      return {1.0f, 1.0f, 1.0f, 1.0f};
    case ColorPreset::Brown:
      return {0.392f, 0.196f, 0.0f, 1.0f};
  }
  // Reached only by a value outside the listed presets, which falls back to white.
  return {1.0f, 1.0f, 1.0f, 1.0f};
}

engine::ui::Color SubUtill::GetOutLineColor(ColorPreset preset) {
  switch (preset) {
    case ColorPreset::Green:
      return {0.137f, 0.251f, 0.059f, 1.0f};
    case ColorPreset::Sky:
      return {0.035f, 0.122f, 0.678f, 1.0f};
    case ColorPreset::Orange:
      return {0.337f, 0.188f, 0.0f, 1.0f};
    case ColorPreset::Yellow:
      return {0.157f, 0.157f, 0.0f, 1.0f};
    case ColorPreset::Red:
      return {0.176f, 0.0f, 0.0f, 1.0f};
    case ColorPreset::White:
      return {0.067f, 0.067f, 0.067f, 1.0f};
    case ColorPreset::Brown:
      // Brown is the dark fill, so it gets a white outline where the other presets get a darker
      // one.
      return {1.0f, 1.0f, 1.0f, 1.0f};
  }
  return {1.0f, 1.0f, 1.0f, 1.0f};
}
