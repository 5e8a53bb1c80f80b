// Pictures painted from the content: sizes, when they are painted, what is
// drawn where, and the thumbnail as the image averaged down.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "CatalogFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/progress/CataloguePictures.h"
#include "game/progress/PictureImage.h"

namespace {

using game::Catalogue;
using game::PictureSizes;

const std::filesystem::path kContent(LANELOOP_TEST_CONTENT_DIR);

struct Argb {
    std::uint8_t a, r, g, b;
};

// Reads a 32-bit pixel with alpha in the top byte: 0xFF2BA84A gives a 255, r 43, g 168, b 74. The
// row offset is added on a byte pointer because pitch counts bytes. Neither the coordinates nor
// the surface is checked, so callers must stay inside the picture.
Argb PixelAt(SDL_Surface* s, int x, int y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    const std::uint32_t p = row[x];
    return {static_cast<std::uint8_t>(p >> 24), static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
            static_cast<std::uint8_t>(p)};
}

const Catalogue& Shipped() {
    // Loaded once and shared by the tests that call this, so a picture painted in one test is
    // still painted in the next. Tests that ask whether something is painted load a catalogue of
    // their own.
    static const Catalogue::LoadResult loaded = Catalogue::Load(kContent);
    EXPECT_TRUE(loaded) << loaded.error;
    return *loaded.catalogue;
}

TEST(CataloguePictures, PaintedOnFirstUseAtTheirSizes) {
    const auto loaded = Catalogue::Load(kContent);
    ASSERT_TRUE(loaded) << loaded.error;
    const game::Track& track = loaded.catalogue->standardTracks.front();
    // Loading alone must not paint. These checks have to come before any call to Surface, which
    // paints.
    EXPECT_FALSE(track.image->Painted());
    EXPECT_FALSE(track.thumbnail->Painted());
    SDL_Surface* thumbnail = track.thumbnail->Surface();
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_TRUE(track.image->Painted());  // the thumbnail is made from the image
    EXPECT_EQ(thumbnail->w, PictureSizes::TrackThumbnailWidth);
    EXPECT_EQ(thumbnail->h, PictureSizes::TrackThumbnailHeight);
    EXPECT_EQ(track.image->Surface()->w, PictureSizes::TrackImageWidth);
    EXPECT_EQ(track.image->Surface()->h, PictureSizes::TrackImageHeight);
    // Painted once: the same pixels are served again.
    EXPECT_EQ(track.thumbnail->Surface(), thumbnail);

    const game::Car& car = loaded.catalogue->cars.front();
    EXPECT_FALSE(car.image->Painted());
    EXPECT_EQ(car.image->Surface()->w, PictureSizes::CarImageWidth);
    EXPECT_EQ(car.image->Surface()->h, PictureSizes::CarImageHeight);
}

// Painted ahead one at a time: each call paints one picture not painted yet,
// until every one is, then says there is nothing left (and paints nothing).
TEST(CataloguePictures, PaintedAheadOneAtATimeUntilNoneIsLeft) {
    const auto loaded = Catalogue::Load(kContent);
    ASSERT_TRUE(loaded) << loaded.error;
    const Catalogue& c = *loaded.catalogue;
    // Lists each picture the catalogue holds, two for a track and two for a car, so that progress
    // can be counted from outside.
    std::vector<game::PicturePtr> all;
    for (const auto* list : {&c.standardTracks, &c.practiceTracks}) {
        for (const game::Track& t : *list) all.insert(all.end(), {t.image, t.thumbnail});
    }
    for (const game::Car& car : c.cars) all.insert(all.end(), {car.image, car.cardImage});
    // Its thumbnail is still unpainted, so this track is half done when the loop begins.
    c.standardTracks.back().image->Surface();  // already painted by a screen: skipped
    const auto painted = [&] { return std::count_if(all.begin(), all.end(), [](const auto& p) { return p->Painted(); }); };
    long before = painted();
    int calls = 0;
    while (c.PaintNextPicture()) {
        // As a thumbnail needs its image, choosing a thumbnail first would paint two pictures in
        // one call; the image has to be taken before it.
        ASSERT_EQ(painted(), before + 1) << "one picture a call";
        before = painted();
        // Ends the test if PaintNextPicture never reports that it is done.
        ASSERT_LT(++calls, 1000);
    }
    EXPECT_EQ(painted(), static_cast<long>(all.size()));
    // One fewer than the pictures, for the one painted before the loop. With 10 tracks and 9 cars
    // that is 38 pictures and 37 calls.
    EXPECT_EQ(calls, static_cast<int>(all.size()) - 1);
    EXPECT_FALSE(c.PaintNextPicture());
}

TEST(CataloguePictures, ThumbnailIsTheImageAveragedDown) {
    const game::Track& track = Shipped().standardTracks.at(2);
    SDL_Surface* image = track.image->Surface();
    SDL_Surface* thumbnail = track.thumbnail->Surface();
    // Each thumbnail pixel is checked against a block of two by two image pixels: (100, 200)
    // stands for columns 200 and 201 in rows 400 and 401.
    for (const auto& [x, y] : {std::pair{0, 0}, {100, 200}, {150, 40}, {215, 383}}) {
        int sum[3] = {0, 0, 0};
        for (int dy = 0; dy < 2; ++dy) {
            for (int dx = 0; dx < 2; ++dx) {
                const Argb p = PixelAt(image, 2 * x + dx, 2 * y + dy);
                sum[0] += p.r;
                sum[1] += p.g;
                sum[2] += p.b;
            }
        }
        const Argb t = PixelAt(thumbnail, x, y);
        // Integer division drops the remainder, so a sum of 403 gives 100 where rounding gives
        // 101; the tolerance of 1 allows either.
        EXPECT_NEAR(t.r, sum[0] / 4, 1) << x << "," << y;
        EXPECT_NEAR(t.g, sum[1] / 4, 1) << x << "," << y;
        EXPECT_NEAR(t.b, sum[2] / 4, 1) << x << "," << y;
        EXPECT_EQ(t.a, 255);
    }
}

// Each track picture is opaque and shows road where its lanes run.
TEST(CataloguePictures, TrackPicturesShowTheRoadOnTheLanes) {
    for (const auto* list : {&Shipped().standardTracks, &Shipped().practiceTracks}) {
        for (const game::Track& track : *list) {
            SDL_Surface* image = track.image->Surface();
            ASSERT_NE(image, nullptr) << track.id;
            // Pixels per world unit. The smaller of the two ratios makes the whole view fit inside
            // the image in both directions.
            const float scale = std::min(static_cast<float>(image->w) / track.data->look.view.x,
                                         static_cast<float>(image->h) / track.data->look.view.y);
            // A point on the start lane past the start bar, beside the dashed centre line.
            const auto& start = track.data->lanes[static_cast<std::size_t>(track.data->startPath)].splines.front().points;
            const engine::Vec2 along = start[1].position - start[0].position;
            // Turning the direction of the lane by a quarter gives its normal; normalizing first
            // makes the step 0.12 units whatever the spacing of the spline points.
            const engine::Vec2 side = engine::Vec2{-along.y, along.x}.Normalized() * 0.12f;
            const engine::Vec2 p = start[0].position + along * 0.4f + side;
            // The world origin lies in the middle of the image. At a width of 432 and a scale of
            // 40, a point at x 1.5 lands on column 216 + 60 = 276.
            const int px = static_cast<int>(static_cast<float>(image->w) * 0.5f + p.x * scale);
            // World y grows upwards and image rows grow downwards, hence the minus sign.
            const int py = static_cast<int>(static_cast<float>(image->h) * 0.5f - p.y * scale);
            const Argb on = PixelAt(image, px, py);
            const Argb corner = PixelAt(image, 0, 0);
            EXPECT_EQ(on.a, 255) << track.id;
            EXPECT_EQ(corner.a, 255) << track.id;
            // Asphalt is a dark grey; the ground around it is not the same colour.
            EXPECT_LT(std::max({on.r, on.g, on.b}) - std::min({on.r, on.g, on.b}), 40) << track.id;
            // The spread check above accepts any grey, even white; this one asks for a dark one.
            EXPECT_LT(on.r, 120) << track.id;
        }
    }
}

TEST(CataloguePictures, CarsAreUprightOnTransparencyAtOneScale) {
    // Height of the drawn car in rows, from the first to the last row with a pixel more than half
    // opaque. Rows 10 to 50 give 41. The threshold leaves out faint edge pixels.
    auto height = [](SDL_Surface* s) {
        // Both start outside the picture on the wrong side, so the first solid pixel sets them
        // both. With no such pixel the result is negative.
        int top = s->h;
        int bottom = -1;
        for (int y = 0; y < s->h; ++y) {
            for (int x = 0; x < s->w; ++x) {
                if (PixelAt(s, x, y).a > 128) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return bottom - top + 1;
    };
    const game::Car* pebble = nullptr;
    const game::Car* mule = nullptr;
    for (const game::Car& car : Shipped().cars) {
        SDL_Surface* s = car.image->Surface();
        ASSERT_NE(s, nullptr) << car.id;
        // Two opposite corners must be clear and the centre solid: the car stands in the middle
        // with no background painted behind it.
        EXPECT_EQ(PixelAt(s, 0, 0).a, 0) << car.id;
        EXPECT_EQ(PixelAt(s, s->w - 1, s->h - 1).a, 0) << car.id;
        EXPECT_EQ(PixelAt(s, s->w / 2, s->h / 2).a, 255) << car.id;
        if (car.id == "pebble") pebble = &car;
        if (car.id == "mule") mule = &car;
    }
    // The comparison below reads through both pointers, so it needs both ids in the shipped
    // catalogue.
    ASSERT_TRUE(pebble && mule);
    // The van is longer than the hatchback in its picture as on the road.
    const float ratio = static_cast<float>(height(mule->image->Surface())) / static_cast<float>(height(pebble->image->Surface()));
    // Only if both pictures use the same scale does the ratio of drawn heights equal the ratio of
    // the lengths in the car data. The tolerance covers heights being whole rows.
    EXPECT_NEAR(ratio, mule->data->size.y / pebble->data->size.y, 0.08f);
}

TEST(CataloguePictures, StarFacesDiffer) {
    SDL_Surface* filled = game::FilledStarPicture()->Surface();
    SDL_Surface* empty = game::EmptyStarPicture()->Surface();
    ASSERT_TRUE(filled && empty);
    // The centre lies inside the star on both faces, so it shows the fill and not the edge.
    const Argb f = PixelAt(filled, filled->w / 2, filled->h / 2);
    const Argb e = PixelAt(empty, empty->w / 2, empty->h / 2);
    EXPECT_EQ(f.a, 255);
    EXPECT_GT(f.r, 200);  // gold
    EXPECT_LT(e.a, 255);  // a faint outline of the star
    // Outside the points of the star the picture is fully transparent.
    EXPECT_EQ(PixelAt(filled, 0, 0).a, 0);
}

TEST(CataloguePictures, SavedAsPng) {
    const auto dir = testing_catalog::MakeTempDir();
    const std::string file = (dir / "ribbon.png").string();
    EXPECT_EQ(Shipped().standardTracks.front().thumbnail->SavePng(file), "");
    // A bare PNG header is a few dozen bytes, so this size shows that pixel data was written too.
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
    // The folders in this path were not made, so the save must not give the same result as the
    // good one above.
    EXPECT_NE(Shipped().standardTracks.front().thumbnail->SavePng((dir / "no" / "such" / "x.png").string()), "");
    std::filesystem::remove_all(dir);
}

using PictureImageTest = testing_catalog::CatalogTest;

TEST_F(PictureImageTest, TakesThePictureSize) {
    engine::GameObject& object = engine::GameObject::Create("Thumbnail");
    // The rectangle is on the same object as the image, and its size is what the picture will set.
    auto& rect = object.AddComponent<engine::RectTransform>();
    auto& image = object.AddComponent<game::PictureImage>();
    image.SetPicture(game::FilledStarPicture());
    // Has to follow SetPicture, because the size is taken from the picture held at this moment.
    image.SetPictureNativeSize();
    // Pixels become layout units one to one, and a whole number of this size is exact in a float,
    // so plain equality is enough.
    EXPECT_EQ(rect.SizeDelta().x, static_cast<float>(PictureSizes::StarSize));
    EXPECT_EQ(rect.SizeDelta().y, static_cast<float>(PictureSizes::StarSize));
}

}  // namespace
