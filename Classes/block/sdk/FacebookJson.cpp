#include "Classes/block/sdk/FacebookJson.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <exception>
#include <nlohmann/json.hpp>

namespace {
using nlohmann::json;

// Reads an answer as a stream of events (no document is built), so that its cost is the
// users it keeps, whatever the text holds: an answer just under the size cap made of
// millions of empty objects would otherwise cost hundreds of MB as a document.
// Users are the top-level object (the "/me/" answer) or each element of the top-level
// member "data" (the friend list); their "id" and "name" members are read, the rest is
// skipped. Where the text repeats a member, the last one counts, as in a document.
class UserReader : public nlohmann::json_sax<json> {
public:
    enum class Kind { Myself, Friends };
    UserReader(Kind kind, size_t cap) : kind_(kind), cap_(cap) {}

    // Whether the text was a well-formed answer of its kind, and its users.
    [[nodiscard]] bool ok() const { return topIsObject_ && (kind_ == Kind::Myself || dataIsArray_); }
    std::vector<FB_USERINFO> users;

    bool null() override { return scalar(Scalar{}); }
    bool boolean(bool) override { return scalar(Scalar{}); }
    bool number_integer(number_integer_t v) override { return scalar(Scalar{Scalar::Int, v}); }
    bool number_unsigned(number_unsigned_t v) override {
        return scalar(v <= uint64_t(INT64_MAX) ? Scalar{Scalar::Int, int64_t(v)} : Scalar{});
    }
    bool number_float(number_float_t, const string_t&) override { return scalar(Scalar{}); }
    bool string(string_t& v) override { return scalar(Scalar{Scalar::Text, 0, &v}); }
    bool binary(binary_t&) override { return scalar(Scalar{}); }
    bool key(string_t& k) override {
        if (depth_ == 1) dataNext_ = kind_ == Kind::Friends && k == "data";
        if (inUser_ && depth_ == userDepth() + 1)
            field_ = k == "id" ? Field::Id : k == "name" ? Field::Name : Field::None;
        return true;
    }
    bool start_object(std::size_t) override {
        if (depth_ == 0) topIsObject_ = true;
        if (depth_ == userDepth() && (kind_ == Kind::Myself || inData_)) {
            inUser_ = true;
            user_ = {};
        } else {
            container();
        }
        ++depth_;
        return true;
    }
    bool end_object() override {
        --depth_;
        if (inUser_ && depth_ == userDepth()) {
            inUser_ = false;
            if (users.size() < cap_) users.push_back(std::move(user_));
        }
        return true;
    }
    bool start_array(std::size_t) override {
        if (depth_ == 1 && dataNext_) {
            dataNext_ = false;
            dataIsArray_ = inData_ = true;
            users.clear();
        } else {
            container();
        }
        ++depth_;
        return true;
    }
    bool end_array() override {
        --depth_;
        if (inData_ && depth_ == 1) inData_ = false;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    enum class Field { None, Id, Name };
    struct Scalar {
        enum Type { Other, Int, Text } type = Other;
        int64_t number = 0;
        string_t* text = nullptr;
    };
    // The depth at which a user object opens.
    [[nodiscard]] int userDepth() const { return kind_ == Kind::Myself ? 0 : 2; }

    // A value that is not a user where one may be: the defaults count for it.
    void notAUser() {
        if (depth_ == 1 && dataNext_) {  // "data" that is not an array
            dataNext_ = false;
            dataIsArray_ = false;
            users.clear();
        } else if (inData_ && depth_ == 2 && users.size() < cap_) {
            users.emplace_back();  // an element that is not an object
        }
    }
    // An object or array that opens somewhere else than a user.
    void container() {
        notAUser();
        if (inUser_ && depth_ == userDepth() + 1) assign(Scalar{});
    }
    bool scalar(Scalar v) {
        notAUser();
        if (inUser_ && depth_ == userDepth() + 1) assign(v);
        return true;
    }
    void assign(const Scalar& v) {
        if (field_ == Field::Id)
            user_.id = v.type == Scalar::Int    ? v.number
                       : v.type == Scalar::Text ? FacebookJson::parseId(*v.text)
                                                : 0;
        if (field_ == Field::Name) user_.name = v.type == Scalar::Text ? std::move(*v.text) : std::string();
        field_ = Field::None;
    }

    Kind kind_;
    size_t cap_;
    int depth_ = 0;
    bool topIsObject_ = false;
    bool dataNext_ = false;     // the value to come is the top-level "data"
    bool dataIsArray_ = false;  // the last top-level "data" was an array
    bool inData_ = false;
    bool inUser_ = false;
    Field field_ = Field::None;
    FB_USERINFO user_;
};

// The users of an answer, or nothing when it is null, too long or not well-formed.
std::vector<FB_USERINFO> read(const char* text, UserReader::Kind kind, size_t cap) {
    if (!text || strnlen(text, FacebookJson::kMaxAnswerBytes + 1) > FacebookJson::kMaxAnswerBytes) return {};
    UserReader reader(kind, cap);
    try {
        if (!json::sax_parse(text, &reader) || !reader.ok()) return {};
    } catch (const std::exception&) {
        return {};  // out of memory, or a parse error reported by exception
    }
    return std::move(reader.users);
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
    std::vector<FB_USERINFO> users = read(text, UserReader::Kind::Myself, 1);
    return users.empty() ? FB_USERINFO{} : std::move(users.front());
}

std::vector<FB_USERINFO> parseFriends(const char* text) {
    return read(text, UserReader::Kind::Friends, kMaxFriends);
}

}  // namespace FacebookJson
