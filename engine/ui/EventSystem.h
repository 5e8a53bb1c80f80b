#pragma once
// Turns the frame's pointers (mouse button 0 and touches) into interface
// events on the topmost element under them:
// - down goes to the first object, from the element up through its parents,
//   with a down handler (or else a click handler): the pressed object;
// - up goes to the pressed object; a click follows when the pointer is
//   released over the same click handler and no drag took over;
// - a drag begins once the pointer moved DragThreshold pixels from where it
//   went down, on the first object upwards with a drag handler; it gets
//   begin drag, drag every move, and end drag on release. A drag taken by
//   another object than the pressed one cancels the click (a list scrolled
//   by a finger that started on a button does not press the button).
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Canvas;
class InputSystem;

class EventSystem {
public:
    [[nodiscard]] static EventSystem* Current();

    [[nodiscard]] float DragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }

    // The topmost element under this pixel on any canvas (front canvases first).
    [[nodiscard]] GameObject* Raycast(Vec2 pixel) const;
    [[nodiscard]] bool IsPointerOverElement(Vec2 pixel) const { return Raycast(pixel) != nullptr; }
    // Some pointer is pressed or dragging.
    [[nodiscard]] bool AnyPointerActive() const { return !pointers_.empty(); }

    // Called by the interface system each frame.
    void SetCanvases(const std::vector<Canvas*>& frontToBack) { canvases_.assign(frontToBack.begin(), frontToBack.end()); }
    void Process(const InputSystem& input);

    // Pointer steps (also what Process calls).
    void PointerDown(int id, Vec2 pixel);
    void PointerMove(int id, Vec2 pixel);
    void PointerUp(int id, Vec2 pixel, bool canceled = false);

private:
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> press;
        Ref<GameObject> click;
        Ref<GameObject> drag;
    };
    Pointer* Find(int id);
    void Forget(int id);

    std::vector<Canvas*> canvases_;
    std::vector<Pointer> pointers_;
    float dragThreshold_ = 10.0f;
    bool mouseWasDown_ = false;
};

}  // namespace engine
