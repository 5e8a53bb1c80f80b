/*
 * Copies the text's rendered width to the line in LateUpdate and leaves the line's height as it
 * is.
 */
#include "game/ui/UnderlineFit.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

void UnderlineFit::SetParts(const engine::Text* text, engine::RectTransform* line) {
    text_ = text;
    line_ = line;
}

void UnderlineFit::LateUpdate() {
    if (text_ == nullptr || line_ == nullptr) return;
    const float width = text_->RenderedSize().x;  // zero until the text was first drawn
    // An equal width is not written again, so the transform is touched only on a change.
    if (width <= 0.0f || width == line_->SizeDelta().x) return;
    line_->SetSizeDelta({width, line_->SizeDelta().y});
}

}  // namespace game
