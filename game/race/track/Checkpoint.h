#pragma once
// A scoring area of the track (a trigger collider on the same object): every
// car body that enters it scores a point, whoever the car and whatever the
// state of the race.
#include "engine/core/Component.h"

namespace game {

class Checkpoint : public engine::Component {
public:
    explicit Checkpoint(bool otherSide = false) : pointOnOtherSide(otherSide) {}

    [[nodiscard]] bool PointOnOtherSide() const { return pointOnOtherSide; }
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    bool pointOnOtherSide;  // the score marker is drawn on the other side
};

}  // namespace game
