/*
 * Turns touch and mouse state into pointer events. Process feeds PointerDown, PointerMove and
 * PointerUp, which share one record per pressed id in pointers_: down raycasts and stores the
 * press, click and drag targets, a move updates the record and may start a drag, and up removes it
 * and sends the closing events. Targets are chosen at the press; the raycast on release only
 * decides whether a click follows. Raycasts see just the canvases last given to SetCanvases, in
 * that order.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Components that are not live are left out, so an object whose handlers are all disabled counts
// as having none and FindUp continues to its parent.
template <typename I>
std::vector<I*> HandlersOn(GameObject& go) {
    std::vector<I*> out;
    for (const auto& c : go.Components()) {
        if (!c->IsLive()) continue;
        if (auto* h = dynamic_cast<I*>(c.get())) out.push_back(h);
    }
    return out;
}

template <typename I>
GameObject* FindUp(GameObject* go) {
    for (; go != nullptr; go = go->transform().Parent() ? &go->transform().Parent()->gameObject() : nullptr) {
        if (!HandlersOn<I>(*go).empty()) return go;
    }
    return nullptr;
}

// Checks the target at the moment of delivery, because an earlier handler may have destroyed or
// deactivated it since it was chosen.
template <typename I, typename F>
void Execute(GameObject* go, F&& call) {
    if (go == nullptr || go->IsDestroyed() || !go->ActiveInHierarchy()) return;
    // Collected first: a handler may add or remove components.
    for (I* h : HandlersOn<I>(*go)) call(*h);
}

}  // namespace

EventSystem* EventSystem::Current() {
    World* w = World::Current();
    if (w == nullptr) return nullptr;
    auto* ui = w->GetSystem<UiSystem>();
    return ui != nullptr ? &ui->Events() : nullptr;
}

// The first canvas with a hit wins, so list order decides what covers what. Entries are used
// unchecked: they must be live canvases.
GameObject* EventSystem::Raycast(Vec2 pixel) const {
    for (const Canvas* c : canvases_) {
        if (GameObject* hit = c->Raycast(pixel)) return hit;
    }
    return nullptr;
}

EventSystem::Pointer* EventSystem::Find(int id) {
    for (auto& p : pointers_) {
        if (p.data.pointerId == id) return &p;
    }
    return nullptr;
}

void EventSystem::Forget(int id) {
    std::erase_if(pointers_, [id](const Pointer& p) { return p.data.pointerId == id; });
}

void EventSystem::Process(const InputSystem& input) {
    // Touches first, then the mouse; each by its own phases.
    for (const Touch& t : input.Touches()) {
        switch (t.phase) {
            case TouchPhase::Began: PointerDown(t.fingerId, t.position); break;
            case TouchPhase::Moved: PointerMove(t.fingerId, t.position); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended: PointerUp(t.fingerId, t.position); break;
            case TouchPhase::Canceled: PointerUp(t.fingerId, t.position, true); break;
        }
    }
    const Vec2 mouse = input.MousePosition();
    // The mouse is pointer -1. Release is tested outside the else chain, so a press and release
    // seen in the same frame still give both a down and an up.
    if (input.MouseButtonDown(0)) {
        PointerDown(-1, mouse);
    } else if (input.MouseButton(0)) {
        PointerMove(-1, mouse);
    }
    if (input.MouseButtonUp(0)) PointerUp(-1, mouse);
}

void EventSystem::PointerDown(int id, Vec2 pixel) {
    if (Find(id) != nullptr) PointerUp(id, pixel, true);  // a lost up: end the old press first
    Pointer p;
    p.data.pointerId = id;
    p.data.position = pixel;
    p.data.pressPosition = pixel;
    p.data.eligibleForClick = true;
    GameObject* hit = Raycast(pixel);
    p.data.pointerHit = hit;
    GameObject* down = FindUp<IPointerDownHandler>(hit);
    GameObject* click = FindUp<IPointerClickHandler>(hit);
    // With no down handler above the hit, the click handler's object becomes the pressed one,
    // which PointerUp requires before it sends a click.
    GameObject* press = down != nullptr ? down : click;
    p.press = press;
    p.click = click;
    p.drag = FindUp<IDragHandler>(hit);
    p.data.pointerPress = press;
    p.data.pointerDrag = p.drag.Get();
    // Recorded before the handler runs, so the handler already finds this pointer active. It
    // receives a copy of the data, not the stored record.
    pointers_.push_back(p);
    PointerEventData data = p.data;
    Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
}

void EventSystem::PointerMove(int id, Vec2 pixel) {
    Pointer* p = Find(id);
    if (p == nullptr) return;
    const Vec2 delta = pixel - p->data.position;
    // A pointer that has not moved sends nothing, not even to a drag in progress.
    if (delta.x == 0.0f && delta.y == 0.0f) return;
    p->data.delta = delta;
    p->data.position = pixel;
    p->data.pointerHit = Raycast(pixel);
    GameObject* drag = p->drag.Get();
    if (drag == nullptr) return;
    if (!p->data.dragging) {
        // Measured from the press point, not the last position: at the default threshold of 10,
        // moves to 6 and then 12 pixels away begin the drag on the second, whose delta is only 6.
        if (Vec2::Distance(pixel, p->data.pressPosition) < dragThreshold_) return;
        p->data.dragging = true;
        if (p->press.Get() != drag) {
            // The drag takes over from a press elsewhere: release it without a click.
            PointerEventData up = p->data;
            Execute<IPointerUpHandler>(p->press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(up); });
            p->data.eligibleForClick = false;
            p->press.Reset();
            p->data.pointerPress = nullptr;
        }
        PointerEventData begin = p->data;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(begin); });
        p = Find(id);  // handlers may have pressed other pointers
        if (p == nullptr) return;
    }
    PointerEventData data = p->data;
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

// A canceled pointer still gets its up and end drag, so controls can leave their pressed or
// dragging state; only the click is withheld.
void EventSystem::PointerUp(int id, Vec2 pixel, bool canceled) {
    Pointer* found = Find(id);
    if (found == nullptr) return;
    // Copied and removed before any handler runs, so a handler that presses the same id again
    // starts a new record.
    Pointer p = *found;
    Forget(id);
    p.data.delta = pixel - p.data.position;
    p.data.position = pixel;
    GameObject* hit = Raycast(pixel);
    p.data.pointerHit = hit;
    GameObject* press = p.press.Get();
    PointerEventData data = p.data;
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // The release may land on another child, as long as the nearest click handler above it is the
    // one found at the press. A drag on the pressed object itself leaves the click eligible.
    if (!canceled && p.data.eligibleForClick && press != nullptr && p.click.Get() != nullptr &&
        FindUp<IPointerClickHandler>(hit) == p.click.Get()) {
        Execute<IPointerClickHandler>(p.click.Get(), [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    }
    if (p.data.dragging) {
        Execute<IEndDragHandler>(p.drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    }
}

}  // namespace engine
