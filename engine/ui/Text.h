#pragma once
// A text in the element's rectangle, drawn with the bundled font. The string
// is rendered once into a white texture and tinted when drawn, so colour
// changes and animation cost nothing; it is rendered again only when the
// text, the size (in pixels, so also the canvas scale), the weight, the
// wrapping width or the alignment change.
#include <SDL.h>

#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Text : public Graphic {
public:
    enum class HAlign { Left, Center, Right };
    enum class VAlign { Top, Middle, Bottom };

    Text();
    ~Text() override;

    [[nodiscard]] const std::string& GetText() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }
    // Size in reference units (a line is about this tall).
    [[nodiscard]] float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size; }
    [[nodiscard]] bool Bold() const { return bold_; }
    void SetBold(bool bold) { bold_ = bold; }
    void SetAlignment(HAlign h, VAlign v = VAlign::Middle) { hAlign_ = h; vAlign_ = v; }
    [[nodiscard]] HAlign HorizontalAlignment() const { return hAlign_; }
    [[nodiscard]] VAlign VerticalAlignment() const { return vAlign_; }
    // Breaks lines at the rectangle's width.
    void SetWrap(bool wrap) { wrap_ = wrap; }
    [[nodiscard]] bool Wrap() const { return wrap_; }
    // Shows the text in capitals (the stored text keeps its case).
    void SetUpperCase(bool upper) { upperCase_ = upper; }
    [[nodiscard]] bool UpperCase() const { return upperCase_; }
    // A single line too wide for its rectangle is rendered smaller to fit.
    void SetShrinkToFit(bool shrink) { shrinkToFit_ = shrink; }

    // Size of the rendered text in reference units, as last drawn.
    [[nodiscard]] Vec2 RenderedSize() const { return renderedSize_; }
    // The size a text would take, wrapped at `wrapWidth` units (0: at
    // newlines only), measured at canvas scale 1; zero without a font.
    [[nodiscard]] static Vec2 Measure(const std::string& text, float fontSize, bool bold, float wrapWidth);

    void Draw(const GraphicDraw& draw) override;
    void OnDestroy() override;

    // Opens the font and rasterizes this text's glyphs at the size a canvas of
    // this scale draws it (on one line), into the font's glyph cache: a first
    // frame that must not stall then only composes them. Draws nothing.
    void WarmGlyphs(float canvasScale) const;

    // Strings rendered by every Text since start (benchmarks and tests).
    [[nodiscard]] static std::uint64_t RenderCount();

    // Capitals of ASCII and Latin-1 letters; other text unchanged.
    [[nodiscard]] static std::string ToUpper(const std::string& utf8);

private:
    struct Key {
        std::string text;
        int pixelSize = 0;
        bool bold = false;
        int wrapPixels = 0;
        int fitPixels = 0;  // width to shrink into, 0 = no shrinking
        HAlign align = HAlign::Left;
        SDL_Renderer* renderer = nullptr;
        bool operator==(const Key&) const = default;
    };
    void Render(const Key& key);
    static void UpperInPlace(std::string& utf8);
    void Release();

    Key drawKey_;
    std::string text_;
    float fontSize_ = 40.0f;
    bool bold_ = false;
    HAlign hAlign_ = HAlign::Center;
    VAlign vAlign_ = VAlign::Middle;
    bool wrap_ = false;
    bool upperCase_ = false;
    bool shrinkToFit_ = false;

    Key key_;
    SDL_Texture* texture_ = nullptr;
    int texW_ = 0;
    int texH_ = 0;
    Vec2 renderedSize_{};
};

}  // namespace engine
