// Reads XML property lists (localisation tables, sprite atlases) into Values. Stateless; the
// caller owns what is returned. Bad input gives a readable error, never a crash.
//
// API
//   Plist::parse(xml)                    the root value of a document: <plist> holding one
//                                        dict or array (a bare root <dict>/<array> is also
//                                        accepted)
//   Plist::parseDictionary(xml)          the same, but the root must be a dict
//   Plist::loadDictionary(name, files)   reads name through FileUtils (search paths apply)
//   Plist::parsePoint("{x,y}"), parseSize("{w,h}"), parseRect("{{x,y},{w,h}}")
//                                        the geometry strings of atlases; nullopt when the
//                                        text is not of that form
//
// Elements: <dict> (<key> then a value, repeated; a repeated key keeps the later value),
// <array>, <string>, <integer> (64-bit decimal), <real>, <true/>, <false/>, and <date> and
// <data> whose text is kept as a string (for <data>, the base64 text without whitespace).
// Errors name the line: "line 7: <key> \"frame\" has no value".
#pragma once

#include <optional>
#include <string_view>

#include "engine/base/Types.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Result.h"
#include "engine/platform/Value.h"

namespace qv {

class Plist {
public:
    // Deeper nesting is refused (it only occurs in broken or hostile files).
    static constexpr int kMaxDepth = 64;

    static Result<Value> parse(std::string_view xml);
    static Result<Value::Dict> parseDictionary(std::string_view xml);
    static Result<Value::Dict> loadDictionary(std::string_view name,
                                              const FileUtils& files = FileUtils::getInstance());

    static std::optional<Vec2> parsePoint(std::string_view text);
    static std::optional<Size> parseSize(std::string_view text);
    static std::optional<Rect> parseRect(std::string_view text);
};

}  // namespace qv
