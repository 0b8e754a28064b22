// A piece: a node holding its cells (MoveBox children) and, while dragged, their
// shadows. Its content size is its touch area in the tray; `home` is where it rests there.
// The tray (touch bar) owns it, under the tag boardtag::kPieceBase + colour.
#pragma once

#include "engine/scene/Node.h"

class BlockBox : public qv::Node {
public:
    static BlockBox* create();
    bool init() override;

    qv::Vec2 home;  // position in the tray, touch-bar coordinates
    int color = 0;  // 1..12
};
