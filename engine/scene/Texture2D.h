// A picture in memory: RGBA pixels, 8 bits a channel, rows from the top. Renderers keep
// their own copy (a GPU texture) keyed by the texture's id and refresh it when the
// version changes (labels redraw their texture in place).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace qv {

class Texture2D : public Ref {
public:
    // Takes `rgba` (width × height × 4 bytes, premultiplied alpha off).
    static Texture2D* createWithPixels(int width, int height, std::vector<uint8_t> rgba,
                                       std::string path = {});

    [[nodiscard]] int getPixelsWide() const { return width_; }
    [[nodiscard]] int getPixelsHigh() const { return height_; }
    [[nodiscard]] Size getContentSize() const { return {float(width_), float(height_)}; }
    [[nodiscard]] const std::vector<uint8_t>& getPixels() const { return pixels_; }
    [[nodiscard]] const std::string& getPath() const { return path_; }
    [[nodiscard]] uint64_t getId() const { return id_; }
    [[nodiscard]] uint64_t getVersion() const { return version_; }
    // Replaces the pixels (same or new size) and bumps the version.
    void setPixels(int width, int height, std::vector<uint8_t> rgba);
    [[nodiscard]] Color4B pixelAt(int x, int y) const;

private:
    Texture2D() = default;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
    std::string path_;
    uint64_t id_ = 0;
    uint64_t version_ = 0;
};

}  // namespace qv
