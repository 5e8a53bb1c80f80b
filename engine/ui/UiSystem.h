#pragma once
// The interface module of a world: lays out the live canvases and delivers
// pointer events at the start of each frame (after input was gathered), and
// answers the input's "is the pointer over an element" question. Installed
// by the first canvas (or explicitly, before the first frame).
#include <memory>
#include <vector>

#include "engine/core/System.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class Canvas;

class UiSystem : public System {
public:
    UiSystem();
    // The world's interface system, installed on first use.
    static UiSystem& Of(World& world);

    [[nodiscard]] EventSystem& Events() { return events_; }
    // Live root canvases, front (drawn last) first.
    [[nodiscard]] std::vector<Canvas*> CanvasesFrontToBack() const;
    void LayoutAll();

    void BeginFrame(World& world) override;
    void ComponentLiveChanged(Component& component, bool live) override;

private:
    void FillFrontToBack(std::vector<Canvas*>& out) const;

    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> frontToBack_;  // the frame's order, kept for its room
    EventSystem events_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool hooked_ = false;
};

}  // namespace engine
