// Typed reads out of layout JSON (layout documents and skeletal-animation files). Each
// returns nullopt and puts a short reason in `why` when the value is of the wrong type or
// out of range, so the loaders can name the file, the node and the key in one log line.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Types.h"

namespace qv::layoutjson {

using Json = nlohmann::json;

// A picture as a document names it: an image file found through the search paths, or a
// frame of an atlas (with the atlas plist that registers it, when it is not registered yet).
struct ImageRef {
    std::string file;
    std::string frame;
    std::string plist;
    [[nodiscard]] bool empty() const { return file.empty() && frame.empty(); }
    // What a log line calls it.
    [[nodiscard]] std::string describe() const;
};

std::optional<float> readNumber(const Json& j, std::string& why);
// An integer (a real with no fraction is accepted) within [lo, hi].
std::optional<int> readInt(const Json& j, std::string& why, int lo = -2147483647, int hi = 2147483647);
std::optional<bool> readBool(const Json& j, std::string& why);
std::optional<std::string> readString(const Json& j, std::string& why);
// [x, y]
std::optional<Vec2> readVec2(const Json& j, std::string& why);
// [w, h], both >= 0
std::optional<Size> readSize(const Json& j, std::string& why);
// A number (the same on both axes) or [x, y].
std::optional<Vec2> readScale(const Json& j, std::string& why);
// [r, g, b], each 0..255
std::optional<Color3B> readColor3(const Json& j, std::string& why);
// [r, g, b] or [r, g, b, a], each 0..255 (alpha 255 when left out)
std::optional<Color4B> readColor4(const Json& j, std::string& why);
// "file.png", {"file": "file.png"} or {"frame": "name.png", "plist": "atlas.plist"}
std::optional<ImageRef> readImage(const Json& j, std::string& why);

// Deeper nesting of arrays and objects is refused before parsing (only broken or hostile
// files nest so deep, and the parser would recurse through every level).
constexpr int kMaxNesting = 128;
// The byte offset at which `text` nests arrays and objects deeper than kMaxNesting, if it
// does (strings are skipped).
std::optional<size_t> findExcessiveNesting(const std::string& text);

// Parses `text` into `out`; false with a readable reason ("not valid JSON (line 3, column
// 7)", "nested too deeply") in `why`.
bool parse(const std::string& text, Json& out, std::string& why);

// "line L, column C" of a byte offset in `text`, for parse errors.
std::string describeOffset(const std::string& text, size_t byteOffset);

}  // namespace qv::layoutjson
