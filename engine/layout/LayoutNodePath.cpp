/*
 * Walks the scene tree from a given root, one child name at a time, or by a deeper search when the
 * path is a single name.
 */
#include "engine/layout/LayoutNodePath.h"

#include "engine/scene/Node.h"

namespace qv {

Node* LayoutNodePath::find(Node* root, std::string_view path) {
    if (!root) return nullptr;
    if (path.empty() || path == ".") return root;
    if (path.find('/') == std::string_view::npos) {
        if (Node* n = root->getChildByName(path)) return n;
        return root->getChildByNameRecursive(path);
    }
    Node* n = root;
    while (n && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // Empty and "." parts are skipped, so "/A//B/" leads to the same node as "A/B".
        if (!part.empty() && part != ".") n = n->getChildByName(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return n;
}

}  // namespace qv
