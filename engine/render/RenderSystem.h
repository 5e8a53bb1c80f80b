#pragma once
// Draws every live Renderer of the world onto the display, in sorting order.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace engine {

class Display;
class Painter;
class Renderer;

struct RenderContext {
    Painter& painter;
    int width;   // pixels
    int height;
};

class RenderSystem : public System {
public:
    explicit RenderSystem(Display& display) : display_(display) {}

    void Render(World& world) override;
    void ComponentLiveChanged(Component& component, bool live) override;

    // Colour behind everything (and in letter-box bars).
    void SetClearColor(Color c) { clearColor_ = c; }
    [[nodiscard]] Color ClearColor() const { return clearColor_; }
    [[nodiscard]] Display& display() const { return display_; }

    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    [[nodiscard]] std::size_t Count() const { return renderers_.size(); }

private:
    struct Entry {
        Renderer* renderer;
        std::uint64_t serial;
    };
    Display& display_;
    Color clearColor_ = Color::Hex(0x1B1F2A);
    std::vector<Entry> renderers_;
    std::vector<Entry> sorted_;
    std::uint64_t serial_ = 0;
};

}  // namespace engine
