// Fuzzes the reading of the Facebook plug-in's answers: the input is read as the answer
// to "/me/" and to "/me/friends", as one element of a friend list, and as an id text.
// Nothing may throw; a friend list stays within its bound; an id that is read is a plain
// decimal number that reads back to itself, so the picture file named after it is safe.
#include <string>

#include "Classes/block/sdk/FacebookJson.h"
#include "fuzz/support/FuzzSupport.h"

namespace {

void checkId(int64_t id) {
    const std::string text = std::to_string(id);
    QV_FUZZ_CHECK(text.find_first_not_of("-0123456789") == std::string::npos);
    QV_FUZZ_CHECK(FacebookJson::parseId(text) == id);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(qv::fuzz::asText(data, size));  // NUL-terminated, as the callback gives it

    const FB_USERINFO me = FacebookJson::parseUser(text.c_str());
    checkId(me.id);

    for (const std::string& answer : {text, "{\"data\":[" + text + "]}"}) {
        const auto friends = FacebookJson::parseFriends(answer.c_str());
        QV_FUZZ_CHECK(friends.size() <= FacebookJson::kMaxFriends);
        for (const FB_USERINFO& f : friends) checkId(f.id);
    }

    const int64_t id = FacebookJson::parseId(text);
    checkId(id);
    if (id != 0) QV_FUZZ_CHECK(text.find_first_not_of("-0123456789") == std::string::npos);
    return 0;
}
