// Work done while the screen stands still: a piece after each frame that drew
// nothing, never after one that drew; work that is done is dropped, the next
// one goes on.
#include <gtest/gtest.h>

#include <string>
#include <utility>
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
        const bool workLeft = render.WhenStill().Pending() > 0;
        Draw();
        // Whether it was still (with work left to do), and whether work was done.
        return std::make_pair(engine::Backdrop::StillFrames(r) != still && workLeft, done.size() != before);
    };
    // Work runs exactly after the frames that drew nothing, while any is left.
    int stillFrames = 0;
    for (int i = 0; i < 4; ++i) {
        const auto [still, worked] = frame(engine::Color::Hex(0x102030));
        EXPECT_EQ(still, worked) << "frame " << i;
        stillFrames += still ? 1 : 0;
    }
    EXPECT_FALSE(frame(engine::Color::Hex(0x405060)).second) << "a frame that changes something does no work";
    for (int i = 0; i < 4; ++i) {
        const auto [still, worked] = frame(engine::Color::Hex(0x405060));
        EXPECT_EQ(still, worked) << "frame " << i << " after the change";
        stillFrames += still ? 1 : 0;
    }
    ASSERT_GE(stillFrames, 3);
    EXPECT_EQ(done, (std::vector<std::string>{"picture 2", "picture 1", "second work"}));
    EXPECT_EQ(render.WhenStill().Pending(), 0u);
}

}  // namespace
