#pragma once
#include "engine/Node.h"

namespace engine {

// The root of what the director shows: covers the canvas, anchored bottom left.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    // Transitions hold two scenes and hand over when they finish.
    virtual bool isTransition() const { return false; }
};

}  // namespace engine
