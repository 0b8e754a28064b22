/*
 * Free functions that search a node tree and convert node geometry to world space. They hold no
 * state, and a null node yields null or an empty value.
 */
#include "engine/ui/UIHelper.h"

#include <algorithm>

namespace qv::ui {

// Searches depth first, testing the root before its children, so with duplicate names the first
// match in that order wins.
Node* seekNodeByName(Node* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (Node* child : root->getChildren()) {
        if (Node* found = seekNodeByName(child, name)) return found;
    }
    return nullptr;
}

Node* seekNodeByTag(Node* root, int tag) {
    if (!root) return nullptr;
    if (root->getTag() == tag) return root;
    for (Node* child : root->getChildren()) {
        if (Node* found = seekNodeByTag(child, tag)) return found;
    }
    return nullptr;
}

Vec2 worldPosition(const Node* node) {
    if (!node) return {};
    const Node* parent = node->getParent();
    // A node's position is in its parent's space; without a parent it needs no conversion.
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

Rect worldBoundingBox(const Node* node) {
    if (!node) return {};
    AffineTransform t = node->getNodeToWorldTransform();
    Size s = node->getContentSize();
    // All four corners are needed because rotation can make any of them the extreme: a 10 x 20
    // node turned by 90 degrees gives a 20 x 10 box.
    Vec2 c[4] = {t.apply({0, 0}), t.apply({s.width, 0}), t.apply({0, s.height}),
                 t.apply({s.width, s.height})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Vec2 worldCenter(const Node* node) {
    if (!node) return {};
    Size s = node->getContentSize();
    return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

}  // namespace qv::ui
