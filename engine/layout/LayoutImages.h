// Pictures named by layout documents and skeletal-animation files: finds them (registering
// an atlas plist the first time one of its frames is asked for) and puts them on nodes.
// A picture that cannot be found gives a log line and leaves the node as it is, so the
// node keeps its name and place and simply draws nothing.
#pragma once

#include <string>

#include "engine/layout/LayoutJson.h"
#include "engine/scene/SpriteFrame.h"

namespace qv {

class Node;

class LayoutImages {
public:
    // Registers the frames of `plist` unless they are already (nothing for an empty name).
    static void registerAtlas(const std::string& plist, const std::string& source);
    // The picture can be found (its atlas registered first when it names one).
    [[nodiscard]] static bool exists(const layoutjson::ImageRef& ref);
    // The frame for `ref`, or null (with a log line naming `source` and the picture).
    static SpriteFrame* find(const layoutjson::ImageRef& ref, const std::string& source);
    // Shows `ref` on a sprite or an image view; false when the picture is missing or the
    // node shows no picture.
    static bool apply(Node* node, const layoutjson::ImageRef& ref, const std::string& source);
};

}  // namespace qv
