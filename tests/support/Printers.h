// How the engine's small value types read in a failed expectation ("(255,0,0,255)" rather
// than bytes). Included by every test support header that compares them.
#pragma once

#include <ostream>

#include "engine/base/Types.h"

namespace qv {
inline std::ostream& operator<<(std::ostream& os, Color4B c) {
    return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}
inline std::ostream& operator<<(std::ostream& os, Vec2 v) {
    return os << "(" << v.x << ", " << v.y << ")";
}
}  // namespace qv
