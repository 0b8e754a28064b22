// printf-style formatting into a std::string, for the game's keys, frame names and labels
// ("Unlock%d_%d", "HexColor%d.png", "%d%%").
#pragma once

#include <string>

namespace qv {

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace qv
