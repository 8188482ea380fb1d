#pragma once
// The render target over an SDL renderer (a window's, accelerated or software, or the
// software renderer of a surface): the logical 1080 x 1920 screen scaled into a viewport
// that keeps 9:16, with bars around it; glyphs from the UI font, cached in texture pages.
// Opaque colours are drawn as plain fills (no blending): the software renderer's blend
// loop is the cost of a frame without a graphics card. With a software renderer, fills
// are written into its surface directly (SurfaceFill.h), the same pixels at less cost.
//
// Sections: Viewport, GlyphCache, SdlCanvas.

#include <SDL_blendmode.h>
#include <SDL_rect.h>

#include <cstdint>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderTarget.h"
#include "platform/window/Sdl.h"

struct SDL_Vertex;
struct SDL_Surface;

namespace platform::window {

/// The part of an output of `width` x `height` pixels the game screen fills: the largest
/// 9:16 rectangle, centred.
struct Viewport {
  float x = 0.0f;
  float y = 0.0f;
  float scale = 1.0f;

  static Viewport Fit(int width, int height);
  float Width() const { return engine::render::kScreenWidth * scale; }
  float Height() const { return engine::render::kScreenHeight * scale; }
};

/// The font of the UI: wqy-microhei covers Latin, Hangul, kana and kanji.
inline const std::filesystem::path kDefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

/// White glyphs of one font for one renderer, by code point and pixel size, packed into a
/// few large textures (pages): glyphs drawn one after another from one page go to the
/// renderer as one batch, where a texture per glyph costs a draw call each.
class GlyphCache {
 public:
  struct Glyph {
    SDL_Texture* texture = nullptr;  ///< the page holding it; null: the font has no such glyph
    int x = 0;                       ///< where on the page
    int y = 0;
    int width = 0;
    int height = 0;
  };

  /// Opens the font; throws FrontEndError when it cannot be read.
  GlyphCache(SDL_Renderer& renderer, const std::filesystem::path& fontPath);
  ~GlyphCache();
  GlyphCache(const GlyphCache&) = delete;
  GlyphCache& operator=(const GlyphCache&) = delete;
  /// The glyph, rendered on first use; null texture for a glyph the font lacks.
  const Glyph& Get(char32_t codePoint, int pixelSize);
  /// Glyphs rendered so far (a steady frame renders none).
  long long GetTexturesMade() const { return m_iTexturesMade; }
  /// Pages made so far.
  std::size_t GetPageCount() const { return m_lPages.size(); }

 private:
  /// Pixels on a side of a page.
  static constexpr int kPageSize = 1024;
  /// Pages kept before the cache starts again (a long run through many texts).
  static constexpr std::size_t kMaxPages = 4;
  /// Free pixels around each glyph, so that no filtering reads a neighbour.
  static constexpr int kPadding = 1;
  struct Page {
    TexturePtr texture;
    int shelfX = 0;  ///< the next free column of the current shelf
    int shelfY = 0;  ///< the current shelf's top
    int shelfHeight = 0;
  };
  /// Room of `width` x `height` on a page (a new page, or the cache started again, when
  /// none is left); false when the renderer cannot make a page.
  bool Place(int width, int height, Glyph& glyph);
  bool AddPage();

  SDL_Renderer& m_kRenderer;
  FontPtr m_pFont;
  int m_iFontSize = 0;
  long long m_iTexturesMade = 0;
  std::vector<Page> m_lPages;
  /// Glyphs too large for a page, each in a texture of its own.
  std::vector<TexturePtr> m_lLarge;
  std::unordered_map<std::uint64_t, Glyph> m_dGlyphs;
};

/// The render target. Call SetOutput with the renderer's output size before each frame.
class SdlCanvas final : public engine::render::RenderTarget {
 public:
  SdlCanvas(SDL_Renderer& renderer, const std::filesystem::path& fontPath);

  /// The output size in pixels; fixes the viewport.
  void SetOutput(int width, int height);
  /// The surface a software renderer draws on, for fills written into it directly; null
  /// (an accelerated renderer): everything goes through the renderer.
  void SetDirectSurface(SDL_Surface* surface);
  const Viewport& GetViewport() const { return m_kViewport; }
  /// Glyphs rendered so far.
  long long GetGlyphTexturesMade() const { return m_kGlyphs.GetTexturesMade(); }

  void Clear(engine::render::Color color) override;
  void SetClip(const engine::render::ScreenRect* rect) override;
  void FillRect(const engine::render::ScreenRect& rect, engine::render::Color color) override;
  void OutlineRect(const engine::render::ScreenRect& rect, engine::render::Color color) override;
  void Line(engine::render::Point a, engine::render::Point b, engine::render::Color color) override;
  void FillTriangles(const engine::render::Point* points, std::size_t count, engine::render::Color color) override;
  void Glyph(char32_t codePoint, const engine::render::ScreenRect& cell, float fontSize,
             engine::render::Color color) override;

 private:
  /// Sets the draw colour, and plain drawing for an opaque one, blending otherwise.
  void SetColor(engine::render::Color color);
  void SetBlend(SDL_BlendMode mode);
  float X(float x) const { return m_kViewport.x + x * m_kViewport.scale; }
  float Y(float y) const { return m_kViewport.y + y * m_kViewport.scale; }

  /// A fill of `rect` (output pixels) with an opaque or a blended colour, into the direct
  /// surface when there is one, through the renderer otherwise.
  void Fill(const SDL_FRect& rect, engine::render::Color color);

  SDL_Renderer& m_kRenderer;
  GlyphCache m_kGlyphs;
  Viewport m_kViewport;
  SDL_Surface* m_pDirect = nullptr;
  SDL_Rect m_kClip{0, 0, 0, 0};  ///< the renderer's clip rectangle, output pixels
  int m_iOutputWidth = 0;
  int m_iOutputHeight = 0;
  SDL_BlendMode m_eBlend = SDL_BLENDMODE_INVALID;
  std::vector<SDL_Vertex> m_lVertices;
};

}  // namespace platform::window
