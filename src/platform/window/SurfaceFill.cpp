#include "platform/window/SurfaceFill.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::window {

namespace {

/// SDL's blend arithmetic: a product of two 0..255 values, scaled back to 0..255 and
/// truncated (x * y / 255, written without the division so that the loops vectorise).
constexpr unsigned Mul(unsigned x, unsigned y) {
  const unsigned t = x * y;
  return (t + 1u + (t >> 8)) >> 8;
}

static_assert(Mul(255, 255) == 255 && Mul(254, 255) == 254 && Mul(128, 2) == 1 && Mul(1, 254) == 0);

Uint32* Row(SDL_Surface& surface, int y) {
  return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch);
}

}  // namespace

bool CanFillSurface(const SDL_Surface& surface) {
  const SDL_PixelFormat* f = surface.format;
  return f != nullptr && f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0 &&
         (f->Amask == 0 || f->Aloss == 0) && f->Rshift % 8 == 0 && f->Gshift % 8 == 0 && f->Bshift % 8 == 0 &&
         f->Ashift % 8 == 0 && surface.pixels != nullptr && !SDL_MUSTLOCK(&surface);
}

void FillSurfaceRect(SDL_Surface& surface, const SDL_Rect& clip, const SDL_FRect& rect, Uint8 r, Uint8 g, Uint8 b,
                     Uint8 a, bool isBlend) {
  // The rectangle as the software renderer takes it, then clipped by the draw clip and by
  // the surface.
  const SDL_Rect wanted{static_cast<int>(rect.x), static_cast<int>(rect.y), std::max(static_cast<int>(rect.w), 1),
                        std::max(static_cast<int>(rect.h), 1)};
  SDL_Rect bounds{0, 0, surface.w, surface.h};
  SDL_Rect area{};
  if (SDL_IntersectRect(&clip, &bounds, &bounds) == SDL_FALSE || SDL_IntersectRect(&wanted, &bounds, &area) == SDL_FALSE) {
    return;
  }
  const SDL_PixelFormat& f = *surface.format;
  if (!isBlend) {
    const Uint32 pixel = SDL_MapRGBA(&f, r, g, b, a);
    for (int y = area.y; y < area.y + area.h; ++y) {
      std::fill_n(Row(surface, y) + area.x, area.w, pixel);
    }
    return;
  }
  // Blended: the colour premultiplied by its alpha, over the pixel times the rest. Every
  // byte of a pixel is a channel, so the products are taken two bytes at a time (16-bit
  // lanes that cannot carry into each other) and no sum passes 255; a byte that is no
  // channel ends as 0, as SDL writes it.
  const unsigned inva = 255u - a;
  const Uint32 add = (Mul(r, a) << f.Rshift) | (Mul(g, a) << f.Gshift) | (Mul(b, a) << f.Bshift) |
                     (f.Amask != 0 ? static_cast<Uint32>(a) << f.Ashift : 0u);
  const Uint32 keep = f.Rmask | f.Gmask | f.Bmask | f.Amask;
  const auto lanes = [inva](Uint32 pair) {
    const Uint32 t = pair * inva;
    return ((t + 0x00010001u + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
  };
#if defined(__SSE2__)
  // Four pixels at a time with SSE2 (the x86-64 baseline): every byte widened to a 16-bit
  // lane, the same product and sums as `lanes`, then narrowed back; the rest one by one.
  const __m128i zero = _mm_setzero_si128();
  const __m128i inv = _mm_set1_epi16(static_cast<short>(inva));
  const __m128i one = _mm_set1_epi16(1);
  const __m128i add4 = _mm_set1_epi32(static_cast<int>(add));
  const __m128i keep4 = _mm_set1_epi32(static_cast<int>(keep));
  const auto scale = [&](__m128i channels) {
    const __m128i t = _mm_mullo_epi16(channels, inv);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, one), _mm_srli_epi16(t, 8)), 8);
  };
#endif
  for (int y = area.y; y < area.y + area.h; ++y) {
    Uint32* p = Row(surface, y) + area.x;
    int x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= area.w; x += 4) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x));
      const __m128i kept = _mm_packus_epi16(scale(_mm_unpacklo_epi8(v, zero)), scale(_mm_unpackhi_epi8(v, zero)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + x), _mm_and_si128(_mm_add_epi8(kept, add4), keep4));
    }
#endif
    for (; x < area.w; ++x) {
      const Uint32 v = p[x];
      p[x] = ((lanes(v & 0x00FF00FFu) | (lanes((v >> 8) & 0x00FF00FFu) << 8)) + add) & keep;
    }
  }
}

}  // namespace platform::window
