// Pictures for the drawing tests: PNG files written on the fly, pixels probed in a capture
// and compared with a tolerance, a system font standing in for the game's.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/Image.h"

namespace qv::test {

// RGBA pixels of a w × h picture whose pixel (x, y), y from the top, is fn(x, y).
template <class Fn>
std::vector<uint8_t> pixels(int w, int h, Fn fn) {
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color4B c = fn(x, y);
            uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    return px;
}
inline std::vector<uint8_t> pixels(int w, int h, Color4B c) {
    return pixels(w, h, [c](int, int) { return c; });
}

// A w × h PNG at `path` (its folders made), pixels from fn(x, y) or one colour.
template <class Fn>
[[nodiscard]] bool writePng(const std::filesystem::path& path, int w, int h, Fn fn) {
    std::filesystem::create_directories(path.parent_path());
    return savePNG(path.string(), w, h, pixels(w, h, fn));
}
[[nodiscard]] inline bool writePng(const std::filesystem::path& path, int w, int h, Color4B c) {
    return writePng(path, w, h, [c](int, int) { return c; });
}

// The pixel whose centre is at design point (x, y) of a 1:1 capture (y up); transparent
// black outside the picture.
[[nodiscard]] inline Color4B pixelAt(const Image& img, float x, float y) {
    const int px = int(x), py = img.height - 1 - int(y);
    if (px < 0 || py < 0 || px >= img.width || py >= img.height) return {0, 0, 0, 0};
    const uint8_t* p = &img.rgba[(size_t(py) * size_t(img.width) + size_t(px)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Every channel, alpha too, within `tol` of the other's.
[[nodiscard]] inline bool near(Color4B a, Color4B b, int tol = 3) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}

// DejaVu Sans (fonts-dejavu-core) copied to root/name; false when it is not installed.
[[nodiscard]] inline bool installSystemFont(const std::filesystem::path& root, const std::string& name) {
    const std::filesystem::path src = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(src)) return false;
    std::filesystem::create_directories((root / name).parent_path());
    std::filesystem::copy_file(src, root / name, std::filesystem::copy_options::overwrite_existing);
    return true;
}

}  // namespace qv::test
