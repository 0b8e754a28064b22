/*
 * Measures the formatted text, then writes it; a failed measurement gives an empty string.
 */
#include "engine/base/StringFormat.h"

#include <cstdarg>
#include <cstdio>

namespace qv {

std::string format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list copy;
    // Measuring uses up its va_list, so writing needs another.
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        // One byte more for vsnprintf's terminating null, trimmed below.
        out.resize(size_t(n) + 1);
        std::vsnprintf(out.data(), out.size(), fmt, ap);
        out.resize(size_t(n));
    }
    va_end(ap);
    return out;
}

}  // namespace qv
