// Reading the Facebook plug-in's JSON answers: the player's own user ("/me/": members
// "id" and "name") and the friend list ("/me/friends": array "data" of such objects).
// The texts come from outside and are not trusted: anything out of format gives the
// defaults (id 0, name ""), nothing throws, and an id is only ever a parsed 64-bit
// number, so that it can safely name a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A Facebook user.
struct FB_USERINFO {
    int64_t id = 0;
    std::string name;
    bool operator==(const FB_USERINFO&) const = default;
};

namespace FacebookJson {

// A longer answer is not read at all (a full friend list is a few hundred KiB).
inline constexpr size_t kMaxAnswerBytes = 8u << 20;
// More friends than Facebook allows anyone: the rest of a longer list is dropped.
inline constexpr size_t kMaxFriends = 5000;

// The decimal text of an id, all of it: digits with an optional leading '-', within the
// 64-bit range; 0 for anything else.
[[nodiscard]] int64_t parseId(std::string_view text);

// The answer to "/me/"; a null or malformed text gives {0, ""}.
[[nodiscard]] FB_USERINFO parseUser(const char* text);
// The answer to "/me/friends": every element of "data" in order (an element that is not
// an object, or lacks a member, counts with the defaults); empty when the text is null,
// malformed or has no "data" array.
[[nodiscard]] std::vector<FB_USERINFO> parseFriends(const char* text);

}  // namespace FacebookJson
