// The Facebook plug-in's JSON answers as they arrive from outside: well-formed, oddly
// typed, cut off or hostile, they give users or the defaults and never throw.
#include <gtest/gtest.h>

#include <string>

#include "Classes/block/sdk/FacebookJson.h"

namespace {

// Tables pair a raw answer text with the users it must give, and a loop per table runs every row
// through parseUser or parseFriends. The rows use EXPECT, so a failing one prints its text and the
// rest still run. A last test builds its texts in code, because they have to exceed the limits
// FacebookJson declares or nest very deeply.
TEST(FacebookJson, TheOwnUserIsReadOrDefaulted) {
    struct Case {
        const char* text;
        FB_USERINFO user;
    };
    // Fields fall back separately: 9223372036854775807 is the largest int64 and is kept, one more
    // gives id 0, yet the name "A" beside it survives. An id string must be a number from end to
    // end, so "5 " is not read as 5. Text that is not valid JSON loses everything, even an id
    // already complete in it.
    const std::vector<Case> cases = {
        {R"({"id":"1234567890123456789","name":"Ann"})", {1234567890123456789, "Ann"}},
        {R"({"id":"9223372036854775807"})", {9223372036854775807, ""}},
        {R"({"id":"9223372036854775808","name":"A"})", {0, "A"}},  // out of range
        {R"({"id":"-5"})", {-5, ""}},
        {R"({"id":42,"name":"number id"})", {42, "number id"}},
        {R"({"id":4.5})", {0, ""}},
        {R"({"id":18446744073709551615})", {0, ""}},
        {R"({"id":"+5"})", {0, ""}},
        {R"({"id":" 5"})", {0, ""}},
        {R"({"id":"5 "})", {0, ""}},
        {R"({"id":"5/../../x"})", {0, ""}},
        {R"({"id":""})", {0, ""}},
        {R"({"id":null,"name":7})", {0, ""}},
        {R"({"name":"Zo\u00eb"})", {0, "Zo\xC3\xAB"}},
        // Members of nested objects are not the user's; a repeated member counts last.
        {R"({"id":"1","friend":{"id":"2","name":"B"},"name":"A"})", {1, "A"}},
        {R"({"id":"1","name":"A","id":"3","name":"C"})", {3, "C"}},
        {R"(["id","1"])", {0, ""}},
        {R"({"id":"1")", {0, ""}},
        {"{\"name\":\"\xFF\"}", {0, ""}},  // not UTF-8: not JSON
        {"", {0, ""}},
        {nullptr, {0, ""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FacebookJson::parseUser(c.text), c.user) << (c.text ? c.text : "null");
}

TEST(FacebookJson, FriendsAreEveryElementOfDataInOrder) {
    using Users = std::vector<FB_USERINFO>;
    struct Case {
        const char* text;
        Users users;
    };
    // An element that is not an object still takes its place as a default user, so the row with 7,
    // null and [] gives five users, not two.
    const std::vector<Case> cases = {
        {R"({"data":[{"id":"1","name":"A"},{"id":"2","name":"B"}],"paging":{"next":"x"}})",
         {{1, "A"}, {2, "B"}}},
        {R"({"data":[]})", {}},
        {R"({"data":[{"name":"no id"},7,null,[],{"id":"3"}]})",
         {{0, "no id"}, {0, ""}, {0, ""}, {0, ""}, {3, ""}}},
        {R"({"data":{"id":"1"}})", {}},
        {R"({"data":[{"id":"1","picture":{"data":{"id":"9","name":"x"}},"name":"A"}]})", {{1, "A"}}},
        {R"({"data":[{"id":{"x":"5"},"name":["B"]}]})", {{0, ""}}},
        {R"({"data":[{"id":"1"}],"data":[{"id":"2"}]})", {{2, ""}}},  // the last "data" counts
        {R"({"data":[{"id":"1"}],"data":null})", {}},
        {R"({"paging":{"data":[{"id":"1"}]}})", {}},  // only the top level's "data"
        {R"({"summary":{}})", {}},
        {R"([{"id":"1"}])", {}},
        {R"({"data":[{"id":"1"})", {}},
        {nullptr, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FacebookJson::parseFriends(c.text), c.users) << (c.text ? c.text : "null");
}

TEST(FacebookJson, HugeOrDeepAnswersAreBounded) {
    std::string many = R"({"data":[)";
    for (size_t i = 0; i < FacebookJson::kMaxFriends + 10; ++i)
        many += (i ? ",{\"id\":\"" : "{\"id\":\"") + std::to_string(i + 1) + "\"}";
    many += "]}";
    const auto friends = FacebookJson::parseFriends(many.c_str());
    ASSERT_EQ(friends.size(), FacebookJson::kMaxFriends);
    // Ids count from 1, so a last id equal to kMaxFriends shows that the first friends are kept
    // and the ten extra dropped.
    EXPECT_EQ(friends.back().id, int64_t(FacebookJson::kMaxFriends));

    // The name alone fills kMaxAnswerBytes, so the whole text is over it. The JSON is well-formed,
    // so the size is what costs even the id.
    std::string tooLong = R"({"id":"1","name":")" + std::string(FacebookJson::kMaxAnswerBytes, 'a') + "\"}";
    EXPECT_EQ(FacebookJson::parseUser(tooLong.c_str()), FB_USERINFO{});

    std::string deep(100000, '[');
    EXPECT_TRUE(FacebookJson::parseFriends(deep.c_str()).empty());
    // The outermost bracket is the "data" array itself; the 49999 pairs inside it form its single
    // element.
    deep = "{\"data\":" + std::string(50000, '[') + std::string(50000, ']') + "}";
    EXPECT_EQ(FacebookJson::parseFriends(deep.c_str()), std::vector<FB_USERINFO>{{}})
        << "one element, not a user";
}

}  // namespace
