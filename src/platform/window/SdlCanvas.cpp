#include "platform/window/SdlCanvas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/window/SurfaceFill.h"

namespace platform::window {

using engine::render::Color;
using engine::render::Point;
using engine::render::ScreenRect;

namespace {

Uint8 Channel(float value) {
  const float v = std::clamp(value, 0.0f, 1.0f);
  return static_cast<Uint8>(std::lround(v * 255.0f));
}

}  // namespace

// ---- Viewport -------------------------------------------------------------------------------------

Viewport Viewport::Fit(int width, int height) {
  Viewport v;
  const float w = static_cast<float>(std::max(width, 1));
  const float h = static_cast<float>(std::max(height, 1));
  v.scale = std::min(w / engine::render::kScreenWidth, h / engine::render::kScreenHeight);
  v.x = std::floor((w - v.Width()) / 2.0f);
  v.y = std::floor((h - v.Height()) / 2.0f);
  return v;
}

// ---- GlyphCache -----------------------------------------------------------------------------------

GlyphCache::GlyphCache(SDL_Renderer& renderer, const std::filesystem::path& fontPath) : m_kRenderer(renderer) {
  m_iFontSize = 24;
  m_pFont.reset(TTF_OpenFontIndex(fontPath.c_str(), m_iFontSize, 0));
  if (!m_pFont) {
    throw FrontEndError(SdlError("cannot open the font " + fontPath.string()));
  }
  TTF_SetFontHinting(m_pFont.get(), TTF_HINTING_LIGHT);
}

GlyphCache::~GlyphCache() = default;

bool GlyphCache::AddPage() {
  TexturePtr texture(SDL_CreateTexture(&m_kRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPageSize,
                                       kPageSize));
  if (!texture) {
    return false;
  }
  // A page starts clear: the padding around the glyphs is transparent.
  const std::vector<Uint32> clear(static_cast<std::size_t>(kPageSize) * kPageSize, 0u);
  SDL_UpdateTexture(texture.get(), nullptr, clear.data(), kPageSize * static_cast<int>(sizeof(Uint32)));
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  m_lPages.push_back(Page{std::move(texture), 0, 0, 0});
  return true;
}

bool GlyphCache::Place(int width, int height, Glyph& glyph) {
  const int w = width + kPadding;
  const int h = height + kPadding;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!m_lPages.empty()) {
      Page& page = m_lPages.back();
      if (page.shelfX + w > kPageSize) {
        // A new shelf under the current one.
        page.shelfY += page.shelfHeight;
        page.shelfX = 0;
        page.shelfHeight = 0;
      }
      if (page.shelfY + h <= kPageSize) {
        glyph.texture = page.texture.get();
        glyph.x = page.shelfX;
        glyph.y = page.shelfY;
        page.shelfX += w;
        page.shelfHeight = std::max(page.shelfHeight, h);
        return true;
      }
    }
    if (m_lPages.size() >= kMaxPages) {
      // Every page is full: start again on the first one. What was drawn from the pages is
      // with the renderer already (it finishes queued drawing before a page changes).
      m_dGlyphs.clear();
      m_lLarge.clear();
      m_lPages.resize(1);
      m_lPages.front().shelfX = 0;
      m_lPages.front().shelfY = 0;
      m_lPages.front().shelfHeight = 0;
    } else if (!AddPage()) {
      return false;
    }
  }
  return false;
}

const GlyphCache::Glyph& GlyphCache::Get(char32_t codePoint, int pixelSize) {
  const std::uint64_t key = (static_cast<std::uint64_t>(codePoint) << 16) | static_cast<std::uint64_t>(pixelSize);
  if (const auto it = m_dGlyphs.find(key); it != m_dGlyphs.end()) {
    return it->second;
  }
  Glyph glyph;
  if (pixelSize != m_iFontSize) {
    TTF_SetFontSize(m_pFont.get(), pixelSize);
    m_iFontSize = pixelSize;
  }
  const auto cp = static_cast<Uint32>(codePoint);
  if (TTF_GlyphIsProvided32(m_pFont.get(), cp) != 0) {
    SurfacePtr rendered(TTF_RenderGlyph32_Blended(m_pFont.get(), cp, SDL_Color{255, 255, 255, 255}));
    SurfacePtr surface(rendered ? SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0) : nullptr);
    if (surface && surface->w > 0 && surface->h > 0) {
      ++m_iTexturesMade;
      glyph.width = surface->w;
      glyph.height = surface->h;
      if (surface->w + kPadding <= kPageSize && surface->h + kPadding <= kPageSize) {
        // Placing may start the cache again, so the glyph goes into the map afterwards.
        if (Place(surface->w, surface->h, glyph)) {
          const SDL_Rect where{glyph.x, glyph.y, glyph.width, glyph.height};
          SDL_UpdateTexture(glyph.texture, &where, surface->pixels, surface->pitch);
        }
      } else {
        TexturePtr texture(SDL_CreateTextureFromSurface(&m_kRenderer, surface.get()));
        if (texture) {
          SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
          glyph.texture = texture.get();
          m_lLarge.push_back(std::move(texture));
        }
      }
    }
  }
  return m_dGlyphs.emplace(key, glyph).first->second;
}

// ---- SdlCanvas ------------------------------------------------------------------------------------

SdlCanvas::SdlCanvas(SDL_Renderer& renderer, const std::filesystem::path& fontPath)
    : m_kRenderer(renderer), m_kGlyphs(renderer, fontPath) {
  SetBlend(SDL_BLENDMODE_BLEND);
}

void SdlCanvas::SetOutput(int width, int height) {
  m_iOutputWidth = width;
  m_iOutputHeight = height;
  m_kViewport = Viewport::Fit(width, height);
}

void SdlCanvas::SetDirectSurface(SDL_Surface* surface) {
  m_pDirect = surface != nullptr && CanFillSurface(*surface) ? surface : nullptr;
}

void SdlCanvas::Fill(const SDL_FRect& rect, Color color) {
  if (m_pDirect != nullptr) {
    // Whatever the renderer still holds queued is drawn first.
    SDL_RenderFlush(&m_kRenderer);
    const Uint8 alpha = Channel(color.a);
    FillSurfaceRect(*m_pDirect, m_kClip, rect, Channel(color.r), Channel(color.g), Channel(color.b), alpha,
                    alpha != 255);
    return;
  }
  SetColor(color);
  SDL_RenderFillRectF(&m_kRenderer, &rect);
}

void SdlCanvas::SetBlend(SDL_BlendMode mode) {
  if (mode != m_eBlend) {
    SDL_SetRenderDrawBlendMode(&m_kRenderer, mode);
    m_eBlend = mode;
  }
}

void SdlCanvas::SetColor(Color color) {
  const Uint8 alpha = Channel(color.a);
  // Blending an opaque colour gives the colour itself, at the price of a read and a
  // multiply per pixel in the software renderer.
  SetBlend(alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(&m_kRenderer, Channel(color.r), Channel(color.g), Channel(color.b), alpha);
}

void SdlCanvas::Clear(Color color) {
  // The game screen gets the colour, the bars around it (if the output is not 9:16) black.
  SDL_RenderSetClipRect(&m_kRenderer, nullptr);
  m_kClip = SDL_Rect{0, 0, m_iOutputWidth, m_iOutputHeight};
  const Color opaque{color.r, color.g, color.b, 1.0f};
  const SDL_Rect screen{static_cast<int>(m_kViewport.x), static_cast<int>(m_kViewport.y),
                        static_cast<int>(std::lround(m_kViewport.Width())),
                        static_cast<int>(std::lround(m_kViewport.Height()))};
  const bool isBarred = screen.x > 0 || screen.y > 0 || screen.w < m_iOutputWidth || screen.h < m_iOutputHeight;
  if (m_pDirect != nullptr) {
    const auto whole = [](const SDL_Rect& r) {
      return SDL_FRect{static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w),
                       static_cast<float>(r.h)};
    };
    if (isBarred) Fill(whole(m_kClip), Color{0.0f, 0.0f, 0.0f, 1.0f});
    Fill(whole(isBarred ? screen : m_kClip), opaque);
  } else if (isBarred) {
    SDL_SetRenderDrawColor(&m_kRenderer, 0, 0, 0, 255);
    SDL_RenderClear(&m_kRenderer);
    SetColor(opaque);
    SDL_RenderFillRect(&m_kRenderer, &screen);
  } else {
    SetColor(opaque);
    SDL_RenderClear(&m_kRenderer);  // one plain fill of the whole output
  }
  SetClip(nullptr);
}

void SdlCanvas::SetClip(const ScreenRect* rect) {
  const ScreenRect logical = rect != nullptr ? *rect : ScreenRect{0.0f, 0.0f, engine::render::kScreenWidth,
                                                                   engine::render::kScreenHeight};
  const int left = static_cast<int>(std::floor(X(logical.x)));
  const int top = static_cast<int>(std::floor(Y(logical.y)));
  const int right = static_cast<int>(std::ceil(X(logical.Right())));
  const int bottom = static_cast<int>(std::ceil(Y(logical.Bottom())));
  // An empty SDL clip rectangle means "no clip"; keep one pixel off screen instead.
  m_kClip = right > left && bottom > top ? SDL_Rect{left, top, right - left, bottom - top} : SDL_Rect{-2, -2, 1, 1};
  SDL_RenderSetClipRect(&m_kRenderer, &m_kClip);
}

void SdlCanvas::FillRect(const ScreenRect& rect, Color color) {
  if (rect.IsEmpty() || !(color.a > 0.0f)) {
    return;
  }
  Fill(SDL_FRect{X(rect.x), Y(rect.y), rect.w * m_kViewport.scale, rect.h * m_kViewport.scale}, color);
}

void SdlCanvas::OutlineRect(const ScreenRect& rect, Color color) {
  if (rect.IsEmpty() || !(color.a > 0.0f)) {
    return;
  }
  SetColor(color);
  const SDL_FRect r{X(rect.x), Y(rect.y), std::max(1.0f, rect.w * m_kViewport.scale),
                    std::max(1.0f, rect.h * m_kViewport.scale)};
  SDL_RenderDrawRectF(&m_kRenderer, &r);
}

void SdlCanvas::Line(Point a, Point b, Color color) {
  if (!(color.a > 0.0f)) {
    return;
  }
  SetColor(color);
  SDL_RenderDrawLineF(&m_kRenderer, X(a.x), Y(a.y), X(b.x), Y(b.y));
}

void SdlCanvas::FillTriangles(const Point* points, std::size_t count, Color color) {
  count -= count % 3;
  if (count == 0 || !(color.a > 0.0f)) {
    return;
  }
  const SDL_Color c{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
  // Untextured geometry is drawn with the draw blend mode.
  SetBlend(c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  m_lVertices.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    m_lVertices[i] = SDL_Vertex{SDL_FPoint{X(points[i].x), Y(points[i].y)}, c, SDL_FPoint{0.0f, 0.0f}};
  }
  SDL_RenderGeometry(&m_kRenderer, nullptr, m_lVertices.data(), static_cast<int>(count), nullptr, 0);
}

void SdlCanvas::Glyph(char32_t codePoint, const ScreenRect& cell, float fontSize, Color color) {
  if (!(color.a > 0.0f)) {
    return;
  }
  const int pixelSize = static_cast<int>(std::lround(fontSize * m_kViewport.scale));
  const float cellX = X(cell.x);
  const float cellY = Y(cell.y);
  const float cellW = cell.w * m_kViewport.scale;
  const float cellH = cell.h * m_kViewport.scale;
  if (pixelSize < 4) {
    // Too small for the font: a dot of ink keeps the text's shape.
    FillRect(ScreenRect{cell.x + cell.w * 0.2f, cell.y + cell.h * 0.4f, cell.w * 0.6f, cell.h * 0.3f}, color);
    return;
  }
  // Glyphs are copied unscaled: a scaled copy samples the nearest pixels and drops the
  // one-pixel stems of small text ("1" would read "'", "0" would read "C"). A glyph the
  // font draws wider than its cell is taken from a smaller size of the font instead.
  int size = pixelSize;
  const GlyphCache::Glyph* glyph = &m_kGlyphs.Get(codePoint, size);
  while (glyph->texture && static_cast<float>(glyph->width) > cellW + 1.0f && size > 4) {
    glyph = &m_kGlyphs.Get(codePoint, --size);
  }
  if (!glyph->texture) {
    // A glyph the font lacks: an empty box, as fonts draw it.
    OutlineRect(ScreenRect{cell.x + cell.w * 0.15f, cell.y + cell.h * 0.2f, cell.w * 0.7f, cell.h * 0.6f}, color);
    return;
  }
  SDL_SetTextureColorMod(glyph->texture, Channel(color.r), Channel(color.g), Channel(color.b));
  SDL_SetTextureAlphaMod(glyph->texture, Channel(color.a));
  // Centred on the cell; the font's line box may be a little taller than the metrics' line,
  // but its ink is not.
  const float w = static_cast<float>(glyph->width);
  const float h = static_cast<float>(glyph->height);
  const SDL_FRect dst{std::round(cellX + (cellW - w) / 2.0f), std::round(cellY + (cellH - h) / 2.0f), w, h};
  const SDL_Rect source{glyph->x, glyph->y, glyph->width, glyph->height};
  SDL_RenderCopyF(&m_kRenderer, glyph->texture, &source, &dst);
}

}  // namespace platform::window
