// A small dynamic value: null, bool, integer, real, string, array or dictionary. What the
// property-list reader returns; a Value owns everything it holds (plain value semantics).
//
// API
//   Value v = Value::Dict{{"name", "hex"}, {"count", 3}};
//   v.type(), v.isDict() ...             which alternative it holds
//   v.asInt(def), asDouble(def), asBool(def)
//                                        numeric reads; integers, reals and booleans convert
//                                        into each other, anything else gives def
//   v.asString()                         the string, or "" when v is not a string
//   v.asArray(), v.asDict()              the container, or an empty one
//   v["key"], v.find("key")              dictionary lookup (a null Value / nullptr when absent)
// Reads never throw and never assert: a wrong type simply yields the default, so data that
// is out of format degrades to defaults instead of crashing.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qv {

class Value {
public:
    enum class Type { Null, Bool, Integer, Real, String, Array, Dict };
    using Array = std::vector<Value>;
    using Dict = std::map<std::string, Value, std::less<>>;

    Value() = default;
    // Out of line: keeps the variant's copy and move code in one place (and out of the way of
    // a false -Wmaybe-uninitialized of GCC 12 where it would be inlined).
    Value(const Value&);
    Value(Value&&) noexcept;
    Value& operator=(const Value&);
    Value& operator=(Value&&) noexcept;
    ~Value();
    Value(bool b) : v_(b) {}
    Value(int i) : v_(int64_t{i}) {}
    Value(int64_t i) : v_(i) {}
    Value(double d) : v_(d) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(Array a) : v_(std::move(a)) {}
    Value(Dict d) : v_(std::move(d)) {}

    [[nodiscard]] Type type() const { return static_cast<Type>(v_.index()); }
    [[nodiscard]] bool isNull() const { return type() == Type::Null; }
    [[nodiscard]] bool isBool() const { return type() == Type::Bool; }
    [[nodiscard]] bool isInteger() const { return type() == Type::Integer; }
    [[nodiscard]] bool isReal() const { return type() == Type::Real; }
    [[nodiscard]] bool isNumber() const { return isInteger() || isReal(); }
    [[nodiscard]] bool isString() const { return type() == Type::String; }
    [[nodiscard]] bool isArray() const { return type() == Type::Array; }
    [[nodiscard]] bool isDict() const { return type() == Type::Dict; }

    [[nodiscard]] bool asBool(bool def = false) const;
    // Reals are truncated towards zero and clamped to the int64 range.
    [[nodiscard]] int64_t asInt(int64_t def = 0) const;
    [[nodiscard]] double asDouble(double def = 0.0) const;
    [[nodiscard]] const std::string& asString() const;
    [[nodiscard]] const Array& asArray() const;
    [[nodiscard]] const Dict& asDict() const;

    // Dictionary lookup; nullptr when this is not a dictionary or has no such key.
    [[nodiscard]] const Value* find(std::string_view key) const;
    // Dictionary lookup; a null Value when absent. Array access by index likewise.
    const Value& operator[](std::string_view key) const;
    const Value& operator[](size_t index) const;
    // Number of elements of an array or dictionary, 0 otherwise.
    [[nodiscard]] size_t size() const;

    bool operator==(const Value&) const = default;

    // A short name of the type, for error messages ("integer", "dict").
    static const char* typeName(Type t);

private:
    std::variant<std::monostate, bool, int64_t, double, std::string, Array, Dict> v_;
};

}  // namespace qv
