// Fills written straight into a surface against what SDL's software renderer draws for the
// same call, on a background of many colours: every pixel the same, for both 32-bit
// formats a window or a screenshot surface has, opaque and blended, rectangles with
// fractions, off the edges, thinner than a pixel, and clipped.

#include "platform/window/SurfaceFill.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/window/Sdl.h"

namespace {

using platform::window::SurfacePtr;

// Two surfaces start from identical pixels; SDL fills one through a software renderer and
// FillSurfaceRect writes the other directly, so any difference between them comes from the fill.
// Each FillCase supplies the same arguments to both paths, Background provides the repeatable
// start and Pixels flattens the results for comparison. A separate test pins down which formats
// CanFillSurface accepts, the check made before each direct fill.
struct FillCase {
  SDL_FRect rect;
  SDL_Rect clip;
  SDL_Color color;
  bool isBlend;
};

/// A surface of `format` with a different colour (and alpha) at every pixel.
SurfacePtr Background(Uint32 format) {
  SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 61, 47, 32, format));
  // The fixed seed makes two calls with one format give equal surfaces, which the comparison
  // depends on. The unsigned arithmetic wraps modulo 2^32.
  Uint32 seed = 12345u;
  for (int y = 0; y < surface->h; ++y) {
    // Rows are reached through the pitch, in bytes, because SDL may pad a row beyond its width.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      seed = seed * 1664525u + 1013904223u;
      row[x] = seed;
    }
  }
  return surface;
}

// Copies w * 4 bytes per row, so padding never enters the comparison; a 61 by 47 surface gives
// 2867 values. It needs four bytes per pixel.
std::vector<Uint32> Pixels(const SDL_Surface& surface) {
  std::vector<Uint32> out(static_cast<std::size_t>(surface.w) * static_cast<std::size_t>(surface.h));
  for (int y = 0; y < surface.h; ++y) {
    std::memcpy(out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(surface.w),
                static_cast<const Uint8*>(surface.pixels) + y * surface.pitch, static_cast<std::size_t>(surface.w) * 4);
  }
  return out;
}

TEST(SurfaceFillTest, EveryPixelIsWhatTheSoftwareRendererDraws) {
  platform::window::SdlLibrary library(false);
  const SDL_Rect all{0, 0, 61, 47};
  // The first and fifth cases share rectangle and RGB and differ in alpha and blending, which
  // separates a blending error from a geometry error. In the last two the clip does not meet the
  // rectangle (x 5 to 25 against a clip from x 55), so the background must survive.
  const std::vector<FillCase> cases = {
      {{3.0f, 4.0f, 20.0f, 10.0f}, all, {200, 40, 90, 255}, false},
      {{2.6f, 5.4f, 17.7f, 9.9f}, all, {10, 250, 128, 255}, false},
      {{-5.5f, -3.2f, 30.0f, 20.0f}, all, {77, 77, 200, 255}, false},
      {{40.0f, 30.0f, 0.3f, 0.2f}, all, {255, 255, 255, 255}, false},
      {{3.0f, 4.0f, 20.0f, 10.0f}, all, {200, 40, 90, 209}, true},
      {{1.9f, 0.5f, 58.3f, 3.0f}, all, {0, 0, 5, 209}, true},
      {{10.2f, 7.8f, 33.3f, 21.6f}, all, {255, 255, 255, 1}, true},
      {{10.2f, 7.8f, 33.3f, 21.6f}, all, {33, 66, 99, 128}, true},
      {{10.2f, 7.8f, 33.3f, 21.6f}, all, {250, 128, 3, 254}, true},
      {{50.0f, 40.0f, 30.0f, 30.0f}, all, {90, 180, 45, 72}, true},
      {{0.0f, 0.0f, 61.0f, 47.0f}, SDL_Rect{12, 9, 20, 15}, {120, 30, 200, 180}, true},
      {{0.0f, 0.0f, 61.0f, 47.0f}, SDL_Rect{12, 9, 20, 15}, {120, 30, 200, 255}, false},
      {{5.0f, 5.0f, 20.0f, 20.0f}, SDL_Rect{-2, -2, 1, 1}, {120, 30, 200, 180}, true},
      {{5.0f, 5.0f, 20.0f, 20.0f}, SDL_Rect{55, 40, 30, 30}, {1, 2, 3, 255}, false},
  };
  for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
      const FillCase& c = cases[i];
      SurfacePtr bySdl = Background(format);
      SurfacePtr direct = Background(format);
      ASSERT_TRUE(platform::window::CanFillSurface(*direct));
      // The renderer draws into bySdl's pixels without owning them; declared later, it is
      // destroyed before the surface.
      platform::window::RendererPtr renderer(SDL_CreateSoftwareRenderer(bySdl.get()));
      ASSERT_TRUE(renderer);
      SDL_RenderSetClipRect(renderer.get(), &c.clip);
      SDL_SetRenderDrawBlendMode(renderer.get(), c.isBlend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer.get(), c.color.r, c.color.g, c.color.b, c.color.a);
      SDL_RenderFillRectF(renderer.get(), &c.rect);
      // SDL may queue draw commands, so without the flush bySdl could still hold the bare
      // background when read.
      SDL_RenderFlush(renderer.get());
      platform::window::FillSurfaceRect(*direct, c.clip, c.rect, c.color.r, c.color.g, c.color.b, c.color.a, c.isBlend);
      // Whole 32-bit values are compared, so the byte RGB888 leaves unused must match as well.
      EXPECT_EQ(Pixels(*direct), Pixels(*bySdl)) << "case " << i << " format " << SDL_GetPixelFormatName(format);
    }
  }
}

TEST(SurfaceFillTest, OnlyThirtyTwoBitSurfacesWithWholeBytesAreFilled) {
  platform::window::SdlLibrary library(false);
  for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ABGR8888}) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, format));
    EXPECT_TRUE(platform::window::CanFillSurface(*surface)) << SDL_GetPixelFormatName(format);
  }
  // Each format fails differently: RGB565 has two bytes per pixel, ARGB2101010 has 32 bits but
  // ten-bit channels, and RGB24 has whole bytes but only three.
  for (const Uint32 format : {SDL_PIXELFORMAT_RGB565, SDL_PIXELFORMAT_ARGB2101010, SDL_PIXELFORMAT_RGB24}) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, format));
    ASSERT_TRUE(surface) << SDL_GetPixelFormatName(format);
    EXPECT_FALSE(platform::window::CanFillSurface(*surface)) << SDL_GetPixelFormatName(format);
  }
}

}  // namespace
