/*
 * Derives a picture's look from its name alone: its colour, whether it is a panel's back, and the
 * words to write on it. The public functions split the name into words with ForEachWord and match
 * whole words, ignoring ASCII case, against the constant tables. No state is kept between calls,
 * so equal names give equal results.
 */
#include "engine/render/SpriteLook.h"

#include <algorithm>

#include "engine/render/Placeholder.h"

namespace engine::render {

namespace {

bool IsSeparator(char c) { return c == '_' || c == '-' || c == ' ' || c == '.' || c == '/'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// Calls `visit(word)` for each word of `name`; stops early when it returns false.
template <class Visit>
void ForEachWord(std::string_view name, Visit visit) {
  std::size_t begin = 0;
  const std::size_t n = name.size();
  while (begin < n) {
    while (begin < n && IsSeparator(name[begin])) ++begin;
    if (begin >= n) break;
    // Starting one past begin makes name[end - 1] valid and keeps words from being empty. A
    // capital after a lower-case letter also starts a word: "btnStartGame2" gives "btn", "Start",
    // "Game2", while "HPBar" stays whole.
    std::size_t end = begin + 1;
    while (end < n && !IsSeparator(name[end]) && !(IsUpper(name[end]) && IsLower(name[end - 1]))) ++end;
    if (!visit(name.substr(begin, end - begin))) return;
    begin = end;
  }
}

// Folds only `a`, so `b` must already be lower case, as the words in the tables are.
bool EqualsFolded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char c = IsUpper(a[i]) ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (c != b[i]) return false;
  }
  return true;
}

template <std::size_t N>
bool IsOneOf(std::string_view word, const std::array<std::string_view, N>& words) {
  return std::any_of(words.begin(), words.end(), [word](std::string_view w) { return EqualsFolded(word, w); });
}

// True for an empty word too, though ForEachWord never passes one. "02" counts as a number,
// "Game2" does not.
bool IsNumber(std::string_view word) {
  return std::all_of(word.begin(), word.end(), [](char c) { return IsDigit(c); });
}

struct NamedColor {
  std::string_view word;
  Color color;
};

constexpr std::array<NamedColor, 10> kColorWords{{
    {"green", {0.24f, 0.68f, 0.33f, 1.0f}},
    {"red", {0.80f, 0.24f, 0.22f, 1.0f}},
    {"blue", {0.24f, 0.44f, 0.82f, 1.0f}},
    {"yellow", {0.92f, 0.80f, 0.22f, 1.0f}},
    {"orange", {0.93f, 0.55f, 0.18f, 1.0f}},
    {"purple", {0.56f, 0.34f, 0.76f, 1.0f}},
    {"gray", {0.55f, 0.57f, 0.60f, 1.0f}},
    {"grey", {0.55f, 0.57f, 0.60f, 1.0f}},
    {"white", {0.93f, 0.93f, 0.93f, 1.0f}},
    {"black", {0.12f, 0.12f, 0.14f, 1.0f}},
}};

constexpr std::array<std::string_view, 7> kBackWords{"bg", "popup", "box", "frame", "panel", "board", "window"};

/// Words that name an atlas or a kind of picture, not what the picture is for.
constexpr std::array<std::string_view, 30> kKindWords{
    "lobby", "ingame", "common", "login", "invasion", "challenge", "thumbnail", "guide", "ui",
    "btn",   "button", "bt",     "icon",  "ico",      "img",       "image",     "bg",    "back",
    "popup", "content", "box",   "big",   "small",    "frame",     "base",      "sprite", "gauge",
    "bar",   "panel",  "s"};

bool IsColorWord(std::string_view word) {
  return std::any_of(kColorWords.begin(), kColorWords.end(),
                     [word](const NamedColor& c) { return EqualsFolded(word, c.word); });
}

void Add(Caption& caption, std::string_view word) {
  // Words beyond the caption's capacity are dropped, so the earliest ones in the name stay.
  if (caption.count < Caption::kMaxWords) caption.words[caption.count++] = word;
}

}  // namespace

std::optional<Color> ColorWordOf(std::string_view name) {
  std::optional<Color> found;
  // The first colour word in the name wins, whatever the table order: "red_blue_box" is red.
  ForEachWord(name, [&found](std::string_view word) {
    for (const NamedColor& c : kColorWords) {
      if (EqualsFolded(word, c.word)) {
        found = c.color;
        return false;
      }
    }
    return true;
  });
  return found;
}

Color SpriteColor(std::string_view atlas, std::string_view name) {
  if (const std::optional<Color> named = ColorWordOf(name)) return *named;
  return PlaceholderColor(atlas, name);
}

bool IsPanelBack(std::string_view name) {
  bool back = false;
  // Stops at the first match, since a later word would overwrite `back`. Whole words count:
  // "shopBox" matches through "Box", "inbox" does not.
  ForEachWord(name, [&back](std::string_view word) {
    back = IsOneOf(word, kBackWords);
    return !back;
  });
  return back;
}

Caption CaptionOfSprite(std::string_view spriteName) {
  Caption caption;
  ForEachWord(spriteName, [&caption](std::string_view word) {
    // "lobby_icon_remain" leaves "remain". A name made only of skipped words, such as
    // "btn_green_02", gives an empty caption, and DrawCaption then turns to the object's name.
    if (!IsOneOf(word, kKindWords) && !IsColorWord(word) && !IsNumber(word)) Add(caption, word);
    return true;
  });
  return caption;
}

Caption CaptionOfObject(std::string_view objectName) {
  // A clone's "(Clone)" is not part of its name.
  if (const std::size_t clone = objectName.find('('); clone != std::string_view::npos) {
    objectName = objectName.substr(0, clone);
  }
  Caption caption;
  ForEachWord(objectName, [&caption](std::string_view word) {
    // Filters less than CaptionOfSprite: colour and kind words other than these two stay, so
    // "BtnPopupClose(Clone)" reads "Popup Close".
    if (!EqualsFolded(word, "btn") && !EqualsFolded(word, "button") && !IsNumber(word)) Add(caption, word);
    return true;
  });
  return caption;
}

}  // namespace engine::render
