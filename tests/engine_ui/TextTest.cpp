// Texts render their string once and draw the cached texture until what it
// shows changes; capitals for display.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine_ui/UiFixture.h"

namespace {

// Counts how often texts are rendered, as opposed to drawn, and checks the size of the result.
// RendersDuring steps and draws real frames on the headless display and returns how far the global
// render counter moved, so each test changes a property, runs a few frames and compares the count.
// RenderedSize is read only after such a run, since it describes the last render. The last test
// needs neither world nor display, as it only converts strings.
class TextDrawing : public uitest::UiDrawingTest {
protected:
    std::uint64_t RendersDuring(int frames) {
        const auto before = engine::Text::RenderCount();
        for (int i = 0; i < frames; ++i) {
            Step();
            world.Render();
        }
        return engine::Text::RenderCount() - before;
    }

};

TEST_F(TextDrawing, RendersOnlyWhenWhatItShowsChanges) {
    auto& label = Element("Label", nullptr, 540, 300, 800, 120).AddComponent<engine::Text>();
    label.SetText("Best 1,234");
    label.SetFontSize(60);
    auto& other = Element("Other", nullptr, 540, 600, 800, 120).AddComponent<engine::Text>();
    other.SetText("Garage");

    // One render for each of the two labels, as neither has a cached texture yet.
    EXPECT_EQ(RendersDuring(1), 2u);
    EXPECT_EQ(RendersDuring(10), 0u) << "unchanged texts are drawn from their cache";
    EXPECT_GT(label.RenderedSize().x, 100.0f);
    EXPECT_LE(label.RenderedSize().y, 120.0f);

    label.SetColor(engine::Color::Hex(0xFF6B5B));  // tinted when drawn
    label.SetText("Best 1,234");                   // same text
    EXPECT_EQ(RendersDuring(3), 0u);

    label.SetText("Best 1,235");
    // One render over three frames: the changed label is rendered in the first and reused in the
    // next two, while the other label stays cached.
    EXPECT_EQ(RendersDuring(3), 1u);
    label.SetFontSize(72);
    EXPECT_EQ(RendersDuring(3), 1u);
    other.SetUpperCase(true);
    EXPECT_EQ(RendersDuring(3), 1u);

    // A smaller screen means fewer pixels per unit: rendered again at the new size.
    engine::Screen::SetSizeOverride(engine::Vec2{540.0f, 960.0f});
    // Both labels depend on the screen scale, so each is rendered once more, and the second frame
    // adds nothing.
    EXPECT_EQ(RendersDuring(2), 2u);
}

TEST_F(TextDrawing, ShrinkToFitKeepsALongLineInsideItsRectangle) {
    auto& label = Element("Label", nullptr, 540, 300, 300, 80).AddComponent<engine::Text>();
    label.SetText("A rather long title for a narrow box");
    label.SetFontSize(50);
    label.SetShrinkToFit(true);
    RendersDuring(1);
    EXPECT_LE(label.RenderedSize().x, 300.0f);

    label.SetWrap(true);
    // Shrinking is turned off so that only wrapping can keep the line within 300.
    label.SetShrinkToFit(false);
    RendersDuring(1);
    EXPECT_LE(label.RenderedSize().x, 300.0f);
    // At font size 50 a single line stays well below 100, so a greater height means several lines.
    // It may exceed the 80 of the rectangle, which does not limit wrapped text here.
    EXPECT_GT(label.RenderedSize().y, 100.0f) << "wrapped onto several lines";

    label.SetWrap(false);
    label.SetText("One\nTwo");
    RendersDuring(1);
    EXPECT_GT(label.RenderedSize().y, 100.0f) << "a newline starts a second line";
}

// A scene warms its texts before its first frame so that frame opens no
// font: warming at another size than the draw's would be silently useless.
TEST_F(TextDrawing, WarmedTextOpensNoFontWhenFirstDrawn) {
    struct Case {
        const char* name;
        const char* text;
        float size;
        bool bold;
        bool upper;
        engine::Vec2 screen;
    };
    const Case cases[] = {
        {"plain", "Hold. Release.", 46.0f, false, false, {1080.0f, 1920.0f}},
        {"bold", "Laneloop", 130.0f, true, false, {1080.0f, 1920.0f}},
        {"two lines", "One\nTwo", 61.0f, false, false, {1080.0f, 1920.0f}},
        {"smaller screen", "Laneloop", 97.0f, true, false, {540.0f, 960.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with no open fonts, so that one left by an earlier case cannot hide a
        // missed warm-up.
        engine::Fonts::CloseAll();
        engine::Screen::SetSizeOverride(c.screen);
        auto& label = Element(c.name, nullptr, 540, 300, 1000, 400).AddComponent<engine::Text>();
        label.SetText(c.text);
        label.SetFontSize(c.size);
        label.SetBold(c.bold);
        label.SetUpperCase(c.upper);
        // The scale must come from the same screen size as the override above. On the 540 x 960
        // screen a unit covers half as many pixels, so warming size 97 at full scale would open a
        // font the draw does not use.
        label.WarmGlyphs(canvas->ScaleFor(c.screen));
        const int opened = engine::Fonts::OpenCount();
        EXPECT_GT(opened, 0);
        // Warming prepares the font but does not count as a render, so the first draw still makes
        // one.
        EXPECT_EQ(RendersDuring(1), 1u);
        EXPECT_EQ(engine::Fonts::OpenCount(), opened) << "drawn at another size than warmed";
        EXPECT_GT(label.RenderedSize().x, 0.0f);
        // A label left alive would be rendered again when a later case changes the screen size,
        // and the count of one would no longer hold.
        engine::GameObject::Destroy(label.gameObject());
        RendersDuring(1);
    }
}

TEST(TextUpperCase, CapitalsOfLatinLetters) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Signs among the letters must stay as they are: ÷ (U+00F7) lies in the range of small
    // accented letters, and the usual step of 0x20 down to the capital would turn it into ×
    // (U+00D7).
    const Case cases[] = {{"Garage", "GARAGE"},         {"grüße 3", "GRÜßE 3"},  // ß has no single capital
                          {"ça va", "ÇA VA"},           {"½ ÷ x", "½ ÷ X"},
                          {"", ""},                     {"12:05", "12:05"}};
    for (const Case& c : cases) EXPECT_EQ(engine::Text::ToUpper(c.in), c.out) << c.in;
}

}  // namespace
