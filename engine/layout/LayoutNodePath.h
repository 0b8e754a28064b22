// How timelines and game code name a node of a loaded layout: "" (or ".") for the root
// itself, "Panel_4/Button_7" for a path of child names from the root, or a single name,
// which is a child of the root or else the first node of that name found below it
// (each child's subtree in turn, in child order). Names repeat in layouts ("Button_1" inside each gift
// box), so tracks and look-ups of such nodes use paths.
#pragma once

#include <string_view>

namespace qv {

class Node;

class LayoutNodePath {
public:
    // The node, or null. Not owned: the tree holds it.
    static Node* find(Node* root, std::string_view path);
};

}  // namespace qv
