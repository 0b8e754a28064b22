/*
 * Builds a board cell from three stacked pictures: its own frame, an overlay and a solution
 * colour, the last two hidden at first. The board switches the overlay while pieces move and the
 * colour when a hint is given.
 */
#include "Classes/block/puzzle/BlockCell.h"

#include "Classes/block/frame/LayerTags.h"
#include "Classes/block/puzzle/rules/HexGrid.h"
#include "engine/base/StringFormat.h"

BlockCell* BlockCell::create(int color, int column, int row) {
    auto* cell = new BlockCell();
    // Set before init, which picks the frames by colour.
    cell->color = color;
    cell->column = column;
    cell->row = row;
    if (cell->init()) {
        cell->autorelease();
        return cell;
    }
    delete cell;
    return nullptr;
}

bool BlockCell::init() {
    if (isFixed()) {
        // A missing frame makes init fail, and create then returns null.
        if (!initWithSpriteFrameName("HexColor13.png")) return false;
    } else if (!initWithSpriteFrameName("Hexagonal.png")) {
        return false;
    }
    qv::Size size = getContentSize();
    qv::Vec2 centre(size.width / 2, size.height / 2);

    overlaySprite = qv::Sprite::createWithSpriteFrameName("Hexagonal.png");
    if (!overlaySprite) return false;
    overlaySprite->setPosition(centre);
    addChild(overlaySprite, zorder::kCellOverlay);
    overlaySprite->setVisible(false);

    colorSprite = qv::Sprite::createWithSpriteFrameName(qv::format("HexColor%d.png", color));
    if (!colorSprite) return false;
    colorSprite->setPosition(centre);
    addChild(colorSprite, zorder::kCellColour);
    colorSprite->setVisible(false);
    colorSprite->setOpacity(150);
    return true;
}

bool BlockCell::isFixed() const {
    return color == rules::kFixedColour;
}

void BlockCell::showAlphaWithName(const std::string& frameName) {
    overlaySprite->setSpriteFrame(frameName);
    overlaySprite->setVisible(true);
    // Callers that want a solid cover raise the opacity to 255 after this call.
    overlaySprite->setOpacity(100);
}

void BlockCell::hideAlphaSprite() {
    overlaySprite->setVisible(false);
}
