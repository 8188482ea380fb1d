// Glyphs drawn from the shared glyph pages, into the headless window's software surface:
// what a glyph shows does not depend on what else the pages hold, and a frame that fills
// every page (the cache starts again in the middle of it) still shows the glyphs it drew
// before.

#include "platform/window/SdlCanvas.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

#include "platform/window/Window.h"

namespace {

using engine::render::Color;
using engine::render::ScreenRect;

constexpr Color kInk{0.9f, 0.8f, 0.3f, 1.0f};
constexpr Color kHalfInk{0.2f, 0.9f, 0.9f, 0.5f};
/// Where the checked glyphs go, in logical pixels.
constexpr ScreenRect kChecked{60.0f, 60.0f, 400.0f, 120.0f};

class SdlCanvasTest : public ::testing::Test {
 protected:
  SdlCanvasTest() {
    platform::window::WindowOptions options;
    options.m_isHeadless = true;
    options.m_fScale = 0.5f;
    m_oWindow.emplace(options);
  }

  platform::window::SdlCanvas& Begin() {
    platform::window::SdlCanvas& canvas = m_oWindow->BeginFrame();
    canvas.Clear(Color{0.1f, 0.1f, 0.1f, 1.0f});
    return canvas;
  }
  /// Latin, Hangul and kanji, opaque and half-transparent, at two sizes.
  static void DrawChecked(platform::window::SdlCanvas& canvas) {
    const char32_t text[] = {U'A', U'g', U'7', U'\uAC00', U'\u65E5'};
    float x = kChecked.x;
    for (const char32_t cp : text) {
      canvas.Glyph(cp, ScreenRect{x, kChecked.y, 60.0f, 60.0f}, 48.0f, kInk);
      canvas.Glyph(cp, ScreenRect{x, kChecked.y + 60.0f, 40.0f, 40.0f}, 30.0f, kHalfInk);
      x += 70.0f;
    }
  }
  /// Many large distinct glyphs at one place far from the checked ones: more than the
  /// pages hold.
  static void FillThePages(platform::window::SdlCanvas& canvas, char32_t first) {
    for (char32_t cp = first; cp < first + 160; ++cp) {
      canvas.Glyph(cp, ScreenRect{100.0f, 1200.0f, 600.0f, 600.0f}, 420.0f, kInk);
    }
  }
  /// The pixels of the checked area.
  std::vector<Uint32> Checked() {
    SDL_Surface* surface = m_oWindow->GetSurface();
    std::vector<Uint32> pixels;
    const int x0 = static_cast<int>(kChecked.x * 0.5f);
    const int y0 = static_cast<int>(kChecked.y * 0.5f);
    for (int y = y0; y < y0 + static_cast<int>(kChecked.h * 0.5f); ++y) {
      const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
      for (int x = x0; x < x0 + static_cast<int>(kChecked.w * 0.5f); ++x) {
        Uint32 value = 0;
        std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
        pixels.push_back(value);
      }
    }
    return pixels;
  }
  /// Pixels of the area that differ from the clear colour.
  static int Inked(const std::vector<Uint32>& pixels) {
    int count = 0;
    for (const Uint32 p : pixels) count += p != pixels.front() ? 1 : 0;
    return count;
  }

  std::optional<platform::window::Window> m_oWindow;
};

TEST_F(SdlCanvasTest, AGlyphLooksTheSameWhateverThePagesHeldBefore) {
  DrawChecked(Begin());
  const std::vector<Uint32> first = Checked();
  EXPECT_GT(Inked(first), 200) << "the glyphs show";
  const long long rendered = m_oWindow->BeginFrame().GetGlyphTexturesMade();

  // The same glyphs again come from the pages: nothing is rendered anew.
  DrawChecked(Begin());
  EXPECT_EQ(Checked(), first);
  EXPECT_EQ(m_oWindow->BeginFrame().GetGlyphTexturesMade(), rendered);

  // Frames that fill the pages over and over, then the checked glyphs alone.
  for (int round = 0; round < 3; ++round) {
    FillThePages(Begin(), static_cast<char32_t>(0x4E00 + round * 160));
    (void)Checked();
  }
  DrawChecked(Begin());
  EXPECT_EQ(Checked(), first);
}

TEST_F(SdlCanvasTest, AFrameThatFillsEveryPageStillShowsTheGlyphsItDrewBefore) {
  DrawChecked(Begin());
  const std::vector<Uint32> alone = Checked();

  // Drawn first, then the pages run over within the same frame (the cache starts again
  // and writes over the pages the earlier glyphs came from).
  platform::window::SdlCanvas& canvas = Begin();
  DrawChecked(canvas);
  FillThePages(canvas, 0x5000);
  EXPECT_EQ(Checked(), alone);
}

}  // namespace
