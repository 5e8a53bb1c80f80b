// Scene changes and the start-up: preloads held until activated, the splash
// waiting for whichever of logo and preload ends last, and the loader's steps.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/manager/GameManager.h"
#include "game/persistence/DataManager.h"
#include "game/persistence/Storage.h"
#include "game/shell/CompanyLogo.h"
#include "game/shell/Loader.h"
#include "game/core/Scene.h"
#include "game/shell/Splash.h"
#include "tests/support/DataDirFixture.h"

namespace {

using game::Scene;

// Resumes once a frame until the flag turns true, and ends at once if it is true already. Only the
// pointer is kept, so the flag must outlive the routine.
engine::Routine WaitFor(const bool* done) {
    while (!*done) co_await engine::NextFrame();
}

// Starts each test in "First", one of three scenes that hold nothing but a camera, which a preload
// needs to run on.
class SceneFlowTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        game::Storage::SetDataPath(dataDir);
        // Scene keeps its state in statics. The preload test ends with "Other" still pending, and
        // without a reset that preload would refuse the next test's one.
        Scene::ResetForTests();
        for (const char* name : {"First", "Next", "Other"}) {
            // The name is captured by value: it points to a string literal, so it is still good
            // when the builder runs long after the loop.
            world.RegisterScene(name, [this, name] {
                built.emplace_back(name);
                engine::GameObject::Create("Main Camera").AddComponent<engine::Camera>();
            });
        }
        world.LoadSceneNow("First");
    }
    void TearDown() override {
        Scene::ResetForTests();
        GameTest::TearDown();
        game::Storage::SetDataPath({});
    }
    // Scene names in the order their builders ran, "First" included; it shows what was really
    // built, not just what was asked for.
    std::vector<std::string> built;
};

TEST_F(SceneFlowTest, APreloadWaitsForActivationAndASecondOneIsRefused) {
    int preloaded = 0;
    std::string loaded;
    ASSERT_TRUE(Scene::PreloadScene("Next", [&] { ++preloaded; }, [&](const std::string& s) { loaded = s; }));
    // Only one preload may be under way, so this is refused although "Other" is registered.
    EXPECT_FALSE(Scene::PreloadScene("Other"));
    EXPECT_FALSE(Scene::ActivatePreloadedScene());  // not ready yet
    // Five frames are enough for the preload to get ready, and the active scene must still not
    // change by itself.
    Step(5);
    EXPECT_EQ(preloaded, 1);
    EXPECT_TRUE(Scene::ScenePreloaded());
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "First");  // held back
    EXPECT_TRUE(loaded.empty());
    ASSERT_TRUE(Scene::ActivatePreloadedScene());
    // An activation counts once: the second call is refused even before the next frame has made
    // the switch.
    EXPECT_FALSE(Scene::ActivatePreloadedScene());
    Step();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Next");
    EXPECT_EQ(loaded, "Next");
    // "Other" is missing here, so the refused preload built nothing.
    EXPECT_EQ(built, (std::vector<std::string>{"First", "Next"}));
    // Idle again: a new preload may start.
    EXPECT_TRUE(Scene::PreloadScene("Other"));
}

TEST_F(SceneFlowTest, LoadSceneReplacesTheSceneAndRunsItsActionOnce) {
    int runs = 0;
    // The right name adds 1 and a wrong one 100. If the action were kept and ran again for "Next",
    // the sum would be 101 instead of 1.
    Scene::LoadScene("Other", [&](const std::string& s) { runs += s == "Other" ? 1 : 100; });
    Step();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Other");
    Scene::LoadScene("Next");
    Step();
    EXPECT_EQ(runs, 1);
}

TEST_F(SceneFlowTest, APreloadNeedsACameraToRunOn) {
    // The builder creates no objects, so this scene has no camera.
    world.RegisterScene("Bare", [] {});
    Scene::LoadScene("Bare");
    Step();
    EXPECT_FALSE(Scene::PreloadScene("Next"));
    // A refused preload must not leave the state marked as busy.
    EXPECT_FALSE(Scene::PreloadingScene());
}

// The splash with its logo; the loader scene stands for the next one.
class SplashTest : public SceneFlowTest {
protected:
    void SetUp() override {
        SceneFlowTest::SetUp();
        world.RegisterScene("Loader", [this] { built.emplace_back("Loader"); });
        world.RegisterScene("Splash", [this] {
            engine::GameObject::Create("Main Camera").AddComponent<engine::Camera>();
            auto& splash = engine::GameObject::Create("Splash").AddComponent<game::Splash>();
            logo = &engine::GameObject::Create("CompanyLogo").AddComponent<game::CompanyLogo>();
            logo->SetSplash(&splash);
        });
        world.LoadSceneNow("Splash");
    }
    // Set by the "Splash" builder, so use it only while that scene is active.
    game::CompanyLogo* logo = nullptr;
};

TEST_F(SplashTest, ALoaderReadyBeforeTheLogoWaitsForTheLogosEnd) {
    Step(5);
    ASSERT_NE(game::Splash::Instance(), nullptr);
    EXPECT_TRUE(game::Splash::Instance()->SceneReady());
    // Seconds to frames at 60 a second. With n such frames, the checks below fall at 5 + n - 10 =
    // n - 5, just before the logo's end, and 15 frames later at n + 10, just after it.
    const int logoFrames = static_cast<int>(game::CompanyLogo::FadeInSeconds * 60.0f);
    Step(logoFrames - 10);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Splash");
    Step(15);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Loader");
}

TEST_F(SplashTest, ALogoThatEndsFirstWaitsForThePreload) {
    // The logo's event comes before the preload has even started.
    logo->FadeInFinished();
    // One frame is too short for the preload, so the splash must stay; with four more it reaches
    // the five frames after which the test above finds the scene ready.
    Step();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Splash");
    Step(4);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Loader");
}

class LoaderTest : public SceneFlowTest {
protected:
    // Called by each test rather than from SetUp(), so that a test can first put files in place or
    // choose a first-run flow.
    void Start(game::Loader::FirstRunFlow firstRun = nullptr) {
        world.RegisterScene("MainMenu", [this] { built.emplace_back("MainMenu"); });
        world.RegisterScene("Loader", [this, firstRun] {
            engine::GameObject::Create("Main Camera").AddComponent<engine::Camera>();
            auto& managers = engine::GameObject::Create("Managers");
            manager = &managers.AddComponent<game::GameManager>();
            loader = &engine::GameObject::Create("Loader").AddComponent<game::Loader>();
            // Both are set inside the builder, before Step() runs any of the loader's frames.
            loader->SetFirstRunFlow(firstRun);
            loader->SetGameManager(manager);
        });
        world.LoadSceneNow("Loader");
    }
    game::GameManager* manager = nullptr;
    game::Loader* loader = nullptr;
};

TEST_F(LoaderTest, ANewInstallationGetsItsIdAndTheServicesStartWhileTheMenuLoads) {
    Start();
    Step(6);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
    const auto id = game::DataManager::InstallationId();
    ASSERT_TRUE(id.has_value());
    EXPECT_EQ(id->size(), 10u);
    EXPECT_TRUE(Logged("Scene: Loader"));
}

TEST_F(LoaderTest, TheFirstRunQuestionsHoldTheMenuBackUntilAnswered) {
    bool answered = false;
    Start([&answered] { return WaitFor(&answered); });
    // Far more than the six frames that reach the menu when there are no questions, so only the
    // open question can hold it back.
    Step(20);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Loader");
    EXPECT_FALSE(manager->Initialized());
    answered = true;
    Step(6);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
}

TEST_F(LoaderTest, UnreadableGameDataStopsTheLoaderAndLeavesTheFileAlone) {
    const auto file = std::filesystem::path(dataDir) / game::DataManager::FileName;
    std::ofstream(file, std::ios::binary) << "garbage";
    // Comes after the write and before Start(), so that the loader has to deal with the file as it
    // now stands.
    game::DataManager::ResetForTests();
    Start();
    Step(30);
    EXPECT_TRUE(loader->StoppedOnDataError());
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Loader");
    // A new id here would mean that the damaged file was taken for a new installation.
    EXPECT_FALSE(game::DataManager::InstallationId().has_value());
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Compared as bytes: a file that can't be read must not be replaced by fresh data, or the
    // player's progress would be lost for good.
    EXPECT_EQ(text, "garbage");
}

}  // namespace
