#pragma once
// What the race's touch input offers the things on the track: a tap on the
// object (OnTap, found on the hit collider's object), and the lifts of every
// finger wherever they happen, so a held car knows when to let go.
#include "engine/core/Event.h"

namespace game {

class ITappable {
public:
    virtual ~ITappable() = default;
    virtual void OnTap(int fingerId) = 0;
};

class FingerLifts {
public:
    // A finger (the mouse as finger 0) was lifted anywhere.
    static engine::EventSink<int>& OnTapUpAnywhere() { return tapUpAnywhere; }
    // The last finger was lifted.
    static engine::EventSink<>& OnAllTapUp() { return allTapUp; }

private:
    friend class TouchManager;  // the race's touch input raises them
    static inline engine::Event<int> tapUpAnywhere;
    static inline engine::Event<> allTapUp;
};

}  // namespace game
