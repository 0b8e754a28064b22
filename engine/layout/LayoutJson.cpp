/*
 * Checked readers that turn one JSON value into an engine type. They share one contract: an empty
 * optional means refusal, with the reason in why, and on success why is left as it was, so a
 * caller must test the result and not the text. The compound readers are built on the number
 * readers and stop at the first bad element. parse guards the way in, turning the library's
 * exceptions into the same kind of message with a line and column.
 */
#include "engine/layout/LayoutJson.h"

#include <array>
#include <cmath>

namespace qv::layoutjson {

namespace {

// The words carry their article because they complete a sentence such as "expected a number, found
// null". The default covers the integer, unsigned and floating kinds.
const char* typeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::binary:
            return "binary data";
        case Json::value_t::discarded:
            return "nothing";
        default:
            return "a number";
    }
}

// The limit of 1e9 applies to both signs and is tested as a double, before the value is narrowed.
// Float precision still applies: 16777217 comes out as 16777216.
std::optional<float> finite(const Json& j, std::string& why) {
    if (!j.is_number()) {
        why = std::string("expected a number, found ") + typeName(j);
        return std::nullopt;
    }
    double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > 1e9) {
        why = "number out of range";
        return std::nullopt;
    }
    return float(d);
}

// The second element is read only if the first was good, so why describes the first fault: for
// ["a", null] it speaks of the string. The text in what completes "expected ...".
std::optional<std::array<float, 2>> pair(const Json& j, std::string& why, const char* what) {
    if (!j.is_array() || j.size() != 2) {
        why = std::string("expected ") + what + ", found " +
              (j.is_array() ? "an array of " + std::to_string(j.size()) : typeName(j));
        return std::nullopt;
    }
    auto a = finite(j[0], why);
    auto b = a ? finite(j[1], why) : std::nullopt;
    if (!b) return std::nullopt;
    return std::array<float, 2>{*a, *b};
}

std::optional<uint8_t> channel(const Json& j, std::string& why) {
    auto v = readInt(j, why, 0, 255);
    if (!v) {
        why = "colour channel: " + why;
        return std::nullopt;
    }
    return uint8_t(*v);
}

}  // namespace

std::string ImageRef::describe() const {
    if (!frame.empty()) return "frame '" + frame + "'" + (plist.empty() ? "" : " of '" + plist + "'");
    return "'" + file + "'";
}

std::optional<float> readNumber(const Json& j, std::string& why) {
    return finite(j, why);
}

// Both limits are inclusive. A number written with a fraction passes if it is whole: 2.0 gives 2,
// while 2.5 is refused.
std::optional<int> readInt(const Json& j, std::string& why, int lo, int hi) {
    if (!j.is_number()) {
        why = std::string("expected an integer, found ") + typeName(j);
        return std::nullopt;
    }
    double d = j.get<double>();
    if (!std::isfinite(d) || d != std::floor(d)) {
        why = "expected an integer, found " + j.dump();
        return std::nullopt;
    }
    // The range is tested while the value is still a double, because converting one that does not
    // fit an int is undefined behaviour.
    if (d < lo || d > hi) {
        why = j.dump() + " is outside " + std::to_string(lo) + ".." + std::to_string(hi);
        return std::nullopt;
    }
    return int(d);
}

std::optional<bool> readBool(const Json& j, std::string& why) {
    if (!j.is_boolean()) {
        why = std::string("expected true or false, found ") + typeName(j);
        return std::nullopt;
    }
    return j.get<bool>();
}

std::optional<std::string> readString(const Json& j, std::string& why) {
    if (!j.is_string()) {
        why = std::string("expected a string, found ") + typeName(j);
        return std::nullopt;
    }
    return j.get<std::string>();
}

std::optional<Vec2> readVec2(const Json& j, std::string& why) {
    auto p = pair(j, why, "[x, y]");
    if (!p) return std::nullopt;
    return Vec2((*p)[0], (*p)[1]);
}

// Zero passes here; a caller that needs a real area must test for it, as the layout document does.
std::optional<Size> readSize(const Json& j, std::string& why) {
    auto p = pair(j, why, "[width, height]");
    if (!p) return std::nullopt;
    if ((*p)[0] < 0 || (*p)[1] < 0) {
        why = "a size cannot be negative";
        return std::nullopt;
    }
    return Size((*p)[0], (*p)[1]);
}

// A single number serves both axes, so 2 gives (2, 2). Negative factors are accepted, unlike the
// sides of a size.
std::optional<Vec2> readScale(const Json& j, std::string& why) {
    if (j.is_number()) {
        auto s = finite(j, why);
        if (!s) return std::nullopt;
        return Vec2(*s, *s);
    }
    auto p = pair(j, why, "a number or [x, y]");
    if (!p) return std::nullopt;
    return Vec2((*p)[0], (*p)[1]);
}

std::optional<Color3B> readColor3(const Json& j, std::string& why) {
    if (!j.is_array() || j.size() != 3) {
        why = std::string("expected [r, g, b], found ") + typeName(j);
        return std::nullopt;
    }
    Color3B c;
    auto r = channel(j[0], why);
    auto g = r ? channel(j[1], why) : std::nullopt;
    auto b = g ? channel(j[2], why) : std::nullopt;
    if (!b) return std::nullopt;
    c.r = *r;
    c.g = *g;
    c.b = *b;
    return c;
}

std::optional<Color4B> readColor4(const Json& j, std::string& why) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) {
        why = std::string("expected [r, g, b] or [r, g, b, a], found ") + typeName(j);
        return std::nullopt;
    }
    // Alpha starts at 255, so [10, 20, 30] gives an opaque colour and a fourth element overwrites
    // it.
    uint8_t v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < j.size(); ++i) {
        auto c = channel(j[i], why);
        if (!c) return std::nullopt;
        v[i] = *c;
    }
    return Color4B(v[0], v[1], v[2], v[3]);
}

// A plain string is taken as the file name, without the checks made on the object form. In an
// object an unknown key refuses the whole image instead of being skipped, and a plist alone is not
// enough, since it names no picture.
std::optional<ImageRef> readImage(const Json& j, std::string& why) {
    ImageRef ref;
    if (j.is_string()) {
        ref.file = j.get<std::string>();
    } else if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (!it.value().is_string()) {
                why = "image key '" + it.key() + "' must be a string";
                return std::nullopt;
            }
            const std::string& k = it.key();
            if (k == "file")
                ref.file = it.value().get<std::string>();
            else if (k == "frame")
                ref.frame = it.value().get<std::string>();
            else if (k == "plist")
                ref.plist = it.value().get<std::string>();
            else {
                why = "unknown image key '" + k + "' (use file, or frame with plist)";
                return std::nullopt;
            }
        }
        if (!ref.file.empty() && !ref.frame.empty()) {
            why = "an image is either a file or a frame, not both";
            return std::nullopt;
        }
        if (ref.file.empty() && ref.frame.empty()) {
            why = "an image needs a file or a frame";
            return std::nullopt;
        }
    } else {
        why = std::string("expected an image (a file name or {\"frame\", \"plist\"}), found ") + typeName(j);
        return std::nullopt;
    }
    return ref;
}

// Finds the first bracket that opens a level beyond kMaxNesting and returns its byte offset.
// Brackets inside strings do not count, and the escape flag keeps a \" from ending the string
// early, which would make the rest of the text be read the wrong way round.
std::optional<size_t> findExcessiveNesting(const std::string& text) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNesting) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}

// The nesting scan comes first, so text that is too deep does not reach the library's parser. On
// failure out keeps its former value, because the assignment happens after a complete parse.
bool parse(const std::string& text, Json& out, std::string& why) {
    if (auto at = findExcessiveNesting(text)) {
        why = "nested more than " + std::to_string(kMaxNesting) + " levels deep (" +
              describeOffset(text, *at) + ")";
        return false;
    }
    try {
        out = Json::parse(text);
    } catch (const Json::exception& e) {
        // The library counts bytes from 1 and describeOffset from 0, hence the subtraction; the
        // test keeps a 0 from wrapping round to a huge offset. Exceptions without a position are
        // reported at the end of the text.
        size_t at = text.size();
        if (const auto* pe = dynamic_cast<const Json::parse_error*>(&e)) at = pe->byte > 0 ? pe->byte - 1 : 0;
        why = "not valid JSON (" + describeOffset(text, at) + ")";
        return false;
    }
    return true;
}

std::string describeOffset(const std::string& text, size_t byteOffset) {
    size_t line = 1, col = 1;
    for (size_t i = 0; i < byteOffset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

}  // namespace qv::layoutjson
