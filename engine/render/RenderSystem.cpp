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
#include "engine/render/TriangleRasterizer.h"

namespace engine {
namespace {

bool Under(const Transform& t, const GameObject* root) {
    if (root == nullptr) return true;
    for (const Transform* p = &t; p != nullptr; p = p->Parent()) {
        if (&p->gameObject() == root) return true;
    }
    return false;
}

// Render targets lose their pixels when the renderer resets them.
int WatchTargets(void* user, SDL_Event* e) {
    if (e->type == SDL_RENDER_TARGETS_RESET || e->type == SDL_RENDER_DEVICE_RESET) {
        static_cast<RenderSystem*>(user)->InvalidateStaticCache();
    }
    return 0;
}

}  // namespace

RenderSystem::RenderSystem(Display& display) : display_(display) {
    Screen::SetSize(display_.PixelWidth(), display_.PixelHeight());
    // Only the software renderer keeps the last frame's pixels for sure: other back buffers may be swapped out.
    SDL_RendererInfo info{};
    software_ = display_.Renderer() != nullptr && SDL_GetRendererInfo(display_.Renderer(), &info) == 0 &&
                (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_AddEventWatch(WatchTargets, this);
}

RenderSystem::~RenderSystem() { SDL_DelEventWatch(WatchTargets, this); }

void RenderSystem::SetStaticCaching(bool on) {
    staticCaching_ = on;
    staticCache_.reset();
    pixelStill_.reset();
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

void RenderSystem::Add(Renderer& renderer) { renderers_.push_back({&renderer, ++serial_}); }

void RenderSystem::Remove(Renderer& renderer) {
    std::erase_if(renderers_, [&](const Entry& e) { return e.renderer == &renderer; });
}

View RenderSystem::DefaultView(int w, int h) {
    View v;
    v.pixelRect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    v.pixelsPerUnit = std::max(static_cast<float>(h), 1.0f) / 10.0f;
    return v;
}

void RenderSystem::BeginFrame(World& /*world*/) {
    // Resizes and high-DPI moves show up here before any input is read.
    Screen::SetSize(display_.PixelWidth(), display_.PixelHeight());
}

void RenderSystem::SortRenderers() {
    sorted_ = renderers_;
    std::sort(sorted_.begin(), sorted_.end(), [](const Entry& a, const Entry& b) {
        if (a.renderer->SortingLayer() != b.renderer->SortingLayer()) return a.renderer->SortingLayer() < b.renderer->SortingLayer();
        if (a.renderer->SortingOrder() != b.renderer->SortingOrder()) return a.renderer->SortingOrder() < b.renderer->SortingOrder();
        return a.serial < b.serial;
    });
}

std::size_t RenderSystem::DrawStaticPrefix(RenderContext& ctx, const Camera* camera) {
    std::size_t prefix = 0;
    while (prefix < sorted_.size() && sorted_[prefix].renderer->IsStatic() &&
           sorted_[prefix].renderer->SortingLayer() < SortingLayers::Interface) {
        ++prefix;
    }
    const Rect& vp = ctx.view.pixelRect;
    if (!staticCaching_ || prefix == 0 || vp.w < 1.0f || vp.h < 1.0f || !SDL_RenderTargetSupported(ctx.painter.Sdl())) {
        screenHoldsCache_ = false;
        return 0;
    }

    // What the cache shows: the view and each static renderer's picture.
    View local = ctx.view;
    local.pixelRect = {0, 0, vp.w, vp.h};
    RenderContext inner{ctx.painter, static_cast<int>(vp.w), static_cast<int>(vp.h), local, camera};
    keysScratch_.clear();
    for (std::size_t i = 0; i < prefix; ++i) {
        keysScratch_.emplace_back(sorted_[i].renderer, sorted_[i].renderer->ContentVersion(inner));
    }
    const Color background = camera != nullptr ? camera->BackgroundColor() : clearColor_;
    if (staticCacheLost_.exchange(false)) {
        staticKeys_.clear();
        screenHoldsCache_ = false;
    }
    const bool sameView = staticView_.pixelRect == vp && staticView_.center == ctx.view.center &&
                          staticView_.pixelsPerUnit == ctx.view.pixelsPerUnit;
    int stillW = 0;
    int stillH = 0;
    if (still_ != nullptr) SDL_QueryTexture(still_, nullptr, nullptr, &stillW, &stillH);
    if (still_ == nullptr || stillW != static_cast<int>(vp.w) || stillH != static_cast<int>(vp.h) || !sameView ||
        keysScratch_ != staticKeys_ || !(background == staticBackground_)) {
        still_ = software_ && cpuStill_ ? DrawStillOnCpu(inner, prefix, background) : nullptr;
        if (still_ == nullptr) {
            if (!staticCache_ || staticCache_->Width() != static_cast<int>(vp.w) || staticCache_->Height() != static_cast<int>(vp.h)) {
                staticCache_ = RenderTexture::Create(ctx.painter.Sdl(), static_cast<int>(vp.w), static_cast<int>(vp.h));
                if (!staticCache_) {
                    staticCaching_ = false;  // draw directly from now on
                    screenHoldsCache_ = false;
                    return 0;
                }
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
        }
        staticKeys_ = keysScratch_;
        staticView_ = ctx.view;
        staticBackground_ = background;
        ++staticRebuilds_;
        screenHoldsCache_ = false;
    }
    // The screen still shows last frame's image where nothing was drawn over it:
    // put back only the tiles something touched since.
    SDL_Renderer* sdl = ctx.painter.Sdl();
    const SDL_Rect dst{static_cast<int>(vp.x), static_cast<int>(vp.y), static_cast<int>(vp.w), static_cast<int>(vp.h)};
    const bool partial = dirtyRestore_ && software_ && screenHoldsCache_ && SDL_RectEquals(&dst, &lastCacheRect_);
    Damage::For(sdl).Drain(dst, restoreRects_);
    if (!partial) {
        restoreRects_.clear();
        restoreRects_.push_back(dst);
    }
    DrawCalls::RestoreTiles(sdl, still_, dst, restoreRects_);
    for (const SDL_Rect& r : restoreRects_) restoredPixels_ += static_cast<std::uint64_t>(r.w) * static_cast<std::uint64_t>(r.h);
    screenHoldsCache_ = true;
    lastCacheRect_ = dst;
    return prefix;
}

SDL_Texture* RenderSystem::DrawStillOnCpu(RenderContext& inner, std::size_t prefix, Color background) {
    // SDL's software renderer spends tens of milliseconds on the thousands of
    // ground and road triangles; drawn here they take a few.
    SDL_Renderer* sdl = inner.painter.Sdl();
    const int w = inner.width;
    const int h = inner.height;
    int have = 0;
    int haveH = 0;
    if (pixelStill_) SDL_QueryTexture(pixelStill_.get(), nullptr, nullptr, &have, &haveH);
    if (!pixelStill_ || have != w || haveH != h) {
        pixelStill_.reset(SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h));
        if (!pixelStill_) return nullptr;
        SDL_SetTextureBlendMode(pixelStill_.get(), SDL_BLENDMODE_NONE);
    }
    if (!sink_) sink_ = RenderTexture::Create(sdl, 1, 1);
    if (!sink_) return nullptr;
    sink_->Begin();  // held screen calls are made first: none shows these pixels after they change
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(pixelStill_.get(), nullptr, &pixels, &pitch) != 0 || pitch % 4 != 0) {
        sink_->End();
        return nullptr;
    }
    TriangleRasterizer raster(static_cast<std::uint32_t*>(pixels), w, h, pitch / 4);
    raster.Clear(background.WithAlpha(std::uint8_t{255}));
    const std::uint64_t calls = DrawCalls::Count();
    inner.painter.SetPixelTarget(&raster);
    for (std::size_t i = 0; i < prefix; ++i) sorted_[i].renderer->Draw(inner);
    inner.painter.SetPixelTarget(nullptr);
    // Anything drawn past the pixels (into the sink) means SDL's way.
    const bool complete = DrawCalls::Count() == calls;
    if (complete) raster.Finish();
    SDL_UnlockTexture(pixelStill_.get());
    DrawCalls::Changed(pixelStill_.get());
    sink_->End();
    if (!complete) {
        pixelStill_.reset();  // SDL's image is the one kept
        return nullptr;
    }
    ++cpuStillBuilds_;
    return pixelStill_.get();
}

std::vector<std::uint32_t> RenderSystem::StillImagePixels() const {
    std::vector<std::uint32_t> out;
    if (still_ == nullptr) return out;
    if (staticCache_ && still_ == staticCache_->Texture()) {
        out.resize(static_cast<std::size_t>(staticCache_->Width()) * static_cast<std::size_t>(staticCache_->Height()));
        if (!staticCache_->ReadPixels(out.data())) out.clear();
        return out;
    }
    int w = 0;
    int h = 0;
    void* pixels = nullptr;
    int pitch = 0;
    SDL_QueryTexture(still_, nullptr, nullptr, &w, &h);
    // The software renderer's lock shows the pixels as they are.
    if (SDL_LockTexture(still_, nullptr, &pixels, &pitch) != 0) return out;
    out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const auto* row = static_cast<const std::uint32_t*>(pixels) + static_cast<std::ptrdiff_t>(y) * (pitch / 4);
        std::copy(row, row + w, out.begin() + static_cast<std::ptrdiff_t>(y) * w);
    }
    SDL_UnlockTexture(still_);
    return out;
}

void RenderSystem::Render(World& /*world*/) {
    Painter& painter = display_.painter();
    const int w = display_.PixelWidth();
    const int h = display_.PixelHeight();
    Screen::SetSize(w, h);
    const Camera* camera = Camera::Main();
    const View view = camera != nullptr ? camera->ViewFor(w, h) : DefaultView(w, h);
    const Rect& vp = view.pixelRect;
    SortRenderers();
    Damage::For(display_.Renderer()).Resize(w, h);
    Backdrop::BeginFrame(display_.Renderer());
    RenderContext ctx{painter, w, h, view, camera};
    if (camera != nullptr) {
        // Bars around the viewport, then the viewport itself: every pixel once.
        const auto fw = static_cast<float>(w);
        const auto fh = static_cast<float>(h);
        const Color bar = camera->BarColor();
        if (vp.y > 0) painter.FillRect({0, 0, fw, vp.y}, bar);
        if (vp.y + vp.h < fh) painter.FillRect({0, vp.y + vp.h, fw, fh - vp.y - vp.h}, bar);
        if (vp.x > 0) painter.FillRect({0, vp.y, vp.x, vp.h}, bar);
        if (vp.x + vp.w < fw) painter.FillRect({vp.x + vp.w, vp.y, fw - vp.x - vp.w, vp.h}, bar);
    }
    const std::size_t first = DrawStaticPrefix(ctx, camera);
    if (first == 0) {
        screenHoldsCache_ = false;
        if (camera == nullptr) {
            painter.Clear(clearColor_);
        } else if (camera->ClearsBackground()) {
            painter.FillRect(vp, camera->BackgroundColor());
        }
    }
    bool clipped = false;
    for (std::size_t i = first; i < sorted_.size(); ++i) {
        Renderer* r = sorted_[i].renderer;
        const bool world = r->SortingLayer() < SortingLayers::Interface;
        if (world != clipped) {
            painter.SetClip(world ? &vp : nullptr);
            clipped = world;
        }
        r->Draw(ctx);
    }
    if (clipped) painter.SetClip(nullptr);
    Backdrop::EndFrame(display_.Renderer());
}

void RenderSystem::RenderToTexture(RenderTexture& target, const View& view, Color background, const GameObject* root) {
    Painter& painter = display_.painter();
    target.Begin();
    SDL_Renderer* r = painter.Sdl();
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, background.r, background.g, background.b, background.a);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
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
