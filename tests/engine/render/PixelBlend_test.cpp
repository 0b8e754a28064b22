/*
 * Checks the blender's row functions against SDL itself instead of against worked-out colours.
 * Random source and frame pixels are made first; the blender changes a copy of the frame in place,
 * SDL does the same job on a surface of its own, and the two rows are compared pixel by pixel. The
 * random generators have fixed seeds, so a failure comes back with the same pixels on the next
 * run.
 */
#include "engine/render/PixelBlend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace qv::test {
namespace {

// Rows of random pixels, with runs of clear, solid and nearly clear or solid ones (the
// cases the blender takes short cuts for), of lengths that leave every remainder of four.
struct Rows {
    std::vector<uint32_t> picture, frame;
};

Rows randomRows(std::mt19937& rng, int n) {
    Rows r;
    for (int i = 0; i < n; ++i) {
        uint32_t s = rng();
        // The kind of pixel changes every five and repeats after thirty. Runs of five drift
        // against groups of four: pixels 0 to 3 are all clear, while 4 to 7 are one clear and
        // three solid. Rows of up to five pixels are therefore wholly clear, and only rows of 26
        // or more reach every case.
        switch ((i / 5) % 6) {
            case 0:
                s &= 0x00ffffffu;
                break;  // clear
            case 1:
                s |= 0xff000000u;
                break;  // solid
            case 2:
                s = (s & 0x00ffffffu) | (1u << 24);
                break;  // nearly clear
            case 3:
                s = (s & 0x00ffffffu) | (254u << 24);
                break;
            default:
                break;
        }
        r.picture.push_back(s);
        r.frame.push_back(rng());
    }
    return r;
}

// What SDL's blit leaves in a one-row frame of `format`.
std::vector<uint32_t> sdlBlit(const Rows& rows, uint32_t format, Color4B tint) {
    const int n = int(rows.picture.size());
    // The surface borrows the vector's memory, so `rows` must outlive it; the cast is only to suit
    // SDL's signature, as the blit just reads from here.
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(rows.picture.data()), n, 1,
                                                           32, n * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, n, 1, 32, format);
    std::copy(rows.frame.begin(), rows.frame.end(), static_cast<uint32_t*>(to->pixels));
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_BLEND);
    SDL_SetSurfaceColorMod(from, tint.r, tint.g, tint.b);
    SDL_SetSurfaceAlphaMod(from, tint.a);
    SDL_BlitSurface(from, nullptr, to, nullptr);
    std::vector<uint32_t> out(static_cast<uint32_t*>(to->pixels), static_cast<uint32_t*>(to->pixels) + n);
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    return out;
}

// What SDL's software renderer's blended fill leaves.
std::vector<uint32_t> sdlFill(const std::vector<uint32_t>& frame, uint32_t format, Color4B c) {
    const int n = int(frame.size());
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, n, 1, 32, format);
    std::copy(frame.begin(), frame.end(), static_cast<uint32_t*>(to->pixels));
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(to);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    const SDL_Rect all{0, 0, n, 1};
    SDL_RenderFillRect(r, &all);
    // SDL may queue draw commands; presenting carries them out before the pixels are read.
    SDL_RenderPresent(r);
    std::vector<uint32_t> out(static_cast<uint32_t*>(to->pixels), static_cast<uint32_t*>(to->pixels) + n);
    // The renderer draws into `to`, so it goes first.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(to);
    return out;
}

// RGB888 has no alpha: its top byte is nobody's, and only the colours are compared.
void expectSameColours(const std::vector<uint32_t>& ours, const std::vector<uint32_t>& sdl, uint32_t format,
                       const char* what) {
    const uint32_t mask = format == SDL_PIXELFORMAT_RGB888 ? 0x00ffffffu : 0xffffffffu;
    int differ = 0;
    // Every mismatch is counted but only the first three are printed: five wrong pixels give three
    // detailed failures and a final count of 5.
    for (size_t i = 0; i < ours.size(); ++i)
        if ((ours[i] & mask) != (sdl[i] & mask) && ++differ <= 3)
            ADD_FAILURE() << what << " pixel " << i << ": ours " << std::hex << ours[i] << ", SDL's "
                          << sdl[i];
    EXPECT_EQ(differ, 0) << what;
}

const uint32_t kFormats[] = {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888};

TEST(PixelBlend, PictureOverFrameIsWhatSdlBlitsWithAnyTint) {
    const Color4B tints[] = {{255, 255, 255, 255}, {255, 255, 255, 128}, {255, 255, 255, 1},
                             {200, 100, 50, 255},  {200, 100, 50, 77},   {0, 0, 0, 254}};
    std::mt19937 rng(7);
    for (uint32_t format : kFormats) {
        ASSERT_TRUE(blend::frameFormatSupported(format));
        for (Color4B tint : tints) {
            for (int n : {1, 2, 3, 4, 5, 7, 64, 1001}) {
                const Rows rows = randomRows(rng, n);
                // The blender overwrites its frame, and SDL must start from the same untouched
                // pixels.
                std::vector<uint32_t> ours = rows.frame;
                blend::rowOver(ours.data(), rows.picture.data(), n, tint);
                expectSameColours(ours, sdlBlit(rows, format, tint), format, SDL_GetPixelFormatName(format));
            }
        }
    }
    EXPECT_FALSE(blend::frameFormatSupported(SDL_PIXELFORMAT_ABGR8888));
}

TEST(PixelBlend, BlendedFillIsWhatSdlFills) {
    std::mt19937 rng(11);
    for (uint32_t format : kFormats) {
        // Alpha 255 and 1 are forced in the first two rounds, since chance could miss them.
        // Lengths run from 37 to 76, giving each remainder of four ten times.
        for (int k = 0; k < 40; ++k) {
            const auto channel = [&] { return uint8_t(rng()); };
            const Color4B c{channel(), channel(), channel(),
                            k == 0   ? uint8_t(255)
                            : k == 1 ? uint8_t(1)
                                     : channel()};
            std::vector<uint32_t> frame(37 + k);
            for (uint32_t& p : frame) p = rng();
            std::vector<uint32_t> ours = frame;
            blend::rowFill(ours.data(), int(ours.size()), c);
            expectSameColours(ours, sdlFill(frame, format, c), format, "fill");
        }
    }
}

}  // namespace
}  // namespace qv::test
