/*
 * Gives lenient, read-only access to a tagged variant. The scalar reads switch on the held type,
 * convert between booleans, integers and reals, and fall back to the caller's default. The reads
 * that return references fall back to shared empty objects instead, so lookups chain without
 * checks: a missing key yields the null Value, and looking inside that yields the null Value
 * again.
 */
#include "engine/platform/Value.h"

#include <cmath>
#include <limits>

namespace qv {
namespace {
// Static storage gives the reference-returning accessors something that is still alive after the
// call when the type does not match.
const std::string kEmptyString;
const Value::Array kEmptyArray;
const Value::Dict kEmptyDict;
const Value kNull;
}  // namespace

Value::Value(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(const Value&) = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

bool Value::asBool(bool def) const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(v_);
        case Type::Integer:
            return std::get<int64_t>(v_) != 0;
        case Type::Real:
            return std::get<double>(v_) != 0.0;
        default:
            return def;
    }
}

int64_t Value::asInt(int64_t def) const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(v_) ? 1 : 0;
        case Type::Integer:
            return std::get<int64_t>(v_);
        case Type::Real: {
            double d = std::get<double>(v_);
            // NaN fails every comparison, so it would slip past both range tests below and reach
            // the cast.
            if (std::isnan(d)) return def;
            // 2^63 as a double; anything at or beyond it does not fit.
            constexpr double kLimit = 9223372036854775808.0;
            // Casting a double outside the int64 range is undefined, hence the clamps. The upper
            // test includes 2^63 because the largest int64 is one less; -2^63 itself fits, so the
            // lower test is strict. 1e19 gives the maximum, -2.7 gives -2.
            if (d >= kLimit) return std::numeric_limits<int64_t>::max();
            if (d < -kLimit) return std::numeric_limits<int64_t>::min();
            return static_cast<int64_t>(d);
        }
        default:
            return def;
    }
}

double Value::asDouble(double def) const {
    switch (type()) {
        case Type::Bool:
            return std::get<bool>(v_) ? 1.0 : 0.0;
        case Type::Integer:
            // Integers beyond 2^53 may be rounded: 9007199254740993 reads back as
            // 9007199254740992.
            return static_cast<double>(std::get<int64_t>(v_));
        case Type::Real:
            return std::get<double>(v_);
        default:
            return def;
    }
}

const std::string& Value::asString() const {
    return isString() ? std::get<std::string>(v_) : kEmptyString;
}

const Value::Array& Value::asArray() const {
    return isArray() ? std::get<Array>(v_) : kEmptyArray;
}

const Value::Dict& Value::asDict() const {
    return isDict() ? std::get<Dict>(v_) : kEmptyDict;
}

const Value* Value::find(std::string_view key) const {
    if (!isDict()) return nullptr;
    const Dict& d = std::get<Dict>(v_);
    // The transparent comparator of Dict lets a string_view be looked up without building a
    // std::string. The pointer returned leads into this Value's own map and dies with the entry.
    auto it = d.find(key);
    return it == d.end() ? nullptr : &it->second;
}

const Value& Value::operator[](std::string_view key) const {
    const Value* v = find(key);
    return v ? *v : kNull;
}

const Value& Value::operator[](size_t index) const {
    const Array& a = asArray();
    return index < a.size() ? a[index] : kNull;
}

size_t Value::size() const {
    if (isArray()) return std::get<Array>(v_).size();
    if (isDict()) return std::get<Dict>(v_).size();
    return 0;
}

const char* Value::typeName(Type t) {
    switch (t) {
        case Type::Null:
            return "null";
        case Type::Bool:
            return "bool";
        case Type::Integer:
            return "integer";
        case Type::Real:
            return "real";
        case Type::String:
            return "string";
        case Type::Array:
            return "array";
        case Type::Dict:
            return "dict";
    }
    // Reached only by a number outside the enumerators. With no default case, compilers can warn
    // when a new type is not handled.
    return "?";
}

}  // namespace qv
