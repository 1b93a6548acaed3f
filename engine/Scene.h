#pragma once
#include "engine/Node.h"

namespace engine {

// The root of what the director shows: covers the canvas, anchored bottom left.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
