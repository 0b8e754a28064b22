// One finger on the screen, from touch-down to lift-off. Locations are in design (world)
// coordinates, origin bottom left. The dispatcher owns the touch while the finger is down
// and hands the same object to every phase; a listener may retain it.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace qv {

class Touch : public Ref {
public:
    static Touch* create(int id, Vec2 location);

    [[nodiscard]] int getId() const { return id_; }
    [[nodiscard]] Vec2 getLocation() const { return location_; }
    [[nodiscard]] Vec2 getPreviousLocation() const { return previous_; }
    [[nodiscard]] Vec2 getStartLocation() const { return start_; }
    // Movement since the previous phase.
    [[nodiscard]] Vec2 getDelta() const { return location_ - previous_; }

    // The finger moved to `location` (the dispatcher calls this before each phase).
    void setLocation(Vec2 location);

private:
    Touch() = default;
    int id_ = 0;
    Vec2 location_, previous_, start_;
};

}  // namespace qv
