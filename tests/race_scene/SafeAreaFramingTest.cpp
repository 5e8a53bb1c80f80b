// The race scene moves the track further down under a notch or status bar,
// by the inset in track units, so the display it pushes down stays clear.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/persistence/PreferencesManager.h"
#include "game/scenes/GameScene.h"
#include "tests/support/DataDirFixture.h"

namespace game::test {
namespace {

class SafeAreaFraming : public testsupport::GameTest {
protected:
    void TearDown() override {
        engine::Screen::Reset();
        GameTest::TearDown();
    }
    // Where the race object (track and cars) sits for a safe area.
    float RaceHeight(std::optional<engine::Rect> safe) {
        world.DestroyAll();
        engine::Screen::SetSafeAreaOverride(safe);
        world.RegisterScene(GameScene::Name, GameScene::Build);
        world.LoadSceneNow(GameScene::Name);
        const engine::GameObject* race = world.Find("Game");
        return race != nullptr ? race->transform().Position().y : 1e9f;
    }
};

TEST_F(SafeAreaFraming, ANotchMovesTheTrackDownByItsHeight) {
    engine::Paths::SetContentDir(LANELOOP_TEST_CONTENT_DIR);
    engine::Screen::SetSizeOverride(engine::Vec2{1080.0f, 1920.0f});
    PreferencesManager::SetActiveTrack("fork");  // reaches into the display's band and has room below
    const float plain = RaceHeight(std::nullopt);
    // 96 pixels of 1920 are a twentieth of what the camera sees (a little over
    // the 10-unit view: fork is seen from farther away to fit its kerbs in).
    const engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const float notch = 96.0f / 1920.0f * 2.0f * camera->OrthographicSize();
    EXPECT_GT(notch, 0.5f);
    const float notched = RaceHeight(engine::Rect{0.0f, 0.0f, 1080.0f, 1824.0f});
    EXPECT_LT(plain, 0.0f);
    EXPECT_NEAR(notched, plain - notch, 0.01f);
    // A home bar alone leaves the track where it was (the room below is the track's own).
    EXPECT_NEAR(RaceHeight(engine::Rect{0.0f, 20.0f, 1080.0f, 1900.0f}), plain, 0.01f);
}

}  // namespace
}  // namespace game::test
