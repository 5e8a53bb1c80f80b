/*
 * Flattens the object tree under a canvas into two lists: drawable items in hierarchy order, and
 * the clip rectangles they refer to by index. UpdateLayout rebuilds both by one recursive Visit,
 * which also places every rectangle it reaches and combines group state on the way down. Draw then
 * walks the items forwards and Raycast walks them backwards, so what is painted last is hit first.
 * LayoutIfChanged skips the rebuild while the layout version and screen size stand still. Draw
 * calls it first; Raycast does not, and answers from the last layout.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiKinds.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    const float l = std::max(a.x, b.x);
    const float t = std::max(a.y, b.y);
    const float r = std::min(a.x + a.w, b.x + b.w);
    const float bt = std::min(a.y + a.h, b.y + b.h);
    return {l, t, std::max(0.0f, r - l), std::max(0.0f, bt - t)};
}

}  // namespace

Canvas::Canvas() {
    AddKindBits(UiKinds::Canvas);
    SetSortingLayer(SortingLayers::Interface);
}

void Canvas::Awake() {
    UiSystem::Of(gameObject().world());
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (rt == nullptr) rt = &gameObject().AddComponent<RectTransform>();
    rt->SetPivot({0.0f, 0.0f});
    rt->Stretch();
}

// With a 1080 x 1920 reference, a 1080 x 2400 screen has ratios 1 and 1.25: Expand returns 1,
// Shrink 1.25. A reference side of zero or less falls back to 1 before it can be divided by.
float Canvas::ScaleFor(Vec2 screen) const {
    if (scaleMode_ == ScaleMode::ConstantPixelSize || reference_.x <= 0.0f || reference_.y <= 0.0f) return 1.0f;
    const float sx = screen.x / reference_.x;
    const float sy = screen.y / reference_.y;
    switch (matchMode_) {
        case MatchMode::Expand: return std::min(sx, sy);
        case MatchMode::Shrink: return std::max(sx, sy);
        case MatchMode::MatchWidthOrHeight: {
            // Blend in log space, so 0.5 between 2x and 0.5x gives 1x.
            const float m = Clamp01(match_);
            return std::exp2(std::log2(sx) * (1.0f - m) + std::log2(sy) * m);
        }
    }
    return 1.0f;
}

bool Canvas::Nested() const {
    // Asked every frame; the answer only changes with the tree.
    if (nestedAt_ == LayoutVersion::Now()) return nested_;
    nestedAt_ = LayoutVersion::Now();
    nested_ = false;
    // Starts at the parent, so the canvas does not find itself.
    for (auto* t = gameObject().transform().Parent(); t != nullptr && !nested_; t = t->Parent()) {
        nested_ = t->gameObject().GetComponent<Canvas>() != nullptr;
    }
    return nested_;
}

void Canvas::ForceUpdateCanvases() {
    if (World* w = World::Current()) {
        if (auto* ui = w->GetSystem<UiSystem>()) ui->LayoutAll();
    }
}

bool Canvas::LayoutIfChanged() {
    const Vec2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    // The screen is compared separately from the version, and the layouts_ test forces the first
    // layout even if the version still equals the initial 0.
    if (layouts_ > 0 && laidOutAt_ == LayoutVersion::Now() && screen == screen_) return false;
    UpdateLayout();
    return true;
}

void Canvas::UpdateLayout() {
    // Taken before: what the layout itself moves is laid out once more, until nothing moves.
    laidOutAt_ = LayoutVersion::Now();
    ++layouts_;
    screen_ = {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    // The floor keeps the division below finite when the screen has a zero side.
    scale_ = std::max(ScaleFor(screen_), 1e-3f);
    size_ = screen_ / scale_;
    items_.clear();
    clips_.clear();
    Graphic::BeginLayout();
    // Reference units (y up) to pixels (y down).
    const Affine2 toScreen{scale_, 0.0f, 0.0f, -scale_, 0.0f, screen_.y};
    Visit(gameObject(), {0.0f, 0.0f, size_.x, size_.y}, toScreen, 1.0f, true, true, -1);
}

// Group state and clip are passed by value, so what one child changes reaches its own subtree but
// not its siblings. An inactive object ends the walk for everything below it.
void Canvas::Visit(GameObject& go, const Rect& parentRect, const Affine2& parentToScreen, float alpha,
                   bool interactable, bool blocks, int clip) {
    if (!go.ActiveSelf() || go.IsDestroyed()) return;
    Rect rect = parentRect;
    Affine2 m = parentToScreen;
    RectTransform* rt = nullptr;
    LayoutGroup* group = nullptr;
    // A first pass over the components, because the rectangle and group state must be complete
    // before any graphic is recorded, whatever the component order.
    for (const auto& c : go.Components()) {
        const std::uint32_t kinds = c->KindBits();
        if ((kinds & UiKinds::RectTransform) != 0 && rt == nullptr) rt = static_cast<RectTransform*>(c.get());
        if ((kinds & UiKinds::LayoutGroup) != 0 && c->IsLive()) group = static_cast<LayoutGroup*>(c.get());
        if ((kinds & UiKinds::CanvasGroup) != 0 && c->Enabled()) {
            const auto* cg = static_cast<const CanvasGroup*>(c.get());
            alpha *= cg->Alpha();
            interactable = interactable && cg->Interactable();
            blocks = blocks && cg->BlocksRaycasts();
        }
    }
    if (rt != nullptr) {
        rt->SetLayoutResult(parentRect, parentToScreen);
        // Fitting starts from the rectangle just computed; when it reports a change, the result is
        // computed again before children use it.
        if (group != nullptr && group->FitSelf(*rt)) rt->SetLayoutResult(parentRect, parentToScreen);
        rect = rt->LocalRect();
        m = rt->LocalToScreen();
        if (group != nullptr) group->ArrangeChildren(*rt);
    }
    // Component order matters here: a graphic listed before a mask on the same object keeps the
    // outer clip, one listed after it gets the mask's.
    for (const auto& c : go.Components()) {
        Component* comp = c.get();
        const std::uint32_t kinds = comp->KindBits();
        if (kinds == 0 || !comp->IsLive()) continue;
        if ((kinds & UiKinds::Selectable) != 0) static_cast<Selectable*>(comp)->RefreshTint(interactable);
        if ((kinds & UiKinds::Graphic) != 0 && rt != nullptr) {
            auto* g = static_cast<Graphic*>(comp);
            items_.push_back({g, rt, alpha, clip, blocks && alpha > 0.001f && g->RaycastTarget()});
            g->SetLaidOutAlpha(alpha);
        }
        if ((kinds & UiKinds::RectMask) != 0 && rt != nullptr) {
            const Rect own = rt->ScreenRect();
            // Already cut by the enclosing clip, so one index stands for the whole chain of masks.
            clips_.push_back(clip >= 0 ? Intersect(clips_[static_cast<std::size_t>(clip)], own) : own);
            clip = static_cast<int>(clips_.size()) - 1;
        }
    }
    for (const Transform* child : go.transform().Children()) {
        Visit(child->gameObject(), rect, m, alpha, interactable, blocks, clip);
    }
}

GameObject* Canvas::Raycast(Vec2 pixel) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->hittable) continue;
        if (it->clip >= 0 && !clips_[static_cast<std::size_t>(it->clip)].Contains(pixel)) continue;
        if (it->rect->ContainsScreenPoint(pixel)) return &it->graphic->gameObject();
    }
    return nullptr;
}

void Canvas::Draw(RenderContext& context) {
    if (Nested()) return;
    LayoutIfChanged();
    UiPainter painter(context.painter.Sdl());
    int clip = -1;
    for (const Item& item : items_) {
        if (item.alpha <= 0.001f) continue;
        // Clip changes are sent only when the index differs from the previous item's.
        if (item.clip != clip) {
            clip = item.clip;
            painter.SetClip(clip >= 0 ? std::optional<Rect>(clips_[static_cast<std::size_t>(clip)]) : std::nullopt);
        }
        item.graphic->Draw({painter, *item.rect, item.alpha, scale_});
    }
    if (clip >= 0) painter.SetClip(std::nullopt);
    painter.Flush();
}

}  // namespace engine
