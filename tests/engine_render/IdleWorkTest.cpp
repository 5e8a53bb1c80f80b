// Work done while the screen stands still: a piece after each frame that drew
// nothing, never after one that drew; work that is done is dropped, the next
// one goes on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Backdrop.h"
#include "engine/render/IdleWork.h"
#include "tests/engine_render/RenderFixture.h"

namespace {

class IdleWorkTest : public rendertest::RenderTest {
protected:
    IdleWorkTest() : RenderTest(64, 64) {}
};

TEST_F(IdleWorkTest, RunsAPieceAfterEachStillFrameOnly) {
    std::vector<std::string> done;
    int left = 2;
    render.WhenStill().Add([&] {
        if (left == 0) return false;
        done.push_back("picture " + std::to_string(left--));
        return true;
    });
    render.WhenStill().Add([&] {
        done.emplace_back("second work");
        return false;
    });
    SDL_Renderer* r = display->Renderer();
    const auto frame = [&](engine::Color clear) {
        render.SetClearColor(clear);
        const std::uint64_t still = engine::Backdrop::StillFrames(r);
        const std::size_t before = done.size();
        Draw();
        return std::make_pair(engine::Backdrop::StillFrames(r) != still, done.size() != before);
    };
    // The first two frames draw (a picture is kept once two agree), then the screen stands.
    EXPECT_EQ(frame(engine::Color::Hex(0x102030)), std::make_pair(false, false));
    EXPECT_EQ(frame(engine::Color::Hex(0x102030)), std::make_pair(false, false));
    EXPECT_EQ(frame(engine::Color::Hex(0x102030)), std::make_pair(true, true));
    // A frame that changes something does no work.
    EXPECT_EQ(frame(engine::Color::Hex(0x405060)), std::make_pair(false, false));
    EXPECT_EQ(frame(engine::Color::Hex(0x405060)), std::make_pair(false, false));
    for (int i = 0; i < 4; ++i) frame(engine::Color::Hex(0x405060));
    EXPECT_EQ(done, (std::vector<std::string>{"picture 2", "picture 1", "second work"}));
    EXPECT_EQ(render.WhenStill().Pending(), 0u);
}

}  // namespace
