// levelkit render: draws a level (board in its solution colours, tray with its pieces on
// their grey hexagons) or a whole scene as a contact sheet, to PNG. Software drawing on an
// SDL surface; text with SDL_ttf when the font is there, no text otherwise. The drawing is
// the module liblevelkit_render.so beside the kit, loaded on the first call, so the kit
// links no SDL library (render/RenderModule.h).
#pragma once

#include <string>
#include <vector>

#include "tools/levelkit/Generator.h"
#include "tools/levelkit/Level.h"

namespace levelkit {

struct RenderItem {
    Level level;
    LevelStats stats;
    std::string caption;  // e.g. "Easy 1 - 17"
};

// One level at `scale` of the 800 x 1280 design screen. Returns an empty string or an error.
[[nodiscard]] std::string renderLevel(const RenderItem& item, const std::string& pngPath,
                                      float scale = 0.75f);

// A sheet of levels, `columns` across, each with its caption and figures.
[[nodiscard]] std::string renderSheet(const std::vector<RenderItem>& items, const std::string& title,
                                      const std::string& pngPath, int columns = 10, float scale = 0.3f);

}  // namespace levelkit
