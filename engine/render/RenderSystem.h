#pragma once
// Draws every live Renderer of the world onto the display, in sorting order:
// the world through the main camera (letter-box bars around its viewport),
// then the interface over the whole screen. Without a camera the world view
// is centred on the origin and ten units high.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/render/IdleWork.h"
#include "engine/render/Renderer.h"
#include "engine/render/View.h"

namespace engine {

class Display;
class GameObject;
class Painter;
class RenderTexture;
class TriangleRasterizer;

class RenderSystem : public System {
public:
    explicit RenderSystem(Display& display);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void BeginFrame(World& world) override;
    void Render(World& world) override;
    void ComponentLiveChanged(Component& component, bool live) override;

    // Colour behind everything when there is no camera.
    void SetClearColor(Color c) { clearColor_ = c; }
    [[nodiscard]] Color ClearColor() const { return clearColor_; }
    [[nodiscard]] Display& display() const { return display_; }

    // Draws the world renderers (only those under root, when given) through
    // a view into an off-screen image, over the background colour.
    void RenderToTexture(RenderTexture& target, const View& view, Color background, const GameObject* root = nullptr);

    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    [[nodiscard]] std::size_t Count() const { return renderers_.size(); }

    [[nodiscard]] static View DefaultView(int pixelWidth, int pixelHeight);

    // Work done a piece after each frame that drew nothing (software screens
    // only: elsewhere no frame is known to be still, and the work waits).
    [[nodiscard]] IdleWork& WhenStill() { return idleWork_; }

    // Static renderers drawn first are kept in an image (on by default).
    void SetStaticCaching(bool on);
    // Draws the cached image again at the next frame (e.g. after the
    // renderer lost its textures; that case is caught by itself).
    void InvalidateStaticCache() { staticCacheLost_ = true; }
    // Puts back only the tiles of the image drawn over since the last frame
    // (software renderer; on by default). Off: the whole image every frame.
    void SetDirtyRestore(bool on) {
        dirtyRestore_ = on;
        screenHoldsCache_ = false;
    }
    // Draws the still image's triangles on the CPU into memory of its own and
    // puts it back straight into the screen (software screens; on by default).
    // Off, or when a static renderer draws anything else (a texture): through
    // SDL, as every other frame.
    void SetCpuStillImage(bool on) {
        cpuStill_ = on;
        staticKeys_.clear();
    }
    // A scene shown in place of another keeps the last picture on screen for
    // its first frame (nothing of it has started) and, while its still image
    // is built a few bands a frame, for the frames after (software screens,
    // the image on the CPU; at most a few frames): no frame takes the whole
    // build and the new scene never shows without its ground and road. So
    // do still renderers that the kept image has not seen (a track placed in
    // a scene already shown). On by
    // default; off builds the image in the first frame that shows it.
    void SetSpreadStillImage(bool on) { spreadStill_ = on; }
    // The screen no longer shows our last picture (a reset renderer, a window
    // surface made anew): there is nothing to keep for a new one. Any thread.
    void ForgetScreen() { screenLost_ = true; }
    // Frames that kept the last picture for a new scene (tests, benchmarks).
    [[nodiscard]] std::uint64_t HeldFrames() const { return heldFrames_; }
    // How often the still image was built on the CPU (tests, benchmarks).
    [[nodiscard]] std::uint64_t CpuStillBuilds() const { return cpuStillBuilds_; }
    // The still image as last built, 0xAARRGGBB row by row (tests); empty before the first.
    [[nodiscard]] std::vector<std::uint32_t> StillImagePixels() const;
    // Pixels of the still image copied to the screen so far (benchmarks).
    [[nodiscard]] std::uint64_t RestoredPixels() const { return restoredPixels_; }
    // How often that image was drawn again (tests, benchmarks).
    [[nodiscard]] std::uint64_t StaticRebuilds() const { return staticRebuilds_; }

private:
    struct Entry {
        Renderer* renderer;
        std::uint64_t serial;
    };
    void SortRenderers();
    // How many renderers, from the first, the still image holds.
    [[nodiscard]] std::size_t StaticPrefixLength() const;
    // Whether one of them is not in the image kept.
    [[nodiscard]] bool StaticRenderersAdded() const;
    // Whether the image kept shows something else than these renderers would
    // (their keys are left in keysScratch_).
    bool StillOutdated(RenderContext& inner, std::size_t prefix, const View& view, Color background);
    // Draws the static prefix from the cache; returns how many renderers it covered.
    std::size_t DrawStaticPrefix(RenderContext& ctx, const Camera* camera);
    enum class CpuStill { Drawn, NeedsSdl };
    // The first renderers' triangles drawn into pixels (stride pixels a row);
    // NeedsSdl when one of them drew through SDL.
    CpuStill RasteriseStill(RenderContext& inner, std::size_t prefix, Color background, std::uint32_t* pixels, int stride);
    // The same draws collected into the rasteriser, not yet drawn.
    CpuStill CollectStill(RenderContext& inner, std::size_t prefix, Color background, TriangleRasterizer& raster);
    void KeepMemoryStill(int w, int h);
    // The image just drawn into memory is the one kept (keys from keysScratch_).
    void CommitMemoryStill(const View& view, Color background);
    // True while this frame keeps the last picture for a new scene or a new still image.
    bool HoldForNewPicture(World& world, RenderContext& ctx, const Camera* camera);
    enum class Ahead { Ready, Built, Building };
    // Ready: nothing to build ahead (or it cannot be built on the CPU);
    // Built: finished in this call; Building: bands (or, when it may not
    // collect them this frame, the draws) are left for later frames.
    Ahead BuildStillAhead(RenderContext& ctx, const Camera* camera, std::chrono::steady_clock::time_point deadline, bool mayCollect);
    void DropPendingStill();

    Display& display_;
    Color clearColor_ = Color::Hex(0x1B1F2A);
    std::vector<Entry> renderers_;
    std::vector<Entry> sorted_;
    std::uint64_t serial_ = 0;

    bool staticCaching_ = true;
    std::unique_ptr<RenderTexture> staticCache_;
    std::vector<std::pair<const Renderer*, std::uint64_t>> staticKeys_;
    std::vector<std::pair<const Renderer*, std::uint64_t>> keysScratch_;
    View staticView_;
    Color staticBackground_{};
    std::uint64_t staticRebuilds_ = 0;
    SDL_Texture* still_ = nullptr;  // the image copied to the screen when SDL drew it: staticCache_'s
    bool cpuStill_ = true;
    std::uint64_t cpuStillBuilds_ = 0;
    // What SDL draws while the image is built on the CPU lands in the sink.
    std::unique_ptr<RenderTexture> sink_;
    // Where the screen's pixels can be reached, the image lives in memory of
    // our own, first touched by the drawing threads, and is put back row by
    // row: no texture to make (SDL clears a new one's 8 MB on the spot).
    std::unique_ptr<std::uint32_t[]> memoryStill_;
    int memoryW_ = 0;
    int memoryH_ = 0;
    std::uint64_t memorySerial_ = 0;
    bool stillInMemory_ = false;
    std::atomic<bool> staticCacheLost_{false};  // set from SDL's event watch, any thread
    bool software_ = false;
    bool dirtyRestore_ = true;
    bool screenHoldsCache_ = false;  // the screen shows the image, plus only what the damage tracker saw
    SDL_Rect lastCacheRect_{0, 0, 0, 0};
    std::vector<SDL_Rect> restoreRects_;
    std::uint64_t restoredPixels_ = 0;
    IdleWork idleWork_;

    // A new scene's still image, built a few bands a frame into memoryStill_.
    bool spreadStill_ = true;
    std::unique_ptr<TriangleRasterizer> pending_;
    std::vector<std::pair<const Renderer*, std::uint64_t>> pendingKeys_;
    View pendingView_;
    Color pendingBackground_{};
    std::uint64_t seenLoads_ = 0;
    int holdLeft_ = 0;
    bool drewFrame_ = false;  // the screen shows a picture of ours
    std::atomic<bool> screenLost_{false};  // set from SDL's event watch
    std::uint64_t heldFrames_ = 0;
    std::chrono::steady_clock::time_point frameStart_{};  // when this frame's step began
};

}  // namespace engine
