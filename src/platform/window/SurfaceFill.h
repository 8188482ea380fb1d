#pragma once
// Rectangle fills written straight into a 32-bit surface, pixel for pixel what SDL's
// software renderer draws for SDL_RenderFillRectF (the same rounding of the rectangle,
// the same clipping, the same blend arithmetic), at a fraction of its cost: SDL fills
// rows with non-temporal stores, which on the short rows of small rectangles cost several
// nanoseconds a pixel and leave the pixels out of the cache for the blends that follow.

#include <SDL_rect.h>
#include <SDL_surface.h>

namespace platform::window {

/// Whether FillSurfaceRect can fill `surface`: 32 bits a pixel, each colour channel a whole
/// byte.
bool CanFillSurface(const SDL_Surface& surface);

/// Fills `rect` (pixels; truncated to whole pixels and at least one pixel a side, as SDL
/// does) within `clip` and the surface with r, g, b at alpha `a`: copied when `isBlend` is
/// false, blended over what is there otherwise. The surface must pass CanFillSurface.
void FillSurfaceRect(SDL_Surface& surface, const SDL_Rect& clip, const SDL_FRect& rect, Uint8 r, Uint8 g, Uint8 b,
                     Uint8 a, bool isBlend);

}  // namespace platform::window
