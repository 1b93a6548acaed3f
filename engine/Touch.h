#pragma once
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

// One finger. Locations are canvas points (origin bottom left, y up).
class Touch : public Ref {
public:
    Touch(int id, const Vec2& location) : id_(id), location_(location), previous_(location), start_(location) {}
    int getID() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void moveTo(const Vec2& location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Vec2 location_, previous_, start_;
};

using TouchSet = std::vector<Touch*>;

// Carries nothing today; kept so handlers have the usual two-argument shape.
class Event {};

}  // namespace engine
