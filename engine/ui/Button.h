#pragma once
// A control that raises OnClick when clicked while interactable. Its target
// graphic is tinted while pressed and while not interactable.
#include "engine/core/Event.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    EventSink<>& OnClick() { return onClick_; }
    // A scripted click: raises OnClick whatever the pointer does.
    void Click() { onClick_.Raise(); }

    void OnPointerDown(PointerEventData& event) override;
    void OnPointerUp(PointerEventData& event) override;
    void OnPointerClick(PointerEventData& event) override;

private:
    Event<> onClick_;
};

}  // namespace engine
