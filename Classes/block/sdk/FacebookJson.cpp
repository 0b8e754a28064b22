/*
 * Turns the plug-in's answer texts into FB_USERINFO values. Both parsers go through parse(), whose
 * discarded value is neither an object nor an array, so a bad text falls out at the ordinary type
 * checks and needs no error path of its own.
 */
#include "Classes/block/sdk/FacebookJson.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>

namespace {
using nlohmann::json;

// Parses without exceptions; a discarded value when the text is not JSON.
json parse(const char* text) {
    // strnlen looks at one byte past the limit at most: a text of exactly 8388608 bytes is parsed,
    // one of 8388609 is discarded.
    if (!text || strnlen(text, FacebookJson::kMaxAnswerBytes + 1) > FacebookJson::kMaxAnswerBytes)
        return json(json::value_t::discarded);
    return json::parse(text, nullptr, /*allow_exceptions=*/false);
}

// The member "id": a decimal text as the Graph API sends it, or a whole number.
int64_t idOf(const json& object) {
    auto it = object.find("id");
    if (it == object.end()) return 0;
    if (it->is_string()) return FacebookJson::parseId(it->get_ref<const std::string&>());
    // The library's is_number_integer() is also true for unsigned values, so those are excluded
    // here and get the range check below, where 9223372036854775808 becomes 0 instead of wrapping
    // negative.
    if (it->is_number_integer() && !it->is_number_unsigned()) return it->get<int64_t>();
    if (it->is_number_unsigned()) {
        const uint64_t u = it->get<uint64_t>();
        return u <= uint64_t(INT64_MAX) ? int64_t(u) : 0;
    }
    return 0;
}

std::string nameOf(const json& object) {
    auto it = object.find("name");
    if (it == object.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

FB_USERINFO userOf(const json& v) {
    if (!v.is_object()) return {};
    return {idOf(v), nameOf(v)};
}
}  // namespace

namespace FacebookJson {

int64_t parseId(std::string_view text) {
    int64_t v = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    if (first == last) return 0;
    auto [end, ec] = std::from_chars(first, last, v, 10);
    // from_chars stops at the first character it cannot use, so "12a" parses as 12 with end short
    // of last and is refused here.
    if (ec != std::errc() || end != last) return 0;
    return v;
}

FB_USERINFO parseUser(const char* text) {
    return userOf(parse(text));
}

std::vector<FB_USERINFO> parseFriends(const char* text) {
    std::vector<FB_USERINFO> out;
    const json doc = parse(text);
    if (!doc.is_object()) return out;
    auto data = doc.find("data");
    if (data == doc.end() || !data->is_array()) return out;
    out.reserve(std::min(data->size(), kMaxFriends));
    for (const json& element : *data) {
        if (out.size() == kMaxFriends) break;
        out.push_back(userOf(element));
    }
    return out;
}

}  // namespace FacebookJson
