// Free helpers over node trees that screens and tests share: finding a node by name
// anywhere below a root, and where a node sits on screen (design units, world space).
// Returned pointers are not retained; the tree owns the nodes.
#pragma once

#include <string_view>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace qv::ui {

// The first node named `name` in a depth-first walk from `root` (root included,
// children in drawing order, each subtree before the next sibling), or null.
[[nodiscard]] Node* seekNodeByName(Node* root, std::string_view name);
// The same node when it is a T, else null (a node of the name but another type is not
// searched past).
template <class T>
[[nodiscard]] T* seekByName(Node* root, std::string_view name) {
    return dynamic_cast<T*>(seekNodeByName(root, name));
}
// The first node with `tag` in the same walk, or null.
[[nodiscard]] Node* seekNodeByTag(Node* root, int tag);

// The node's position (its anchor point) in world space.
[[nodiscard]] Vec2 worldPosition(const Node* node);
// The centre of the node's content rectangle in world space: where a finger taps it.
[[nodiscard]] Vec2 worldCenter(const Node* node);
// The node's content rectangle in world space (the bounding box of its four corners).
[[nodiscard]] Rect worldBoundingBox(const Node* node);

}  // namespace qv::ui
