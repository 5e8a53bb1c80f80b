// Kept pictures: a picture kept in the cache reads back pixel for pixel
// without painting; a damaged, foreign or mismatched file is ignored, the
// picture painted again and the file made good.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/render/Painter.h"
#include "game/progress/Picture.h"
#include "game/progress/PictureFile.h"
#include "tests/support/Process.h"

namespace {

using game::Picture;
using game::PictureFile;

constexpr int kSize = 48;
// Stored with the pixels; a test asks for one more to stand for a changed drawing.
constexpr std::uint32_t kVersion = 3;

class PictureFileTest : public ::testing::Test {
protected:
    void SetUp() override { dir = testsupport::MakeTempDir("laneloop-picture"); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // A kept picture of a filled disc; counts how often it is painted.
    std::shared_ptr<Picture> Kept(std::uint32_t version = kVersion) {
        // Each call makes a new Picture, so two of them share pixels only through the file, as two
        // starts of the game would. The painting function captures the fixture to count, so a
        // picture must not be painted after its test has ended.
        auto picture = std::make_shared<Picture>(kSize, kSize, [this](engine::Painter& painter, float w, float h) {
            ++paintings;
            painter.FillCircle({w * 0.5f, h * 0.5f}, w * 0.4f, engine::Color::Hex(0x2BA84A));
        });
        picture->KeepIn(File(), version);
        return picture;
    }
    [[nodiscard]] std::filesystem::path File() const { return std::filesystem::path(dir) / "mark.argb"; }

    // Compares row by row because pitch is in bytes and may exceed w * 4; padding at the end of a
    // row is not compared. A null surface equals nothing, not even another null, so a failed load
    // cannot pass as a match.
    static bool SamePixels(SDL_Surface* a, SDL_Surface* b) {
        if (a == nullptr || b == nullptr || a->w != b->w || a->h != b->h) return false;
        for (int y = 0; y < a->h; ++y) {
            if (std::memcmp(static_cast<char*>(a->pixels) + y * a->pitch, static_cast<char*>(b->pixels) + y * b->pitch,
                            static_cast<std::size_t>(a->w) * 4) != 0) {
                return false;
            }
        }
        return true;
    }

    std::string dir;
    int paintings = 0;
};

TEST_F(PictureFileTest, AKeptPictureReadsBackTheSameWithoutPainting) {
    // Nothing is painted or written until Surface is called.
    auto first = Kept();
    ASSERT_NE(first->Surface(), nullptr);
    EXPECT_EQ(paintings, 1);
    ASSERT_TRUE(std::filesystem::is_regular_file(File()));

    auto second = Kept();
    ASSERT_NE(second->Surface(), nullptr);
    EXPECT_EQ(paintings, 1) << "the later start reads the kept pixels";
    EXPECT_TRUE(SamePixels(first->Surface(), second->Surface()));

    // The file holds version 3 and this picture asks for 4, so the kept pixels do not count.
    auto newer = Kept(kVersion + 1);
    ASSERT_NE(newer->Surface(), nullptr);
    EXPECT_EQ(paintings, 2) << "a changed drawing is painted again";
}

TEST_F(PictureFileTest, ABadFileIsIgnoredAndRewritten) {
    struct Case {
        const char* what;
        void (*damage)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"cut short", [](const std::filesystem::path& p) { std::filesystem::resize_file(p, std::filesystem::file_size(p) - 5); }},
        {"a pixel flipped",
         [](const std::filesystem::path& p) {
             // Opening for both reading and writing keeps the existing bytes, so put replaces one
             // byte in the middle and the file size stays the same.
             std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
             f.seekp(static_cast<std::streamoff>(std::filesystem::file_size(p) / 2));
             f.put('\x5a');
         }},
        {"not ours", [](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary | std::ios::trunc) << "\x89PNG\r\n\x1a\n"; }},
        {"empty", [](const std::filesystem::path& p) { std::ofstream(p, std::ios::binary | std::ios::trunc); }},
        {"another size",
         [](const std::filesystem::path& p) {
             // 24 by 96 is 2304 pixels, the same number as 48 by 48. The amount of pixel data is
             // therefore right and only the stored width and height can give the file away.
             SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, kSize / 2, kSize * 2, 32, SDL_PIXELFORMAT_ARGB8888);
             SDL_FillRect(other, nullptr, 0xff00ff00u);
             ASSERT_TRUE(PictureFile::Save(p, *other, kVersion));
             SDL_FreeSurface(other);
         }},
        {"a link", [](const std::filesystem::path& p) {
             // The link leads to the intact picture, so it has to be refused for being a link and
             // not for its content.
             std::filesystem::rename(p, p.string() + ".real");
             std::filesystem::create_symlink(p.string() + ".real", p);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without a file and with the count at 0, so the first picture is painted
        // and kept anew.
        std::filesystem::remove(File());
        paintings = 0;
        auto good = Kept();
        ASSERT_NE(good->Surface(), nullptr);
        // The good picture already holds its surface in memory, so damage to the file leaves it
        // fit for comparison.
        c.damage(File());

        auto again = Kept();
        ASSERT_NE(again->Surface(), nullptr);
        // One painting for the good picture and one for this; a count of 1 would mean the damaged
        // file had been used.
        EXPECT_EQ(paintings, 2) << "the bad file is not shown";
        EXPECT_TRUE(SamePixels(good->Surface(), again->Surface()));
        // The rewrite has to replace the link itself with a regular file, not write through it to
        // the target.
        EXPECT_FALSE(std::filesystem::is_symlink(File()));
        // Load hands over a surface that this test must free. A null one fails the comparison, and
        // SDL_FreeSurface accepts null.
        SDL_Surface* reread = PictureFile::Load(File(), kSize, kSize, kVersion);
        EXPECT_TRUE(SamePixels(good->Surface(), reread)) << "the file is made good";
        SDL_FreeSurface(reread);
        // Only the link case leaves this file; for the others remove finds nothing and does not
        // throw.
        std::filesystem::remove(File().string() + ".real");
    }
}

TEST_F(PictureFileTest, AnUnwritableFolderStillPaints) {
    // A regular file where a folder is needed makes the write fail whatever rights the user has,
    // which removed permissions would not do for root.
    std::ofstream(std::filesystem::path(dir) / "blocker") << "a file where the folder should be";
    auto picture = std::make_shared<Picture>(kSize, kSize, [this](engine::Painter&, float, float) { ++paintings; });
    picture->KeepIn(std::filesystem::path(dir) / "blocker" / "mark.argb", kVersion);
    EXPECT_NE(picture->Surface(), nullptr);
    EXPECT_EQ(paintings, 1);
}

}  // namespace
