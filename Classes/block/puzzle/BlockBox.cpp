#include "Classes/block/puzzle/BlockBox.h"

BlockBox* BlockBox::create() {
    return qv::createAndInit<BlockBox>();
}

// The anchor stays at (0, 0): the cells sit relative to the piece's position, and the
// touch area is computed around that position by the board.
bool BlockBox::init() {
    return true;
}
