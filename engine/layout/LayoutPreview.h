// The layout preview: one layout document drawn at one frame of its timeline into a PNG,
// with the software renderer, off screen (no display needed). The desktop program's
// "--preview LAYOUT --frame N --out FILE.png" calls it; so can tests and tools.
//
//   renderLayoutPreview("CSBs/gameScene.csb", 40, "/tmp/menu-open.png");
//
// The picture covers the document's design size (800 × 1280 unless the document says
// otherwise), one pixel a design unit unless a width is given; the root sits where the
// document places it, over an opaque background. Needs the resource root and search paths
// set as the game sets them, so that pictures and fonts are found.
#pragma once

#include <string>

#include "engine/base/Types.h"

namespace qv {

struct LayoutPreviewOptions {
    int widthPx = 0;  // 0: the design width (one pixel a design unit); height follows
    Color4B background{40, 40, 48, 255};
};

// False, with a log line naming the file and the fault, when the document cannot be
// loaded, the frame is negative, or the picture cannot be drawn or written.
bool renderLayoutPreview(const std::string& path, int frame, const std::string& outPng,
                         const LayoutPreviewOptions& options = {});

}  // namespace qv
