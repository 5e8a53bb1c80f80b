#pragma once
// The race's touch input: a finger put down on a car taps every object under
// it (their OnTap), a lifted finger is announced to everyone. The mouse counts
// as finger 0 until the first real touch of the scene. Presses on the
// display's own buttons never reach the cars below them.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "game/race/cars/Tappable.h"

namespace game {

class TouchManager : public engine::Component {
public:
    static constexpr int MouseFinger = 0;

    static engine::EventSink<int>& OnTapUpAnywhere() { return FingerLifts::OnTapUpAnywhere(); }
    static engine::EventSink<>& OnAllTapUp() { return FingerLifts::OnAllTapUp(); }

    // Delivers a tap at a screen pixel (y down) to the objects under it.
    static void TriggerTarget(int fingerId, engine::Vec2 screenPosition);
    [[nodiscard]] bool Touching() const { return touching; }

    void Update() override;

private:
    bool touching = false;
};

}  // namespace game
