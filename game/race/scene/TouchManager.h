#pragma once
// The race's touch input: a finger put down on a car taps every object under
// it (their OnTap), a lifted finger is announced to everyone. The mouse counts
// as finger 0 until the first real touch of the scene. Presses on the
// display's own buttons never reach the cars below them.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace game {

// Something in the race that a finger can tap (found on the hit collider's object).
class ITappable {
public:
    virtual ~ITappable() = default;
    virtual void OnTap(int fingerId) = 0;
};

class TouchManager : public engine::Component {
public:
    static constexpr int MouseFinger = 0;

    static engine::EventSink<int>& OnTapUpAnywhere() { return onTapUpAnywhere; }
    static engine::EventSink<>& OnAllTapUp() { return onAllTapUp; }

    // Delivers a tap at a screen pixel (y down) to the objects under it.
    static void TriggerTarget(int fingerId, engine::Vec2 screenPosition);
    [[nodiscard]] bool Touching() const { return touching; }

    void Update() override;

private:
    static inline engine::Event<int> onTapUpAnywhere;
    static inline engine::Event<> onAllTapUp;
    bool touching = false;
};

}  // namespace game
