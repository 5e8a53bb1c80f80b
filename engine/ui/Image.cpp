#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace engine {

void Image::SetNativeSize() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (rt == nullptr || sprite_ == nullptr) return;
    int w = 0;
    int h = 0;
    SDL_QueryTexture(sprite_, nullptr, nullptr, &w, &h);
    rt->SetAnchor(rt->AnchorMin());
    rt->SetSizeDelta({static_cast<float>(w), static_cast<float>(h)});
}

void Image::Draw(const GraphicDraw& d) {
    const Rect& r = d.rect.LocalRect();
    const Affine2& m = d.rect.LocalToScreen();
    if (sprite_ != nullptr) {
        d.painter.DrawTexture(sprite_, m, r, Effective(GetColor(), d.alpha));
    } else if (gradient_) {
        d.painter.FillGradient(m, r, Effective(gradient_->top, d.alpha), Effective(gradient_->bottom, d.alpha));
    } else {
        d.painter.FillRoundedRect(m, r, cornerRadius_, Effective(GetColor(), 1.0f), d.alpha);
    }
}

}  // namespace engine
