// A value or a readable error, returned by parsers and loaders that must not crash on bad
// input. The caller owns the value; the error text names the file or line at fault.
//
//   Result<Value> r = Plist::parse(text);
//   if (!r) logError(r.error()); else use(r.value());
#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace qv {

template <class T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    static Result failure(std::string message) { return Result(std::move(message), 0); }

    [[nodiscard]] bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    // Only valid when ok().
    [[nodiscard]] const T& value() const& {
        assert(ok());
        return *value_;
    }
    [[nodiscard]] T& value() & {
        assert(ok());
        return *value_;
    }
    [[nodiscard]] T&& value() && {
        assert(ok());
        return std::move(*value_);
    }
    const T* operator->() const { return &value(); }
    const T& operator*() const { return value(); }

    // Empty when ok().
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    Result(std::string message, int) : error_(std::move(message)) {}
    std::optional<T> value_;
    std::string error_;
};

}  // namespace qv
