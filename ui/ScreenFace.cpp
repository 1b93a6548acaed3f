/*
 * Answers questions about a screen from what its subclass supplies: tapPoint builds on namedNode,
 * while isOpen and topPopup build on openPopups. screenFaceOf works the other way, climbing from a
 * node to the nearest face.
 */
#include "ui/ScreenFace.h"

#include <algorithm>

#include "engine/Node.h"

using namespace engine;

namespace {
bool isShown(const Node* node) {
    // A hidden ancestor hides the node too, although the node's own flag stays set.
    for (const Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node->isRunning();
}
}  // namespace

bool ScreenFace::tapPoint(const std::string& name, Vec2& at) const {
    const Node* node = namedNode(name);
    if (!node || !isShown(node)) return false;
    const Size size = node->getContentSize();
    // Written only on success; a 100 by 40 node gives (50, 20) in its own space before the
    // conversion.
    at = node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
    return true;
}

bool ScreenFace::isOpen(const std::string& popup) const {
    const std::vector<std::string> open = openPopups();
    return std::find(open.begin(), open.end(), popup) != open.end();
}

std::string ScreenFace::topPopup() const {
    const std::vector<std::string> open = openPopups();
    return open.empty() ? std::string() : open.back();
}

ScreenFace* screenFaceOf(Node* node) {
    for (Node* n = node; n; n = n->getParent())
        if (auto* face = dynamic_cast<ScreenFace*>(n)) return face;
    return nullptr;
}
