/*
 * Turns PNG and JPEG input into tightly packed RGBA images, saves such pixels as PNG, and reads a
 * PNG's size without decoding it. Both decode functions start the codecs, wrap their input in an
 * SDL stream and pass it to decodeKnownFormat, which picks the decoder and hands the surface to
 * fromSurface. Decoding failures travel back as a Result whose message starts with the caller's
 * description of the input.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <mutex>

#include "engine/base/Log.h"

namespace qv {

namespace {

void initCodecsOnce() {
    // Threads that arrive during the first call wait here until the codecs are ready.
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// Takes ownership of `loaded` and frees it. Null is accepted and becomes a failure with the
// decoder's error, so a load call can be passed in directly.
Result<Image> fromSurface(SDL_Surface* loaded, const std::string& what) {
    if (!loaded) return Result<Image>::failure(what + ": " + IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return Result<Image>::failure(what + ": cannot convert to RGBA: " + SDL_GetError());
    Image img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.rgba.resize(size_t(img.width) * size_t(img.height) * 4);
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // Copied row by row because the surface's pitch may exceed width * 4: at width 3 a row holds
    // 12 bytes, and with a pitch of 16 one big copy would shift every later row.
    for (int y = 0; y < img.height; ++y)
        std::memcpy(&img.rgba[size_t(y) * size_t(img.width) * 4], src + size_t(y) * size_t(rgba->pitch),
                    size_t(img.width) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

}  // namespace

namespace {
// The game's pictures are PNG, and JPEG for downloaded profile pictures. Anything else is
// refused before a decoder sees it, so a broken or hostile file never reaches the other
// decoders of the image library.
Result<Image> decodeKnownFormat(SDL_RWops* rw, const std::string& what) {
    if (!rw) return Result<Image>::failure(what + ": cannot be opened");
    // Each probe puts the stream back where it was, so the next probe and the loader start at the
    // first byte.
    const char* type = IMG_isPNG(rw) ? "PNG" : IMG_isJPG(rw) ? "JPG" : nullptr;
    if (!type) {
        SDL_RWclose(rw);
        return Result<Image>::failure(what + ": not a PNG or JPEG picture");
    }
    // The 1 makes the loader close `rw`, even on failure; closing it here as well would free it
    // twice.
    return fromSurface(IMG_LoadTyped_RW(rw, 1, type), what);
}
}  // namespace

std::optional<std::pair<int, int>> pngFileSize(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(h, kSignature, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return std::nullopt;
    // Big-endian read: bytes 00 00 03 20 give 3 * 256 + 32 = 800.
    auto be32 = [&h](int at) {
        return uint32_t(h[at]) << 24 | uint32_t(h[at + 1]) << 16 | uint32_t(h[at + 2]) << 8 |
               uint32_t(h[at + 3]);
    };
    const uint32_t w = be32(16), ht = be32(20);
    // The upper bound keeps both values within the int they are returned as.
    if (w == 0 || ht == 0 || w > 0x7fffffffu || ht > 0x7fffffffu) return std::nullopt;
    return std::make_pair(int(w), int(ht));
}

namespace {
std::atomic<size_t> g_fileDecodes{0};
}  // namespace

size_t imageFileDecodes() {
    return g_fileDecodes.load();
}

Result<Image> decodeImageFile(const std::string& path) {
    // Counted before opening, so failed attempts count too.
    ++g_fileDecodes;
    initCodecsOnce();
    return decodeKnownFormat(SDL_RWFromFile(path.c_str(), "rb"), "'" + path + "'");
}

Result<Image> decodeImageData(const uint8_t* data, size_t size) {
    initCodecsOnce();
    if (!data || size == 0) return Result<Image>::failure("empty image data");
    return decodeKnownFormat(SDL_RWFromConstMem(data, int(size)), "image data");
}

bool savePNG(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        logError("savePNG: no pixels to write to '" + path + "'");
        return false;
    }
    initCodecsOnce();
    // The surface borrows the caller's pixels, and freeing it leaves them alone.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                        width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        logError("savePNG: cannot wrap pixels for '" + path + "': " + SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    if (!ok) logError("savePNG: cannot write '" + path + "': " + IMG_GetError());
    return ok;
}

}  // namespace qv
