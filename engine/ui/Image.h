#pragma once
// A coloured (optionally rounded, optionally gradient) rectangle, or a
// texture ("sprite") tinted by the colour. The texture is not owned.
#include <SDL.h>

#include <optional>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    // Corner radius in reference units; half the shorter side gives a pill or a circle.
    [[nodiscard]] float CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float r) { cornerRadius_ = r; }
    // Top-to-bottom gradient instead of the flat colour (still tinted).
    void SetGradient(Color top, Color bottom) { gradient_ = {{top, bottom}}; }
    void ClearGradient() { gradient_.reset(); }

    [[nodiscard]] SDL_Texture* Sprite() const { return sprite_; }
    void SetSprite(SDL_Texture* texture) { sprite_ = texture; }
    // The texture's size in pixels becomes the element's size (one pixel per unit).
    void SetNativeSize();

    // An opaque image drawn over this one, later in the same canvas (a card's
    // face over its shadow or over a popup's dim): while it is opaque, the
    // part it hides is not drawn at all.
    void SetCoveredBy(Image* cover) { cover_ = cover; }
    // A popup's dim: the screen drawn before it is one picture, kept while it
    // stays the same (see Backdrop); the dim itself fades over it.
    void SetBackdropPoint(bool on) { backdropPoint_ = on; }

    void Draw(const GraphicDraw& draw) override;

private:
    // Draws around what the cover hides; false when the cover hides nothing for sure.
    bool DrawAroundCover(const GraphicDraw& draw);

    struct Gradient {
        Color top;
        Color bottom;
    };
    float cornerRadius_ = 0.0f;
    std::optional<Gradient> gradient_;
    SDL_Texture* sprite_ = nullptr;
    Ref<Image> cover_;
    bool backdropPoint_ = false;
};

}  // namespace engine
