/*
 * Draws every live renderer in sorted order, keeping the leading run of static ones as a single
 * still image so that most of the work is a copy. Each frame, Render sorts, lets HoldForNewPicture
 * decide whether the last picture stays up while BuildStillAhead works on a new image, and
 * otherwise has DrawStaticPrefix put the image back and draws the remaining renderers over it. The
 * image lives in memoryStill_ when rasterised on the CPU or in staticCache_ when SDL drew it;
 * stillInMemory_ and still_ tell which. StillOutdated leaves the current keys in keysScratch_, and
 * CommitMemoryStill takes them from there, so it must run after that check.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Backdrop.h"
#include "engine/render/Camera.h"
#include "engine/render/Damage.h"
#include "engine/render/Display.h"
#include "engine/render/DrawCalls.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenPixels.h"
#include "engine/render/TriangleRasterizer.h"

namespace engine {
namespace {

// Walks from t up through its parents, so root itself counts as under root. A null root matches
// everything, which is how RenderToTexture draws the whole world.
bool Under(const Transform& t, const GameObject* root) {
    if (root == nullptr) return true;
    for (const Transform* p = &t; p != nullptr; p = p->Parent()) {
        if (&p->gameObject() == root) return true;
    }
    return false;
}

// Frames a new picture may keep the last one: enough for its still image a few bands at a time even on one slow core.
constexpr int kMostFramesHeld = 12;
// Building the image ahead takes this much of a frame at most (a band more, at worst).
constexpr std::chrono::microseconds kAheadBudget{2000};

// Render targets lose their pixels when the renderer resets them; a resized
// window's surface is made anew (even at the size it had), holding no picture.
int WatchTargets(void* user, SDL_Event* e) {
    // May run on whichever thread raised the event, so on this system it only sets atomic flags,
    // which StillOutdated and Render take up later.
    auto* system = static_cast<RenderSystem*>(user);
    if (e->type == SDL_RENDER_TARGETS_RESET || e->type == SDL_RENDER_DEVICE_RESET) {
        system->InvalidateStaticCache();
        system->ForgetScreen();
        Backdrop::ScreenLost(system->display().Renderer());
    } else if (e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
               system->display().Window() != nullptr && e->window.windowID == SDL_GetWindowID(system->display().Window())) {
        // A resize leaves the still image's own pixels intact, so only the screen is forgotten. If
        // the viewport changed with it, StillOutdated notices that by itself.
        system->ForgetScreen();
        Backdrop::ScreenLost(system->display().Renderer());
    }
    // SDL ignores what an event watch returns; no event is filtered out here.
    return 0;
}

}  // namespace

RenderSystem::RenderSystem(Display& display) : display_(display) {
    Screen::SetSize(display_.PixelWidth(), display_.PixelHeight());
    // Only the software renderer keeps the last frame's pixels for sure: other back buffers may be swapped out.
    SDL_RendererInfo info{};
    // A missing renderer or a failed query leaves software_ false, which turns off partial
    // restores, the image built on the CPU and held frames.
    software_ = display_.Renderer() != nullptr && SDL_GetRendererInfo(display_.Renderer(), &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_AddEventWatch(WatchTargets, this);
}

// SDL finds the watch by function and pointer together, so both must match the constructor's. Left
// in place, it would be called with a destroyed system.
RenderSystem::~RenderSystem() { SDL_DelEventWatch(WatchTargets, this); }

// Either value throws away both kinds of image, so switching on starts from nothing. The pending
// rasteriser goes before memoryStill_ because it writes into that buffer, and still_ is cleared
// because it points into staticCache_.
void RenderSystem::SetStaticCaching(bool on) {
    staticCaching_ = on;
    DropPendingStill();
    staticCache_.reset();
    memoryStill_.reset();
    stillInMemory_ = false;
    still_ = nullptr;
    staticKeys_.clear();
    screenHoldsCache_ = false;
}

void RenderSystem::ComponentLiveChanged(Component& component, bool live) {
    auto* renderer = dynamic_cast<Renderer*>(&component);
    if (renderer == nullptr) return;
    if (live) {
        Add(*renderer);
    } else {
        Remove(*renderer);
    }
}

// The serial only grows, so among equal layers and orders the renderer added later draws on top;
// one removed and added again moves to the end of its equals.
void RenderSystem::Add(Renderer& renderer) { renderers_.push_back({&renderer, ++serial_}); }

// Only renderers_ is changed. sorted_ keeps its old pointers until the next SortRenderers, so
// nothing may read through it before then.
void RenderSystem::Remove(Renderer& renderer) {
    std::erase_if(renderers_, [&](const Entry& e) { return e.renderer == &renderer; });
}

// Ten units fill the height: 720 pixels give 72 pixels per unit. The floor of one pixel keeps the
// scale at 0.1 rather than zero for a window of no height.
View RenderSystem::DefaultView(int w, int h) {
    View v;
    v.pixelRect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    v.pixelsPerUnit = std::max(static_cast<float>(h), 1.0f) / 10.0f;
    return v;
}

void RenderSystem::BeginFrame(World& /*world*/) {
    frameStart_ = std::chrono::steady_clock::now();
    // Resizes and high-DPI moves show up here before any input is read.
    Screen::SetSize(display_.PixelWidth(), display_.PixelHeight());
}

// Serials are unique, so no two entries compare equal and the order is the same every frame,
// although std::sort is not stable.
void RenderSystem::SortRenderers() {
    sorted_ = renderers_;
    std::sort(sorted_.begin(), sorted_.end(), [](const Entry& a, const Entry& b) {
        if (a.renderer->SortingLayer() != b.renderer->SortingLayer()) return a.renderer->SortingLayer() < b.renderer->SortingLayer();
        if (a.renderer->SortingOrder() != b.renderer->SortingOrder()) return a.renderer->SortingOrder() < b.renderer->SortingOrder();
        return a.serial < b.serial;
    });
}

// Stops at the first renderer that moves or belongs to the interface: static, static, moving,
// static gives 2. The last one must be drawn over the moving one, so it cannot be in the image.
// Needs a freshly sorted sorted_.
std::size_t RenderSystem::StaticPrefixLength() const {
    std::size_t prefix = 0;
    while (prefix < sorted_.size() && sorted_[prefix].renderer->IsStatic() &&
           sorted_[prefix].renderer->SortingLayer() < SortingLayers::Interface) {
        ++prefix;
    }
    return prefix;
}

// Looks for renderers by pointer only, so a changed content version or a removed renderer does not
// count here. With staticKeys_ empty, any static prefix counts as added.
bool RenderSystem::StaticRenderersAdded() const {
    const std::size_t prefix = StaticPrefixLength();
    for (std::size_t i = 0; i < prefix; ++i) {
        const Renderer* r = sorted_[i].renderer;
        if (std::none_of(staticKeys_.begin(), staticKeys_.end(), [r](const auto& key) { return key.first == r; })) return true;
    }
    return false;
}

// Keys pair each renderer with its content version in drawing order, so a change of picture,
// membership or order makes the image outdated. Callers make sure prefix is not zero.
bool RenderSystem::StillOutdated(RenderContext& inner, std::size_t prefix, const View& view, Color background) {
    keysScratch_.clear();
    for (std::size_t i = 0; i < prefix; ++i) {
        keysScratch_.emplace_back(sorted_[i].renderer, sorted_[i].renderer->ContentVersion(inner));
    }
    // The exchange takes the request once. Emptied keys cannot equal keysScratch_ while the prefix
    // holds something, which forces the rebuild.
    if (staticCacheLost_.exchange(false)) {
        staticKeys_.clear();
        screenHoldsCache_ = false;
    }
    const Rect& vp = view.pixelRect;
    const bool sameView =
        staticView_.pixelRect == vp && staticView_.center == view.center && staticView_.pixelsPerUnit == view.pixelsPerUnit;
    int stillW = memoryW_;
    int stillH = memoryH_;
    // An image in memory has its size in memoryW_ and memoryH_; for a texture, SDL is asked
    // instead.
    if (!stillInMemory_ && still_ != nullptr) SDL_QueryTexture(still_, nullptr, nullptr, &stillW, &stillH);
    const bool haveStill = stillInMemory_ || still_ != nullptr;
    return !haveStill || stillW != static_cast<int>(vp.w) || stillH != static_cast<int>(vp.h) || !sameView ||
           keysScratch_ != staticKeys_ || !(background == staticBackground_);
}

// A buffer of the right size is reused with its old pixels still in it. Otherwise the pending
// rasteriser is dropped first, since it would go on writing into the freed buffer.
void RenderSystem::KeepMemoryStill(int w, int h) {
    if (memoryStill_ && memoryW_ == w && memoryH_ == h) return;
    DropPendingStill();
    // Left unset: the drawing threads touch it first, each its own rows.
    memoryStill_.reset(new std::uint32_t[static_cast<std::size_t>(w) * static_cast<std::size_t>(h)]);
    memoryW_ = w;
    memoryH_ = h;
}

// Call only once the pixels in memoryStill_ are complete and keysScratch_ describes them. A
// rebuild may reuse the same buffer, so the serial is what tells two images at one address apart,
// and clearing screenHoldsCache_ makes the next restore copy all of it.
void RenderSystem::CommitMemoryStill(const View& view, Color background) {
    stillInMemory_ = true;
    ++memorySerial_;
    ++cpuStillBuilds_;
    staticKeys_ = keysScratch_;
    staticView_ = view;
    staticBackground_ = background;
    ++staticRebuilds_;
    screenHoldsCache_ = false;
}

void RenderSystem::DropPendingStill() { pending_.reset(); }

// Returns 0 when the image could not be used; Render then fills the background and draws every
// renderer itself. Any other result is the index of the first renderer still to be drawn.
std::size_t RenderSystem::DrawStaticPrefix(RenderContext& ctx, const Camera* camera) {
    const std::size_t prefix = StaticPrefixLength();
    const Rect& vp = ctx.view.pixelRect;
    if (!staticCaching_ || prefix == 0 || vp.w < 1.0f || vp.h < 1.0f || !SDL_RenderTargetSupported(ctx.painter.Sdl())) {
        screenHoldsCache_ = false;
        return 0;
    }

    // What the cache shows: the view and each static renderer's picture.
    View local = ctx.view;
    // The image has its own origin: a viewport starting at y 60 is drawn from row 0 here and
    // shifted back by dst when copied to the screen.
    local.pixelRect = {0, 0, vp.w, vp.h};
    RenderContext inner{ctx.painter, static_cast<int>(vp.w), static_cast<int>(vp.h), local, camera};
    const Color background = camera != nullptr ? camera->BackgroundColor() : clearColor_;
    if (StillOutdated(inner, prefix, ctx.view, background)) {
        DropPendingStill();  // built here whole: its pixels are about to change
        still_ = nullptr;
        stillInMemory_ = false;
        bool needsSdl = !(software_ && cpuStill_);
        if (!needsSdl && ScreenPixels::Surface(ctx.painter.Sdl()) != nullptr) {
            const int w = static_cast<int>(vp.w);
            const int h = static_cast<int>(vp.h);
            KeepMemoryStill(w, h);
            if (RasteriseStill(inner, prefix, background, memoryStill_.get(), w) == CpuStill::Drawn) {
                CommitMemoryStill(ctx.view, background);
            } else {
                needsSdl = true;
            }
        }
        // The CPU way was not taken or did not cover every draw, so the buffer is freed and the
        // texture below becomes the image.
        if (!stillInMemory_) memoryStill_.reset();
        if (!stillInMemory_ && still_ == nullptr) {
            if (!staticCache_ || staticCache_->Width() != static_cast<int>(vp.w) || staticCache_->Height() != static_cast<int>(vp.h)) {
                staticCache_ = RenderTexture::Create(ctx.painter.Sdl(), static_cast<int>(vp.w), static_cast<int>(vp.h));
                if (!staticCache_) {
                    // Stays off until SetStaticCaching is called again, so a failing texture is
                    // not attempted every frame.
                    staticCaching_ = false;  // draw directly from now on
                    screenHoldsCache_ = false;
                    return 0;
                }
                // The image is opaque and has to replace what is on the screen, not blend with it.
                SDL_SetTextureBlendMode(staticCache_->Texture(), SDL_BLENDMODE_NONE);
            }
            staticCache_->Begin();
            SDL_Renderer* r = ctx.painter.Sdl();
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r, background.r, background.g, background.b, 255);
            SDL_RenderClear(r);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
            for (std::size_t i = 0; i < prefix; ++i) sorted_[i].renderer->Draw(inner);
            staticCache_->End();
            still_ = staticCache_->Texture();
            staticKeys_ = keysScratch_;
            staticView_ = ctx.view;
            staticBackground_ = background;
            ++staticRebuilds_;
            screenHoldsCache_ = false;
        }
    }
    // The screen still shows last frame's image where nothing was drawn over it:
    // put back only the tiles something touched since.
    SDL_Renderer* sdl = ctx.painter.Sdl();
    const SDL_Rect dst{static_cast<int>(vp.x), static_cast<int>(vp.y), static_cast<int>(vp.w), static_cast<int>(vp.h)};
    // Copying tiles alone is right only if the screen already shows this image at this very place;
    // a moved viewport or a rebuilt image needs the whole of dst.
    const bool partial = dirtyRestore_ && software_ && screenHoldsCache_ && SDL_RectEquals(&dst, &lastCacheRect_);
    // Drained even when the whole image goes back, in which case the list is replaced by dst
    // alone.
    Damage::For(sdl).Drain(dst, restoreRects_);
    if (!partial) {
        restoreRects_.clear();
        restoreRects_.push_back(dst);
    }
    // An image in memory is tried on the screen's pixels directly; one held in a texture skips
    // that call and goes through SDL below.
    if (!stillInMemory_ || !DrawCalls::RestoreTiles(sdl, memoryStill_.get(), memoryW_, memorySerial_, dst, restoreRects_)) {
        if (stillInMemory_) {
            // The screen's pixels went out of reach: build the image again as a texture next frame.
            staticKeys_.clear();
            screenHoldsCache_ = false;
            // still_ is null while the image is in memory, so no texture can stand in; returning 0
            // has this frame drawn directly.
            return 0;
        }
        DrawCalls::RestoreTiles(sdl, still_, dst, restoreRects_);
    }
    for (const SDL_Rect& r : restoreRects_) restoredPixels_ += static_cast<std::uint64_t>(r.w) * static_cast<std::uint64_t>(r.h);
    // From here on, whatever is drawn over the image is left to the damage tracker, which the next
    // frame drains.
    screenHoldsCache_ = true;
    lastCacheRect_ = dst;
    return prefix;
}

// Works on one image over several calls, keeping the half-built state in pending_ and its keys,
// view and background beside it. While that goes on neither kind of image counts as kept, so
// StillOutdated stays true until the commit.
RenderSystem::Ahead RenderSystem::BuildStillAhead(RenderContext& ctx, const Camera* camera,
                                                   std::chrono::steady_clock::time_point deadline, bool mayCollect) {
    const std::size_t prefix = StaticPrefixLength();
    const Rect& vp = ctx.view.pixelRect;
    SDL_Renderer* sdl = ctx.painter.Sdl();
    // Where the CPU cannot build the image, Ready ends the hold and DrawStaticPrefix handles it in
    // the same frame.
    if (!staticCaching_ || !software_ || !cpuStill_ || prefix == 0 || vp.w < 1.0f || vp.h < 1.0f || !SDL_RenderTargetSupported(sdl) ||
        ScreenPixels::Surface(sdl) == nullptr) {
        DropPendingStill();
        return Ahead::Ready;
    }
    View local = ctx.view;
    local.pixelRect = {0, 0, vp.w, vp.h};
    RenderContext inner{ctx.painter, static_cast<int>(vp.w), static_cast<int>(vp.h), local, camera};
    const Color background = camera != nullptr ? camera->BackgroundColor() : clearColor_;
    if (!StillOutdated(inner, prefix, ctx.view, background)) {
        DropPendingStill();
        return Ahead::Ready;
    }
    const int w = static_cast<int>(vp.w);
    const int h = static_cast<int>(vp.h);
    // Anything that would change the pixels is compared, and the buffer size too, since pending_
    // writes straight into memoryStill_.
    const bool sameAsPending = pending_ && pendingKeys_ == keysScratch_ && pendingBackground_ == background &&
                               pendingView_.pixelRect == ctx.view.pixelRect && pendingView_.center == ctx.view.center &&
                               pendingView_.pixelsPerUnit == ctx.view.pixelsPerUnit && memoryW_ == w && memoryH_ == h;
    if (!sameAsPending) {
        if (!mayCollect) return Ahead::Building;
        // Started again from the draws: what was half built shows something else.
        DropPendingStill();
        // The kept image gives way here because the new one may be built in the same buffer; a
        // frame drawn now would have to build its own.
        still_ = nullptr;
        stillInMemory_ = false;
        KeepMemoryStill(w, h);
        pending_ = std::make_unique<TriangleRasterizer>(memoryStill_.get(), w, h, w);
        if (CollectStill(inner, prefix, background, *pending_) == CpuStill::NeedsSdl) {
            DropPendingStill();
            return Ahead::Ready;  // SDL draws it, in the frame that shows it
        }
        pendingKeys_ = keysScratch_;
        pendingView_ = ctx.view;
        pendingBackground_ = background;
        // Collecting the draws took most of this frame's share: a band, and the rest later.
        const auto collected = std::chrono::steady_clock::now();
        // With less than 1 ms of the 2 ms left, say after collecting for 1.3 ms, the deadline
        // moves to now. A deadline of max marks the last held frame, which has to finish whatever
        // it takes.
        if (deadline != std::chrono::steady_clock::time_point::max() && deadline - collected < kAheadBudget / 2) deadline = collected;
    }
    if (!pending_->FinishSome(deadline)) return Ahead::Building;
    // Frees the rasteriser only; the finished pixels belong to memoryStill_.
    DropPendingStill();
    // The commit reads its keys from keysScratch_, so it gets those the image was collected with.
    keysScratch_ = pendingKeys_;
    CommitMemoryStill(pendingView_, pendingBackground_);
    return Ahead::Built;
}

// Points the painter at the rasteriser and SDL at a one-pixel sink, then compares the draw call
// count before and after. An unchanged count means all the draws reached the rasteriser; otherwise
// the image would lack something and SDL must draw it.
RenderSystem::CpuStill RenderSystem::CollectStill(RenderContext& inner, std::size_t prefix, Color background, TriangleRasterizer& raster) {
    SDL_Renderer* sdl = inner.painter.Sdl();
    if (!sink_) sink_ = RenderTexture::Create(sdl, 1, 1);
    if (!sink_) return CpuStill::NeedsSdl;
    sink_->Begin();  // held screen calls are made first: none shows these pixels after they change
    raster.Clear(background.WithAlpha(std::uint8_t{255}));
    const std::uint64_t calls = DrawCalls::Count();
    inner.painter.SetPixelTarget(&raster);
    for (std::size_t i = 0; i < prefix; ++i) sorted_[i].renderer->Draw(inner);
    // Must be undone before returning: the rasteriser may be a local of RasteriseStill and would
    // be gone at the painter's next draw.
    inner.painter.SetPixelTarget(nullptr);
    // Anything drawn past the pixels (into the sink) means SDL's way.
    const bool complete = DrawCalls::Count() == calls;
    sink_->End();
    return complete ? CpuStill::Drawn : CpuStill::NeedsSdl;
}

// Collects and finishes in one go, for a frame that needs the image now. After NeedsSdl the
// contents of pixels are not to be used.
RenderSystem::CpuStill RenderSystem::RasteriseStill(RenderContext& inner, std::size_t prefix, Color background, std::uint32_t* pixels,
                                                    int stride) {
    TriangleRasterizer raster(pixels, inner.width, inner.height, stride);
    if (CollectStill(inner, prefix, background, raster) == CpuStill::NeedsSdl) return CpuStill::NeedsSdl;
    raster.Finish();
    return CpuStill::Drawn;
}

// Copies from memory or reads the texture back. Empty as well while an image is being built ahead,
// or when reading the texture fails.
std::vector<std::uint32_t> RenderSystem::StillImagePixels() const {
    std::vector<std::uint32_t> out;
    if (stillInMemory_) {
        out.assign(memoryStill_.get(), memoryStill_.get() + static_cast<std::ptrdiff_t>(memoryW_) * memoryH_);
        return out;
    }
    if (still_ != nullptr && staticCache_ && still_ == staticCache_->Texture()) {
        out.resize(static_cast<std::size_t>(staticCache_->Width()) * static_cast<std::size_t>(staticCache_->Height()));
        if (!staticCache_->ReadPixels(out.data())) out.clear();
    }
    return out;
}

void RenderSystem::Render(World& world) {
    Painter& painter = display_.painter();
    const int w = display_.PixelWidth();
    const int h = display_.PixelHeight();
    Screen::SetSize(w, h);
    const Camera* camera = Camera::Main();
    const View view = camera != nullptr ? camera->ViewFor(w, h) : DefaultView(w, h);
    const Rect& vp = view.pixelRect;
    // Has to come before HoldForNewPicture, which counts the static prefix from sorted_.
    SortRenderers();
    RenderContext ctx{painter, w, h, view, camera};
    // With the picture gone there is nothing worth holding, so a new scene is drawn at once.
    if (screenLost_.exchange(false)) drewFrame_ = false;
    if (HoldForNewPicture(world, ctx, camera)) {
        ++heldFrames_;
        // Leaves before anything is drawn on the screen, so the last picture stays as it was.
        return;
    }
    drewFrame_ = true;
    Damage::For(display_.Renderer()).Resize(w, h);
    Backdrop::BeginFrame(display_.Renderer());
    if (camera != nullptr) {
        // Bars around the viewport, then the viewport itself: every pixel once.
        const auto fw = static_cast<float>(w);
        const auto fh = static_cast<float>(h);
        const Color bar = camera->BarColor();
        if (vp.y > 0) painter.FillRect({0, 0, fw, vp.y}, bar);
        if (vp.y + vp.h < fh) painter.FillRect({0, vp.y + vp.h, fw, fh - vp.y - vp.h}, bar);
        // Side bars are only as tall as the viewport, since the top and bottom bars already cover
        // the corners. In a 1280 by 720 window, a 960 by 720 viewport at x 160 gets bars at 0 and
        // 1120, each 160 wide.
        if (vp.x > 0) painter.FillRect({0, vp.y, vp.x, vp.h}, bar);
        if (vp.x + vp.w < fw) painter.FillRect({vp.x + vp.w, vp.y, fw - vp.x - vp.w, vp.h}, bar);
    }
    const std::size_t first = DrawStaticPrefix(ctx, camera);
    if (first == 0) {
        screenHoldsCache_ = false;
        if (camera == nullptr) {
            painter.Clear(clearColor_);
        } else if (camera->ClearsBackground()) {
            // A camera that does not clear leaves the viewport's earlier pixels under this frame's
            // draws.
            painter.FillRect(vp, camera->BackgroundColor());
        }
    }
    bool clipped = false;
    for (std::size_t i = first; i < sorted_.size(); ++i) {
        Renderer* r = sorted_[i].renderer;
        const bool inWorld = r->SortingLayer() < SortingLayers::Interface;
        // World layers sort before the interface, so the clip goes on at most once and off once
        // instead of being set for each renderer.
        if (inWorld != clipped) {
            painter.SetClip(inWorld ? &vp : nullptr);
            clipped = inWorld;
        }
        r->Draw(ctx);
    }
    // Reached with the clip still on when no interface renderer followed the world.
    if (clipped) painter.SetClip(nullptr);
    const std::uint64_t stillBefore = Backdrop::StillFrames(display_.Renderer());
    Backdrop::EndFrame(display_.Renderer());
    // A higher count after EndFrame means this frame was a still one, so a piece of waiting work
    // fits in.
    if (Backdrop::StillFrames(display_.Renderer()) != stillBefore) idleWork_.RunOne();
}

// Returns true to keep the last picture for this frame. holdLeft_ counts down from 12, and the
// frame that brings it to 0 finishes the image and shows it, so one hold keeps at most 11 frames.
bool RenderSystem::HoldForNewPicture(World& world, RenderContext& ctx, const Camera* camera) {
    const auto start = std::chrono::steady_clock::now();
    if (world.SceneLoads() != seenLoads_) {
        seenLoads_ = world.SceneLoads();
        // The first scene gets no hold, since drewFrame_ is still false and there is no picture to
        // keep.
        holdLeft_ = spreadStill_ && drewFrame_ && software_ && cpuStill_ && staticCaching_ ? kMostFramesHeld : 0;
        // Its first frame: nothing of the scene has started, so its picture is not whole yet.
        if (holdLeft_ > 0) {
            --holdLeft_;
            return true;
        }
    }
    // Still renderers the kept image has not seen (the track placed once the lesson is over): built ahead the same way.
    if (holdLeft_ == 0 && drewFrame_ && spreadStill_ && software_ && cpuStill_ && staticCaching_ && StaticRenderersAdded()) {
        holdLeft_ = kMostFramesHeld;
    }
    if (holdLeft_ == 0) return false;
    --holdLeft_;
    const bool last = holdLeft_ == 0;
    // A frame whose step was busy (the scene's components starting, a track placed) leaves collecting the draws to the next.
    const auto frameStart = start - frameStart_ < std::chrono::milliseconds(50) ? frameStart_ : start;
    // A step of 5 ms puts collecting off to a later frame, as only under 1 ms is allowed. A gap of
    // 50 ms or more is not counted as this frame's step, so collecting goes ahead. The last frame
    // collects regardless.
    const bool mayCollect = last || start - frameStart < kAheadBudget / 2;
    switch (BuildStillAhead(ctx, camera, last ? std::chrono::steady_clock::time_point::max() : start + kAheadBudget, mayCollect)) {
        case Ahead::Ready: holdLeft_ = 0; return false;
        case Ahead::Built:
            // Built quickly (a small image, or many cores): shown at once; otherwise from the next frame.
            if (last || std::chrono::steady_clock::now() - start < kAheadBudget / 2) {
                holdLeft_ = 0;
                return false;
            }
            // The next frame finds the image up to date, gets Ready and shows it.
            return true;
        case Ahead::Building: return true;
    }
    return false;
}

// Draws each renderer directly, without the still image or a camera. The background keeps its own
// alpha, so the texture can be see-through where nothing is drawn.
void RenderSystem::RenderToTexture(RenderTexture& target, const View& view, Color background, const GameObject* root) {
    Painter& painter = display_.painter();
    target.Begin();
    SDL_Renderer* r = painter.Sdl();
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, background.r, background.g, background.b, background.a);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    // This can be called outside Render, when sorted_ may still name renderers removed since the
    // last frame.
    SortRenderers();
    RenderContext ctx{painter, target.Width(), target.Height(), view, nullptr};
    for (const Entry& e : sorted_) {
        if (e.renderer->SortingLayer() >= SortingLayers::Interface) continue;
        if (!Under(e.renderer->transform(), root)) continue;
        e.renderer->Draw(ctx);
    }
    target.End();
}

}  // namespace engine
