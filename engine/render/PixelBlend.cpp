#include "engine/render/PixelBlend.h"

#include <SDL_pixels.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv::blend {

namespace {

// x / 255 for 0 <= x <= 65280, as the integer division SDL uses.
inline uint32_t div255(uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// A picture pixel (R in bits 0..7) with red and blue swapped into the frame's order.
inline uint32_t toFrameOrder(uint32_t s) {
    const uint32_t rb = s & 0x00ff00ffu;
    return (s & 0xff00ff00u) | (rb << 16) | (rb >> 16);
}

// SDL's plain blend of a picture pixel: clear leaves the frame, solid replaces it, else
// each colour moves by (s - d) * a / 256 and alpha by a + d * (255 - a) / 256.
inline uint32_t overPlain(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    const uint32_t f = toFrameOrder(s);
    if (a == 255) return f;
    const uint32_t inv = 256 - a;
    const uint32_t b = ((d & 0xff) * inv + (f & 0xff) * a) >> 8;
    const uint32_t g = (((d >> 8) & 0xff) * inv + ((f >> 8) & 0xff) * a) >> 8;
    const uint32_t r = (((d >> 16) & 0xff) * inv + ((f >> 16) & 0xff) * a) >> 8;
    const uint32_t al = a + (((d >> 24) * (255 - a)) >> 8);
    return al << 24 | r << 16 | g << 8 | b;
}

// SDL's modulated blend: the picture's channels times the tint / 255, colours times the
// resulting alpha / 255, then added to the frame's times (255 - alpha) / 255.
inline uint32_t overTinted(uint32_t s, uint32_t d, Color4B t) {
    const uint32_t a = div255((s >> 24) * t.a);
    const uint32_t inv = 255 - a;
    const uint32_t r = div255(div255((s & 0xff) * t.r) * a) + div255(((d >> 16) & 0xff) * inv);
    const uint32_t g = div255(div255(((s >> 8) & 0xff) * t.g) * a) + div255(((d >> 8) & 0xff) * inv);
    const uint32_t b = div255(div255(((s >> 16) & 0xff) * t.b) * a) + div255((d & 0xff) * inv);
    const uint32_t al = a + div255((d >> 24) * inv);
    return al << 24 | r << 16 | g << 8 | b;
}

// SDL's blended fill: the colour premultiplied by its alpha, plus the frame's times
// (255 - alpha) / 255.
inline uint32_t fillOne(uint32_t d, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    const uint32_t inv = 255 - a;
    const uint32_t orr = r + div255(((d >> 16) & 0xff) * inv);
    const uint32_t og = g + div255(((d >> 8) & 0xff) * inv);
    const uint32_t ob = b + div255((d & 0xff) * inv);
    const uint32_t oa = a + div255((d >> 24) * inv);
    return oa << 24 | orr << 16 | og << 8 | ob;
}

#if defined(__SSE2__)

inline __m128i div255x8(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Four picture pixels into the frame's channel order.
inline __m128i toFrameOrder4(__m128i s) {
    const __m128i rb = _mm_and_si128(s, _mm_set1_epi32(0x00ff00ff));
    return _mm_or_si128(_mm_and_si128(s, _mm_set1_epi32(int(0xff00ff00u))),
                        _mm_or_si128(_mm_slli_epi32(rb, 16), _mm_srli_epi32(rb, 16)));
}

// Each pixel's alpha (16-bit lane 3 of its four) in all four of its lanes.
inline __m128i spreadAlpha(__m128i px16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Two pixels (16-bit lanes) of the plain blend, without its clear and solid cases.
inline __m128i overPlainHalf(__m128i f, __m128i d, __m128i alphaLanes) {
    const __m128i a = spreadAlpha(f);
    const __m128i colour = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(256), a)), _mm_mullo_epi16(f, a)), 8);
    const __m128i alpha =
        _mm_add_epi16(a, _mm_srli_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a)), 8));
    return _mm_or_si128(_mm_andnot_si128(alphaLanes, colour), _mm_and_si128(alphaLanes, alpha));
}

// Two pixels (16-bit lanes) of the modulated blend; `tint` in the frame's lane order.
inline __m128i overTintedHalf(__m128i f, __m128i d, __m128i tint, __m128i alphaLanes) {
    const __m128i m = div255x8(_mm_mullo_epi16(f, tint));
    const __m128i a = spreadAlpha(m);
    const __m128i premultiplied = _mm_or_si128(_mm_andnot_si128(alphaLanes, div255x8(_mm_mullo_epi16(m, a))),
                                               _mm_and_si128(alphaLanes, m));
    return _mm_add_epi16(premultiplied, div255x8(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a))));
}

#endif

}  // namespace

bool frameFormatSupported(uint32_t format) {
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

void rowOver(uint32_t* frame, const uint32_t* picture, int n, Color4B tint) {
    const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    if (plain) {
        for (; i + 4 <= n; i += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(picture + i));
            const __m128i a = _mm_srli_epi32(s, 24);
            const __m128i clear = _mm_cmpeq_epi32(a, zero);
            const int clearBits = _mm_movemask_epi8(clear);
            if (clearBits == 0xffff) continue;
            const __m128i f = toFrameOrder4(s);
            const __m128i solid = _mm_cmpeq_epi32(a, _mm_set1_epi32(255));
            __m128i* out = reinterpret_cast<__m128i*>(frame + i);
            if (_mm_movemask_epi8(solid) == 0xffff) {
                _mm_storeu_si128(out, f);
                continue;
            }
            const __m128i d = _mm_loadu_si128(out);
            __m128i r = _mm_packus_epi16(
                overPlainHalf(_mm_unpacklo_epi8(f, zero), _mm_unpacklo_epi8(d, zero), alphaLanes),
                overPlainHalf(_mm_unpackhi_epi8(f, zero), _mm_unpackhi_epi8(d, zero), alphaLanes));
            r = _mm_or_si128(_mm_and_si128(solid, f), _mm_andnot_si128(solid, r));
            r = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, r));
            _mm_storeu_si128(out, r);
        }
    } else {
        // Lanes B, G, R, A of two pixels, as the frame orders them.
        const __m128i t = _mm_set_epi16(tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b);
        for (; i + 4 <= n; i += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(picture + i));
            if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), zero)) == 0xffff) continue;
            const __m128i f = toFrameOrder4(s);
            __m128i* out = reinterpret_cast<__m128i*>(frame + i);
            const __m128i d = _mm_loadu_si128(out);
            _mm_storeu_si128(
                out,
                _mm_packus_epi16(
                    overTintedHalf(_mm_unpacklo_epi8(f, zero), _mm_unpacklo_epi8(d, zero), t, alphaLanes),
                    overTintedHalf(_mm_unpackhi_epi8(f, zero), _mm_unpackhi_epi8(d, zero), t, alphaLanes)));
        }
    }
#endif
    if (plain) {
        for (; i < n; ++i) frame[i] = overPlain(picture[i], frame[i]);
    } else {
        for (; i < n; ++i)
            if (picture[i] >> 24) frame[i] = overTinted(picture[i], frame[i], tint);
    }
}

void rowFill(uint32_t* frame, int n, Color4B color) {
    const uint32_t a = color.a;
    if (a == 0) return;
    const uint32_t r = div255(color.r * a), g = div255(color.g * a), b = div255(color.b * a);
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i premultiplied =
        _mm_set_epi16(short(a), short(r), short(g), short(b), short(a), short(r), short(g), short(b));
    const __m128i inv = _mm_set1_epi16(short(255 - a));
    for (; i + 4 <= n; i += 4) {
        __m128i* out = reinterpret_cast<__m128i*>(frame + i);
        const __m128i d = _mm_loadu_si128(out);
        const __m128i lo =
            _mm_add_epi16(premultiplied, div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inv)));
        const __m128i hi =
            _mm_add_epi16(premultiplied, div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inv)));
        _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) frame[i] = fillOne(frame[i], r, g, b, a);
}

}  // namespace qv::blend
