// Blending rows of pictures onto a software frame, as SDL's own blitters blend them, only
// several times faster (four pixels at once where the processor has SSE2, and runs of
// clear or solid pixels skipped or copied whole).
//
// Pictures are RGBA32 (bytes R, G, B, A); the frame is 32-bit with red in bits 16..23,
// green in 8..15 and blue in 0..7 (SDL's ARGB8888, or RGB888 whose top byte nobody reads).
// Every function gives, bit for bit, what SDL 2's software blit of such a picture (blend
// mode BLEND, with or without a colour/alpha modulation) or its blended rectangle fill
// writes there; tests compare them with SDL over random pixels. So a frame drawn through
// them is the frame SDL would have drawn, and the pixel tests and shots keep their values.
//
//   if (blend::frameFormatSupported(surface->format->format))
//       blend::rowOver(frameRow + x, pictureRow + u, n, tint);
#pragma once

#include <cstdint>

#include "engine/base/Types.h"

namespace qv::blend {

// Whether the frame's SDL pixel format is one these functions write.
bool frameFormatSupported(uint32_t sdlPixelFormat);

// `n` picture pixels over `n` frame pixels: normal alpha blending, the picture's colours
// and alpha first multiplied by `tint` (white and opaque: no change).
void rowOver(uint32_t* frame, const uint32_t* picture, int n, Color4B tint);

// `n` frame pixels under a rectangle of one colour with its alpha, as SDL_RenderFillRect
// blends one.
void rowFill(uint32_t* frame, int n, Color4B color);

}  // namespace qv::blend
