// The root of a screen: a node the size of the visible area that the director runs.
#pragma once

#include "engine/scene/Node.h"

namespace qv {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace qv
