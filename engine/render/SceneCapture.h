// Off-screen pictures of a scene: the running scene (or any node tree) drawn by the
// software renderer into RGBA pixels or a PNG file. The design width maps to the picture's
// width, so a 400-pixel-wide capture of the 800-unit design is drawn at half scale.
// Needs no display. Used by tests, the layout preview and the game's screenshot sharing.
//
//   renderSceneToPNG(nullptr, 800, 1280, writable + "facebook/share01.png");
#pragma once

#include <string>

#include "engine/base/Types.h"
#include "engine/render/Image.h"

namespace qv {

class Node;

// `root` null means the director's running scene. False (with a log line) when there is
// nothing to draw or no renderer could be made.
bool renderSceneToImage(Node* root, int widthPx, int heightPx, Image& out,
                        Color4B clear = Color4B(0, 0, 0, 255));
bool renderSceneToPNG(Node* root, int widthPx, int heightPx, const std::string& path,
                      Color4B clear = Color4B(0, 0, 0, 255));

}  // namespace qv
