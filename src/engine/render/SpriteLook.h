#pragma once
// How a picture's name stands in for its art: the colour a colour word in the name gives
// ("lobby_btn_green" is green), whether the picture is a panel's back ("lobby_popup_bg_room"
// is drawn as a frame) and the short caption a button or icon without a label shows (the
// meaningful words of its name: "lobby_btn_setting" shows "setting"; where the name has
// none, the words of its object's name: "CancelBtn" shows "Cancel").
//
// Names are split into words at '_', '-', ' ' and at lower-to-upper case steps. Nothing here
// allocates: captions are views into the names.

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/render/RenderTarget.h"

namespace engine::render {

/// The colour of the first colour word (green, red, blue, yellow, orange, purple, gray or
/// grey, white, black) among the words of `name`, if there is one.
std::optional<Color> ColorWordOf(std::string_view name);

/// The colour a picture is drawn in: its colour word's, else the stable hashed colour of
/// PlaceholderColor(atlas, name).
Color SpriteColor(std::string_view atlas, std::string_view name);

/// True when the picture's name says it is the back of a panel, a popup or a row (a word
/// "bg", "popup", "box", "frame", "panel", "board" or "window").
bool IsPanelBack(std::string_view name);

/// Up to four words of a name, in order.
struct Caption {
  static constexpr std::size_t kMaxWords = 4;
  std::array<std::string_view, kMaxWords> words{};
  std::size_t count = 0;

  bool IsEmpty() const { return count == 0; }
};

/// The meaningful words of a sprite name: those that name neither an atlas ("lobby",
/// "ingame", "common" ...), nor a kind of picture ("btn", "icon", "bg" ...), nor a colour,
/// nor a number.
Caption CaptionOfSprite(std::string_view spriteName);
/// The words of an object's name without "Btn", "Button" and numbers ("OkBtn" -> "Ok").
Caption CaptionOfObject(std::string_view objectName);

}  // namespace engine::render
