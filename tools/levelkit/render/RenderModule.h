// The drawing half of `levelkit render`, a module of its own (liblevelkit_render.so) so
// that only drawing loads SDL2 and its image and font libraries: the kit itself starts in
// no time and solves, checks and generates without them. Renderer.cpp loads the module on
// the first drawing; the module hands back this table. Both sides are built together, so
// the table is plain C++; `version` catches a stale module beside a newer kit.
#pragma once

#include <string>
#include <vector>

#include "tools/levelkit/Renderer.h"

namespace levelkit {

struct RenderModule {
    static constexpr int kVersion = 1;
    int version;
    std::string (*renderLevel)(const RenderItem& item, const std::string& pngPath, float scale);
    std::string (*renderSheet)(const std::vector<RenderItem>& items, const std::string& title,
                               const std::string& pngPath, int columns, float scale);
};

}  // namespace levelkit

// The module's one entry point.
extern "C" const levelkit::RenderModule* levelkit_render_module();
inline constexpr const char* kLevelkitRenderModuleEntry = "levelkit_render_module";
