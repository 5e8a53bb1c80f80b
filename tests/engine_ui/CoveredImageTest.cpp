// A shadow or dim drawn only around the opaque image that covers it must
// look exactly like the whole thing drawn under it: no seam where its
// bands meet, nothing missing at the cover's rounded corners, and the whole
// drawn again as soon as the cover is translucent, faded or gone.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/engine_ui/UiFixture.h"

namespace {

using engine::Color;

class CoveredImageTest : public uitest::UiDrawingTest {
protected:
    // A translucent shadow sticking out of a card on every side but the top, as popups draw them.
    void Build() {
        auto& window = Element("Window", nullptr, 540.5f, 900.25f, 700.0f, 500.0f);
        group = &window.AddComponent<engine::CanvasGroup>();
        auto& shadowObject = engine::GameObject::Create("Shadow", &window);
        shadowObject.AddComponent<engine::RectTransform>().SetAnchors({0, 0}, {1, 1});
        shadowObject.GetComponent<engine::RectTransform>()->SetOffsets({-6.0f, -22.0f}, {6.0f, -4.0f});
        shadow = &shadowObject.AddComponent<engine::Image>();
        shadow->SetColor(Color::Hex(0x0B1020, 90));
        shadow->SetCornerRadius(62.0f);
        auto& faceObject = engine::GameObject::Create("Face", &window);
        faceObject.AddComponent<engine::RectTransform>().Stretch();
        face = &faceObject.AddComponent<engine::Image>();
        face->SetColor(Color::Hex(0xFFFFFF));
        face->SetCornerRadius(56.0f);
    }
    std::vector<std::uint32_t> Frame() {
        world.Render();
        std::vector<std::uint32_t> px(1080u * 1920u);
        SDL_RenderReadPixels(display->Renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), 1080 * 4);
        return px;
    }
    static int Differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size(); ++i) n += (a[i] & 0xFFFFFFu) != (b[i] & 0xFFFFFFu) ? 1 : 0;
        return n;
    }

    engine::CanvasGroup* group = nullptr;
    engine::Image* shadow = nullptr;
    engine::Image* face = nullptr;
};

TEST_F(CoveredImageTest, DrawsTheSameAsTheWholeShadowUnderTheCard) {
    Build();
    struct Case {
        const char* what;
        Color faceColour;
        float groupAlpha;
    };
    const Case cases[] = {
        {"opaque card", Color::Hex(0xFFFFFF), 1.0f},
        {"translucent card", Color::Hex(0xFFFFFF, 200), 1.0f},
        {"card fading in", Color::Hex(0xFFFFFF), 0.6f},
    };
    for (const Case& c : cases) {
        face->SetColor(c.faceColour);
        group->SetAlpha(c.groupAlpha);
        shadow->SetCoveredBy(nullptr);
        const auto whole = Frame();
        shadow->SetCoveredBy(face);
        const auto around = Frame();
        EXPECT_EQ(Differing(whole, around), 0) << c.what;
    }
}

TEST_F(CoveredImageTest, AHiddenCoverHidesNothing) {
    Build();
    shadow->SetCoveredBy(face);
    face->gameObject().SetActive(false);
    const auto uncovered = Frame();
    // Under the card's centre the shadow shows, as the card is not drawn.
    const Uint32 centre = uncovered[900u * 1080u + 540u] & 0xFFFFFFu;
    shadow->SetCoveredBy(nullptr);
    EXPECT_EQ(centre, Frame()[900u * 1080u + 540u] & 0xFFFFFFu);
}

}  // namespace
