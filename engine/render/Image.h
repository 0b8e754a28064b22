// Decoded pictures in memory and the PNG codec (SDL2_image). An Image is plain data (RGBA,
// 8 bits a channel, rows from the top) that may be made on any thread; Texture2D objects
// are made from it on the engine thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Result.h"

namespace qv {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

// Decodes a PNG (or any format SDL2_image reads: JPEG for profile pictures) from a file
// path as it stands (no search paths). Thread-safe.
[[nodiscard]] Result<Image> decodeImageFile(const std::string& path);
// How many files decodeImageFile has been asked to decode in this process (tests).
[[nodiscard]] size_t imageFileDecodes();
// The width and height a PNG file's header gives (24 bytes read), or nothing for a file
// that cannot be read or is not a PNG. Thread-safe.
[[nodiscard]] std::optional<std::pair<int, int>> pngFileSize(const std::string& path);
// Decodes from bytes in memory.
[[nodiscard]] Result<Image> decodeImageData(const uint8_t* data, size_t size);
// Writes RGBA pixels as a PNG; false (and a log line naming the path) on failure.
bool savePNG(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace qv
