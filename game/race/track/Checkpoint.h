#pragma once
// A scoring area of the track (a trigger collider on the same object): every
// car body that enters it scores a point, whoever the car and whatever the
// state of the race. The race reads the entries after the physics step
// (RaceContacts); the area itself only says on which side its marker goes.
#include "engine/core/Component.h"

namespace game {

class Checkpoint : public engine::Component {
public:
    explicit Checkpoint(bool otherSide = false) : pointOnOtherSide(otherSide) {}

    [[nodiscard]] bool PointOnOtherSide() const { return pointOnOtherSide; }

private:
    bool pointOnOtherSide;  // the score marker is drawn on the other side
};

}  // namespace game
