/*
 * Draws a string through a texture that is kept until something affecting its pixels changes. Each
 * Draw builds a key from the text, pixel size, style, width limits and renderer, and calls Render
 * only when it differs from the key of the current texture. Position, colour and alpha are applied
 * when the texture is painted, so changing them costs no new rendering. Sizes are in pixels up to
 * the texture and are divided by the canvas scale for placement.
 */
#include "engine/ui/Text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/TextureMasks.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace engine {
namespace {

std::uint64_t renders = 0;

int WrappedAlign(Text::HAlign a) {
    switch (a) {
        case Text::HAlign::Left: return TTF_WRAPPED_ALIGN_LEFT;
        case Text::HAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
        case Text::HAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

}  // namespace

Text::Text() { SetRaycastTarget(false); }

Text::~Text() { Release(); }

void Text::OnDestroy() { Release(); }

// The object owns its texture, and both OnDestroy and the destructor come here; the second call
// finds null and does nothing more. The mask entry is dropped before the texture it is keyed by is
// destroyed.
void Text::Release() {
    if (texture_ != nullptr) {
        TextureMasks::Forget(texture_);
        SDL_DestroyTexture(texture_);
    }
    texture_ = nullptr;
    texW_ = texH_ = 0;
    key_ = Key{};
}

std::uint64_t Text::RenderCount() { return renders; }

std::string Text::ToUpper(const std::string& s) {
    std::string out = s;
    UpperInPlace(out);
    return out;
}

// Works on UTF-8 bytes without changing the length: é is C3 A9 and becomes C3 89, which is É.
// Bytes of other multi-byte characters are 0x80 or above, so the ASCII test never touches them.
void Text::UpperInPlace(std::string& out) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'a' && c <= 'z') {
            out[i] = static_cast<char>(c - 'a' + 'A');
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // Latin-1 small letters U+00E0..U+00FE (not U+00F7, the division sign) map 0x20 down.
            auto n = static_cast<unsigned char>(out[i + 1]);
            if (n >= 0xA0 && n <= 0xBE && n != 0xB7) out[i + 1] = static_cast<char>(n - 0x20);
            // Steps over the second byte of the pair, whether or not it was changed.
            ++i;
        }
    }
}

// The key must not be key_ itself, because Release resets that before it is copied.
void Text::Render(const Key& key) {
    Release();
    // Stored before anything can fail, so a missing font or a failed rendering is not tried again
    // each frame, only once the key changes.
    key_ = key;
    ++renders;
    if (key.text.empty() || key.renderer == nullptr) return;
    int size = key.pixelSize;
    TTF_Font* font = Fonts::Get(size, key.bold);
    if (font == nullptr) return;
    if (key.fitPixels > 0) {
        int w = 0;
        int h = 0;
        if (TTF_SizeUTF8(font, key.text.c_str(), &w, &h) == 0 && w > key.fitPixels) {
            // Scales the size by the available share of the width and rounds down: size 40 with
            // text 300 wide and room for 200 gives 26. Below 4 pixels it shrinks no further, so
            // very long text can still overflow.
            size = std::max(4, static_cast<int>(std::floor(static_cast<float>(size) * static_cast<float>(key.fitPixels) /
                                                           static_cast<float>(w))));
            font = Fonts::Get(size, key.bold);
            if (font == nullptr) return;
        }
    }
    // Rendered in white so that the tint given to DrawTexture becomes the text's colour.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = nullptr;
    if (key.wrapPixels > 0) {
        TTF_SetFontWrappedAlign(font, WrappedAlign(key.align));
        surface = TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), white, static_cast<Uint32>(key.wrapPixels));
    } else if (key.text.find('\n') != std::string::npos) {
        // Width 0: lines break at newlines only.
        TTF_SetFontWrappedAlign(font, WrappedAlign(key.align));
        surface = TTF_RenderUTF8_Blended_Wrapped(font, key.text.c_str(), white, 0);
    } else {
        surface = TTF_RenderUTF8_Blended(font, key.text.c_str(), white);
    }
    if (surface == nullptr) return;
    texture_ = SDL_CreateTextureFromSurface(key.renderer, surface);
    TextureMasks::Keep(texture_, surface);  // scaled and fading copies blend from it
    texW_ = surface->w;
    texH_ = surface->h;
    SDL_FreeSurface(surface);
    if (texture_ != nullptr) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
}

// Renders the text once and discards the result, leaving its glyphs in the font's cache. The pixel
// size is rounded as in Draw, because glyphs cached at another size would not help.
void Text::WarmGlyphs(float canvasScale) const {
    if (text_.empty()) return;
    const float scale = canvasScale > 0.0f ? canvasScale : 1.0f;
    TTF_Font* font = Fonts::Get(std::max(1, static_cast<int>(std::lround(fontSize_ * scale))), bold_);
    if (font == nullptr) return;
    const std::string shown = upperCase_ ? ToUpper(text_) : text_;
    // The same blended rendering Draw uses: its glyph cache is kept per mode.
    SDL_Surface* surface = shown.find('\n') != std::string::npos
                               ? TTF_RenderUTF8_Blended_Wrapped(font, shown.c_str(), SDL_Color{255, 255, 255, 255}, 0)
                               : TTF_RenderUTF8_Blended(font, shown.c_str(), SDL_Color{255, 255, 255, 255});
    SDL_FreeSurface(surface);
}

// The canvas scale plays no part here: the font size is taken directly as pixels, and the result
// is in the same measure. A wrap width of zero or less breaks lines at newlines only.
Vec2 Text::Measure(const std::string& text, float fontSize, bool bold, float wrapWidth) {
    if (text.empty()) return {};
    TTF_Font* font = Fonts::Get(std::max(1, static_cast<int>(std::lround(fontSize))), bold);
    if (font == nullptr) return {};
    const auto wrap = static_cast<Uint32>(std::max(0.0f, std::floor(wrapWidth)));
    // Wrapping has no measuring call of its own: render once, as Draw would.
    SDL_Surface* surface = TTF_RenderUTF8_Solid_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
    if (surface == nullptr) return {};
    const Vec2 size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
    SDL_FreeSurface(surface);
    return size;
}

void Text::Draw(const GraphicDraw& d) {
    const float scale = d.canvasScale > 0.0f ? d.canvasScale : 1.0f;
    const Rect& r = d.rect.LocalRect();
    // Built in a key kept for it: its string's room is reused, so a frame
    // whose text did not change allocates nothing.
    Key& key = drawKey_;
    key.text.assign(text_);
    if (upperCase_) UpperInPlace(key.text);
    // A font size of 24 at scale 1.5 renders at 36 pixels, so the glyphs are made at their size on
    // screen rather than stretched.
    key.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize_ * scale)));
    key.bold = bold_;
    // At least 1, because 0 in the key means no wrapping. The width enters the key only when
    // wrapping or shrinking, so resizing other text does not render it again.
    key.wrapPixels = wrap_ ? std::max(1, static_cast<int>(std::floor(r.w * scale))) : 0;
    key.fitPixels = shrinkToFit_ && !wrap_ ? std::max(1, static_cast<int>(std::floor(r.w * scale))) : 0;
    key.align = hAlign_;
    key.renderer = d.painter.Sdl();
    if (!(key == key_)) Render(key);
    if (texture_ == nullptr) {
        renderedSize_ = {};
        return;
    }
    // Back to reference units: a texture 90 pixels wide at scale 1.5 covers 60 units, which the
    // screen matrix turns into 90 pixels again.
    const float w = static_cast<float>(texW_) / scale;
    const float h = static_cast<float>(texH_) / scale;
    renderedSize_ = {w, h};
    float x = r.x;
    if (hAlign_ == HAlign::Center) x = r.x + (r.w - w) * 0.5f;
    if (hAlign_ == HAlign::Right) x = r.x + r.w - w;
    // The local space has y up, so r.y is the bottom edge and the top alignment adds the leftover
    // height.
    float y = r.y + (r.h - h) * 0.5f;
    if (vAlign_ == VAlign::Top) y = r.y + r.h - h;
    if (vAlign_ == VAlign::Bottom) y = r.y;
    d.painter.DrawTexture(texture_, d.rect.LocalToScreen(), {x, y, w, h}, Effective(GetColor(), d.alpha));
}

}  // namespace engine
