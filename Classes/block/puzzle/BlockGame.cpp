#include "Classes/block/puzzle/BlockGame.h"

#include <cmath>
#include <string>

#include "Classes/block/frame/StoredState.h"
#include "Classes/block/puzzle/BlockBox.h"
#include "Classes/block/puzzle/BlockCell.h"
#include "Classes/block/puzzle/MoveBox.h"
#include "Classes/block/puzzle/rules/GridGeometry.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/StringFormat.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/platform/Random.h"
#include "engine/scene/Director.h"

using namespace qv;

BlockCell* BlockGame::BlockBgArr[7][9] = {};
MoveBox* BlockGame::MoveBoxArr[13][50] = {};
int BlockGame::m_level = 0;

namespace {
constexpr Vec2 kDragLift{0, 150};
constexpr float kDragScale = 2.0f;
constexpr int kDragZ = 100;
constexpr int kRestZ = 10;
constexpr Vec2 kAnchorCorrection{45, 40};
constexpr float kSnapDistance = 80;
constexpr float kReturnTime = 0.2f;
constexpr int kShadowTagBase = 18000;
constexpr int kPieceTagBase = 500;

template <class F>
void forEachCell(F&& f) {
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 9; ++c)
            if (BlockCell* cell = BlockGame::BlockBgArr[r][c]) f(cell);
}
}  // namespace

// ------------------------------------------------------------------ building

BlockGame* BlockGame::creatWithLevel(int level, const rules::LevelElement& board,
                                     const rules::LevelElement& tray) {
    auto* game = new BlockGame();
    if (game->Layer::init() && game->initWithSurfaceChild(level, board, tray)) {
        game->autorelease();
        return game;
    }
    delete game;
    return nullptr;
}

bool BlockGame::initWithSurfaceChild(int level, const rules::LevelElement& board,
                                     const rules::LevelElement& tray) {
    currentBox = nullptr;
    canPlace = false;
    for (auto& row : MoveBoxArr)
        for (auto& e : row) e = nullptr;
    for (auto& row : BlockBgArr)
        for (auto& e : row) e = nullptr;
    for (auto& row : shadowTable)
        for (auto& e : row) e = nullptr;
    for (int i = 0; i < 13; ++i) {
        trayColors[i] = 0;
        mapColors[i] = 0;
        colorHinted[i] = false;
    }
    m_level = level;
    boardElement_ = &board;
    trayElement_ = &tray;
    returning = false;
    initMap(level);
    boardElement_ = trayElement_ = nullptr;
    return true;
}

void BlockGame::initMap(int) {
    Size v = Director::getInstance()->getVisibleSize();
    if (boardElement_->colorText) colorCount = boardElement_->color();
    auto list = rules::colourList(*boardElement_, colorCount);
    for (size_t i = 0; i < list.size() && i < 13; ++i) mapColors[i] = list[i];

    for (const rules::LevelCell& lc : rules::elementCells(*boardElement_, rules::ElementKind::Board)) {
        BlockCell* cell = BlockCell::create(lc.colour, lc.pos.column, lc.pos.row);
        if (!cell) continue;  // the atlas is missing a frame: the log says which
        Vec2 p = rules::boardCellPosition(lc.pos, cell->getContentSize(), v);
        cell->setPosition(p);
        Sprite* shadow = Sprite::createWithSpriteFrameName("Hexagonal_Bottom.png");
        if (shadow) {
            shadow->setPosition(p);
            shadow->setScale(1.0f);
            addChild(shadow, 1);
            shadowList.push_back(shadow);
            shadowTable[lc.pos.row][lc.pos.column] = shadow;
        }
        addChild(cell, 2);
        BlockBgArr[lc.pos.row][lc.pos.column] = cell;
    }

    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(false);
    listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchesBegan(t, e); };
    listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchesMoved(t, e); };
    listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchesEnded(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);

    autoVec();
    initTouchBar();
}

Vec2 BlockGame::autoVec() {
    Size v = Director::getInstance()->getVisibleSize();
    auto centreOf = [](const std::vector<Vec2>& ps) {
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (Vec2 p : ps) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        return Vec2((maxX + minX) / 2, (maxY + minY) / 2);
    };
    std::vector<Vec2> cells, shadows;
    forEachCell([&](BlockCell* c) { cells.push_back(c->getPosition()); });
    for (auto& row : shadowTable)
        for (Sprite* s : row)
            if (s) shadows.push_back(s->getPosition());
    if (cells.empty()) return {};
    // The target is the middle of the band between V.height / 2 - 100 and the top.
    auto shiftFor = [&](Vec2 centre) {
        return Vec2(centre.x - v.width / 2,
                    centre.y - (v.height - (v.height / 2 - 100)) / 2 - (v.height / 2 - 100));
    };
    Vec2 d = shiftFor(centreOf(cells));
    Vec2 shadowCentre = shadows.empty() ? Vec2() : centreOf(shadows);
    Vec2 ds = shiftFor(shadowCentre);
    forEachCell([&](BlockCell* c) { c->setPosition(c->getPosition() - d); });
    for (auto& row : shadowTable)
        for (Sprite* s : row)
            if (s) s->setPosition(s->getPosition() - ds);
    return shadowCentre;
}

void BlockGame::initTouchBar() {
    Size v = Director::getInstance()->getVisibleSize();
    touchBar = Node::create();
    touchBar->setPosition(rules::touchBarOrigin(v));
    touchBar->setContentSize({800, 200});
    touchBar->setScale(rules::touchBarScaleX(v), 1.0f);
    addChild(touchBar, 10);

    trayBackground = Sprite::create("xiaoyuanshudiban.png");
    if (trayBackground) {
        trayBackground->setScale(408.0f / trayBackground->getContentSize().height);
        trayBackground->setPosition(touchBar->getPosition() + Vec2(v.width / 2, 0));
        addChild(trayBackground, 1);
    }

    if (trayElement_->colorText) colorCount = trayElement_->color();
    auto list = rules::colourList(*trayElement_, colorCount);
    for (size_t i = 0; i < list.size() && i < 13; ++i) trayColors[i] = list[i];

    // The grey hexagons: the empty places of the pieces.
    Size frame = rules::kCellFrame;
    if (Sprite* probe = Sprite::createWithSpriteFrameName("Hexagonal.png")) frame = probe->getContentSize();
    auto trayCells = rules::elementCells(*trayElement_, rules::ElementKind::Tray);
    for (const rules::LevelCell& lc : trayCells) {
        if (Sprite* hex = Sprite::createWithSpriteFrameName("Hexagonal.png")) {
            hex->setPosition(rules::trayCellPosition(lc.pos, frame, v));
            hex->setScale(0.5f);
            touchBar->addChild(hex, 2);
        }
    }

    for (int j = 1; j <= colorCount && j <= 13; ++j) {
        int k = trayColors[j - 1];
        if (k < 1 || k > 12) continue;  // the loader refuses such levels; belt and braces
        BlockBox* box = BlockBox::create();
        box->color = k;
        int count = 0;
        float maxX = -10000, maxY = -10000, minX = 10000, minY = 10000;
        for (const rules::LevelCell& lc : trayCells) {
            if (lc.colour != k || count >= 50) continue;
            Vec2 p = rules::trayCellPosition(lc.pos, frame, v);
            maxX = std::max(maxX, p.x);
            maxY = std::max(maxY, p.y);
            minX = std::min(minX, p.x);
            minY = std::min(minY, p.y);
            MoveBox* cell = MoveBox::create(k, lc.pos.column, lc.pos.row);
            if (!cell) continue;
            MoveBoxArr[k][count] = cell;
            cell->setPosition(p);
            ++count;
        }
        box->setContentSize({maxX - minX + 45, maxY - minY + 40});
        Vec2 centre((maxX + minX) / 2, (maxY + minY) / 2);
        box->setPosition(centre);
        box->home = centre;
        for (int n = 0; n < 50; ++n) {
            MoveBox* cell = MoveBoxArr[k][n];
            if (!cell || cell->color != k) continue;
            cell->setPosition(cell->getPosition() - centre);
            cell->setScale(0.5f);
            box->addChild(cell, 100);
        }
        touchBar->addChild(box, kRestZ, k + kPieceTagBase);
    }
}

// ------------------------------------------------------------------ dragging

float BlockGame::getdistanceWithPosition(Vec2 a, Vec2 b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y));
}

void BlockGame::playEffect(const char* name) const {
    if (state::soundOn.get()) AudioEngine::getInstance().playEffect(name, false, 1.0f, 0.0f, 1.0f);
}

void BlockGame::addDragShadows(BlockBox* box) {
    for (int n = 0; n < 50; ++n) {
        MoveBox* c = MoveBoxArr[box->color][n];
        if (!c) continue;
        if (Sprite* s = Sprite::createWithSpriteFrameName("MoveBox_Bottom.png")) {
            s->setPosition(c->getPosition());
            s->setScale(0.5f);
            box->addChild(s, 0, kShadowTagBase + n);
        }
    }
}

bool BlockGame::onTouchesBegan(Touch* touch, Event*) {
    playEffect("audio_shape_Choice.ogg");
    if (!touchEnabled || returning) return false;
    if (currentBox) {
        currentBox->setScale(1.0f);
        currentBox = nullptr;
    }
    Vec2 t = touchBar->convertToNodeSpace(touch->getLocation());

    // A placed piece is lifted by touching any of its cells.
    for (int r = 0; r < 7; ++r) {
        for (int c = 0; c < 9; ++c) {
            BlockCell* cell = BlockBgArr[r][c];
            if (!cell || !cell->filled || cell->fixed) continue;
            Vec2 local = cell->convertToNodeSpace(touch->getLocation());
            Size s = cell->getContentSize();
            if (!(local.x > 0 && local.x < s.width && local.y > 0 && local.y < s.height)) continue;
            int fill = cell->fillColor;
            forEachCell([&](BlockCell* b) {
                if (b->fillColor == fill) {
                    b->filled = false;
                    b->hideAlphaSprite();
                }
            });
            currentBox = dynamic_cast<BlockBox*>(touchBar->getChildByTag(fill + kPieceTagBase));
            if (currentBox) {
                currentBox->setVisible(true);
                currentBox->setScale(kDragScale);
                currentBox->setLocalZOrder(kDragZ);
                currentBox->setPosition(t + kDragLift);
                addDragShadows(currentBox);
            }
            return true;
        }
    }

    // A piece in the tray.
    for (int j = 0; j < colorCount && j < 13; ++j) {
        auto* box = dynamic_cast<BlockBox*>(touchBar->getChildByTag(trayColors[j] + kPieceTagBase));
        if (!box || !box->isVisible()) continue;
        Vec2 p = box->getPosition();
        Size s = box->getContentSize();
        if (t.x > p.x - s.width / 2 && t.x < p.x + s.width / 2 && t.y > p.y - s.height / 2 &&
            t.y < p.y + s.height / 2) {
            currentBox = box;
            box->setScale(kDragScale);
            box->setLocalZOrder(kDragZ);
            box->setPosition(t + kDragLift);
            addDragShadows(box);
            break;
        }
    }
    return true;
}

void BlockGame::onTouchesMoved(Touch* touch, Event*) {
    if (!touchEnabled || returning || !currentBox) return;
    Vec2 t = touchBar->convertToNodeSpace(touch->getLocation());
    currentBox->setPosition(t + kDragLift);
    canPlace = false;
    forEachCell([](BlockCell* c) { c->selected = false; });

    std::vector<MoveBox*> cells;
    for (MoveBox* m : MoveBoxArr[currentBox->color])
        if (m) cells.push_back(m);
    float best = 99999;
    std::vector<BlockCell*> target;
    if (!cells.empty()) {
        MoveBox* anchor = cells[0];
        Vec2 p = anchor->convertToWorldSpace({0, 0}) + kAnchorCorrection;
        for (int r = 0; r < 7; ++r) {
            for (int c = 0; c < 9; ++c) {
                BlockCell* b = BlockBgArr[r][c];
                if (!b || b->filled) continue;
                float d = getdistanceWithPosition(p, b->getPosition());
                if (!(d < kSnapDistance && d < best)) continue;
                std::vector<BlockCell*> fp{b};
                for (size_t i = 1; i < cells.size(); ++i) {
                    rules::GridPos at = rules::anchorLanding({anchor->row, anchor->column},
                                                             {cells[i]->row, cells[i]->column}, {r, c});
                    if (!rules::onBoard(at)) continue;
                    BlockCell* m = BlockBgArr[at.row][at.column];
                    if (m && !m->filled) fp.push_back(m);
                }
                if (fp.size() == cells.size()) {
                    best = d;
                    target = fp;
                }
            }
        }
    }
    if (!target.empty()) {
        canPlace = true;
        for (BlockCell* b : target) b->selected = true;
    } else {
        canPlace = false;
        forEachCell([](BlockCell* b) {
            if (!b->filled) {
                b->selected = false;
                b->hideAlphaSprite();
            }
        });
    }
    if (canPlace) {
        std::string frame = qv::format("HexColor%d.png", currentBox->color);
        forEachCell([&](BlockCell* b) {
            if (b->selected)
                b->showAlphaWithName(frame);
            else if (!b->filled)
                b->hideAlphaSprite();
        });
    }
}

void BlockGame::onTouchesEnded(Touch*, Event*) {
    if (!touchEnabled || !currentBox) return;
    for (int n = 0; n < 50; ++n) currentBox->removeChildByTag(kShadowTagBase + n);
    BlockBox* box = currentBox;
    if (canPlace) {
        bool allFilled = true;
        std::string frame = qv::format("HexColor%d.png", box->color);
        forEachCell([&](BlockCell* b) {
            if (b->selected) {
                b->showAlphaWithName(frame);
                b->overlaySprite->setOpacity(255);
                b->fillColor = box->color;
                b->filled = true;
                playEffect("audio_shape_complete1.ogg");
            }
            if (!b->filled) allFilled = false;
        });
        canPlace = false;
        box->setVisible(false);
        currentBox = nullptr;
        if (allFilled) winAction();
        return;
    }
    returning = true;
    touchEnabled = false;
    box->runAction(Sequence::create(
        Spawn::create(MoveTo::create(kReturnTime, box->home), ScaleTo::create(kReturnTime, 1.0f)),
        CallFunc::create([this, box] {
            box->setLocalZOrder(kRestZ);
            returning = false;
            touchEnabled = true;
            playEffect("audio_shape_give_up.ogg");
        })));
    box->setLocalZOrder(kRestZ);
    currentBox = nullptr;
}

// ------------------------------------------------------------------ completion, retry, skip

void BlockGame::winAction() {
    Size v = Director::getInstance()->getVisibleSize();
    touchBar->setVisible(false);
    if (trayBackground) trayBackground->setVisible(false);
    if (callbacks_.completionStarted) callbacks_.completionStarted();
    for (Sprite* s : shadowList) s->removeFromParent();
    shadowList.clear();
    for (auto& row : shadowTable)
        for (auto& s : row) s = nullptr;
    Random& rnd = Random::getInstance();
    forEachCell([&](BlockCell* cell) {
        int a = rnd.randomInt(0, 600) - 300;
        int height = rnd.randomInt(500, 600);
        int rotation = rnd.randomInt(0, 720) - 360;
        cell->runAction(Spawn::create(
            JumpTo::create(1.5f, cell->getPosition() + Vec2(float(a), -v.height), float(height), 1),
            RotateBy::create(1.5f, float(rotation))));
    });
    runAction(Sequence::create(DelayTime::create(2.0f), CallFunc::create([this] {
                                   if (callbacks_.completionPopupDue) callbacks_.completionPopupDue();
                               })));
}

void BlockGame::reTry() {
    if (returning) return;
    forEachCell([](BlockCell* b) {
        if (b->fixed) return;
        b->showAlphaWithName("Hexagonal.png");
        b->fillColor = 0;
        b->filled = false;
    });
    for (int k = 0; k <= 12; ++k) {
        auto* box = dynamic_cast<BlockBox*>(touchBar->getChildByTag(k + kPieceTagBase));
        if (!box) continue;
        returning = true;
        box->setVisible(true);
        box->runAction(Sequence::create(
            Spawn::create(MoveTo::create(kReturnTime, box->home), ScaleTo::create(kReturnTime, 1.0f)),
            CallFunc::create([this, box] {
                box->setLocalZOrder(kRestZ);
                returning = false;
            })));
    }
}

void BlockGame::fillSolutionCells(int colour) {
    std::string frame = qv::format("HexColor%d.png", colour);
    forEachCell([&](BlockCell* b) {
        if (b->fixed || b->color != colour) return;
        b->showAlphaWithName(frame);
        b->overlaySprite->setOpacity(255);
        b->fillColor = colour;
        b->filled = true;
    });
    if (Node* box = touchBar->getChildByTag(colour + kPieceTagBase)) box->setVisible(false);
}

void BlockGame::nextLevelAction() {
    if (callbacks_.skipStarted) callbacks_.skipStarted();
    touchEnabled = false;
    reTry();
    float delay = 0.2f;
    for (int k = 0; k <= 12; ++k) {
        Node* box = touchBar->getChildByTag(k + kPieceTagBase);
        if (!box) continue;
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        bool any = false;
        forEachCell([&](BlockCell* b) {
            if (b->fixed || b->color != k) return;
            Vec2 p = b->getPosition();
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
            any = true;
        });
        if (!any) continue;
        Vec2 target = Vec2((minX + maxX) / 2, (minY + maxY) / 2) - touchBar->getPosition();
        box->runAction(
            Sequence::create(DelayTime::create(delay),
                             Spawn::create(MoveTo::create(0.3f, target), ScaleTo::create(0.3f, 2.0f)),
                             CallFunc::create([this, k] { fillSolutionCells(k); })));
        delay += 1.0f;
    }
    runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([this] { winAction(); })));
}

// ------------------------------------------------------------------ hints

bool BlockGame::doPodintOut() {
    int chosen = -1, k = 0;
    for (int j = 0; j < 13 && chosen < 0; ++j) {
        int colour = mapColors[j];
        if (colour == 0 || colorHinted[j]) continue;
        bool open = false;
        forEachCell([&](BlockCell* b) {
            if (b->color != colour || b->fixed || b->hinted) return;
            if (!b->filled || b->fillColor != colour) open = true;
        });
        if (open) {
            chosen = j;
            k = colour;
        }
    }
    if (chosen < 0) return false;
    forEachCell([&](BlockCell* b) {
        if (b->fixed || b->color != k) return;
        Sprite* s = b->colorSprite;
        s->setVisible(true);
        s->runAction(Sequence::create(
            MoveBy::create(0.0f, Vec2(0, 100)), MoveBy::create(0.5f, Vec2(0, -100)), CallFunc::create([s] {
                s->runAction(RepeatForever::create(
                    Sequence::create(FadeOut::create(0.5f), FadeTo::create(0.5f, 100))));
            })));
        b->hinted = true;
    });
    colorHinted[chosen] = true;
    return true;
}
