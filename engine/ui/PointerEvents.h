#pragma once
// Pointer events of the interface and the interfaces components implement
// to receive them. Positions are screen pixels, y down, as Input reports.
// Every live component of the receiving object that implements the
// interface is called.
#include "engine/core/Math.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = -1;      // -1 the mouse, else the finger id
    Vec2 position;           // now
    Vec2 pressPosition;      // where it went down
    Vec2 delta;              // since the last event of this pointer
    bool dragging = false;
    bool eligibleForClick = false;
    GameObject* pointerPress = nullptr;  // object that took the press
    GameObject* pointerDrag = nullptr;   // object that takes the drag
    GameObject* pointerHit = nullptr;    // topmost element under the pointer now
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& event) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& event) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& event) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& event) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& event) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& event) = 0;
};

}  // namespace engine
