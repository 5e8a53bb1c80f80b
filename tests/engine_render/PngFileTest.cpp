/*
 * Runs WritePngWith over a table of one success and three failures, each row pairing an image
 * library, a surface and a target path. The returned string carries the outcome: empty means the
 * file was written and must load back at the picture's size. Otherwise it must name both the cause
 * and the path, and no file may exist there. The rows share one painted surface and one temporary
 * folder.
 */
#include "engine/render/PngFile.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>

#include "tests/support/Process.h"

namespace {

namespace fs = std::filesystem;
using engine::ImageLibrary;

struct Surface {
    // Width and height differ, so a writer that swapped them would fail the size checks after
    // loading.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    ~Surface() { SDL_FreeSurface(s); }
};

TEST(PngFile, WritesOrSaysWhyNotAndLeavesNoFile) {
    const fs::path dir = testsupport::MakeTempDir("laneloop-png");
    const ImageLibrary missing("liblaneloop-no-image.so.0");
    Surface picture;
    ASSERT_NE(picture.s, nullptr);
    SDL_FillRect(picture.s, nullptr, 0xFF336699u);
    struct Case {
        const char* name;
        // Held by reference, so the library named missing has to outlive the table.
        const ImageLibrary& image;
        SDL_Surface* surface;
        fs::path file;
        std::string errorNames;  // empty: written
    };
    const Case cases[] = {
        {"written", ImageLibrary::Shared(), picture.s, dir / "ok.png", ""},
        {"library missing", missing, picture.s, dir / "a.png", "liblaneloop-no-image.so.0 cannot be loaded"},
        {"folder missing", ImageLibrary::Shared(), picture.s, dir / "none" / "b.png", "cannot write"},
        {"nothing painted", ImageLibrary::Shared(), nullptr, dir / "c.png", "nothing to write"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string error = engine::WritePngWith(c.image, c.surface, c.file.string());
        if (c.errorNames.empty()) {
            EXPECT_EQ(error, "");
            SDL_Surface* back = IMG_Load(c.file.string().c_str());
            ASSERT_NE(back, nullptr) << IMG_GetError();
            EXPECT_EQ(back->w, 3);
            EXPECT_EQ(back->h, 2);
            SDL_FreeSurface(back);
        } else {
            EXPECT_NE(error.find(c.errorNames), std::string::npos) << error;
            EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
            EXPECT_FALSE(fs::exists(c.file));
        }
    }
    fs::remove_all(dir);
}

}  // namespace
