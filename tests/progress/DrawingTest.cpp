// Catalogue pictures and stars shown by the interface, drawn headless.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "game/progress/Catalogue.h"
#include "game/progress/PictureImage.h"
#include "game/progress/Star.h"
#include "tests/engine_ui/UiFixture.h"

namespace {

// Draws pictures of the shipped catalogue on the test display and reads single pixels back.
class CatalogueDrawing : public uitest::UiDrawingTest {
protected:
    void SetUp() override {
        UiDrawingTest::SetUp();
        loaded = game::Catalogue::Load(LANELOOP_TEST_CONTENT_DIR);
        // A fatal failure in SetUp keeps the test body from running, so the body can use the
        // catalogue without checking it.
        ASSERT_TRUE(loaded) << loaded.error;
    }
    void Frame() {
        Step();
        world.Render();
    }
    // Returns red, green and blue as 0xRRGGBB. The mask drops alpha, so the result can be compared
    // with a masked picture pixel.
    std::uint32_t PixelAt(int x, int y) {
        std::uint32_t p = 0;
        const SDL_Rect r{x, y, 1, 1};
        SDL_RenderReadPixels(display->Renderer(), &r, SDL_PIXELFORMAT_ARGB8888, &p, 4);
        return p & 0xffffffu;
    }

    game::Catalogue::LoadResult loaded;
};

TEST_F(CatalogueDrawing, ThumbnailAndStarsOnACanvas) {
    const game::Track& track = loaded.catalogue->standardTracks.front();
    auto& image = Element("Thumbnail", nullptr, 540, 500, 10, 10).AddComponent<game::PictureImage>();
    image.SetPicture(track.thumbnail);
    image.SetPictureNativeSize();
    engine::GameObject& row = Element("Stars", nullptr, 540, 900, 400, 100);
    std::vector<game::Star*> stars;
    for (int i = 0; i < 3; ++i) {
        game::Star& star = game::Star::Create(&row, 96.0f);
        // The stars stand at -110, 0 and 110 from the middle of the row.
        star.gameObject().GetComponent<engine::RectTransform>()->SetAnchoredPosition({static_cast<float>(i - 1) * 110.0f, 0.0f});
        stars.push_back(&star);
    }
    // This score must earn exactly two stars on the first track, so i = 0 and 1 are filled and i =
    // 2 stays empty.
    const int score = 30;
    for (int i = 0; i < 3; ++i) stars[static_cast<std::size_t>(i)]->Filled(i < track.GetStars(score));
    Frame();
    // If the variable is set, the frame is also saved to that path for viewing. The checks do not
    // depend on it.
    const char* shot = std::getenv("LANELOOP_CATALOG_SHOT");
    if (shot != nullptr) display->SavePng(shot);

    // The thumbnail's corner shows the track's ground, not the clear colour.
    SDL_Surface* thumb = track.thumbnail->Surface();
    const std::uint32_t groundInPicture = static_cast<const std::uint32_t*>(thumb->pixels)[0] & 0xffffffu;
    // The thumbnail is 216 by 384 around (540, 500), so its corner is at (432, 308). One pixel
    // further in avoids the edge.
    EXPECT_EQ(PixelAt(540 - 108 + 1, 500 - 192 + 1), groundInPicture);
    // Two of three stars are gold in the middle, the third is not.
    const std::uint32_t left = PixelAt(540 - 110, 900 + 3);
    const std::uint32_t right = PixelAt(540 + 110, 900 + 3);
    // The shift by 16 picks out red, the channel used to tell the gold star from the empty one.
    EXPECT_GT((left >> 16) & 0xffu, 200u);
    EXPECT_LT((right >> 16) & 0xffu, 200u);
}

}  // namespace
