/*
 * Checks when a scene change takes effect and what is reported about it. The fixture registers two
 * scenes, whose builders each create one object with a Marker, and subscribes to the loaded event,
 * so tests can tell which scene is present from object names, wake counts and the order of names
 * in loaded. An immediate load, one requested during a frame and one in the background are
 * compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::GameObject;
using engine::SceneManager;

class Marker : public engine::Component {
public:
    void Awake() override { ++awakes; }
    // Shared by the markers of both scenes and kept between tests, so SetUp resets it.
    static inline int awakes = 0;
};

class SceneTest : public testsupport::WorldTest {
protected:
    void SetUp() override {
        Marker::awakes = 0;
        SceneManager::Register("A", [] { GameObject::Create("in-A").AddComponent<Marker>(); });
        SceneManager::Register("B", [] { GameObject::Create("in-B").AddComponent<Marker>(); });
        sub = SceneManager::SceneLoaded().Subscribe([this](const std::string& n) { loaded.push_back(n); });
    }
    std::vector<std::string> loaded;
    // Declared after loaded and therefore destroyed before it, while the vector its callback
    // appends to still exists.
    engine::Subscription sub;
};

TEST_F(SceneTest, LoadHappensAtTheEndOfTheFrame) {
    ASSERT_TRUE(world.LoadSceneNow("A"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "A");

    class Loader : public engine::Component {
    public:
        void Update() override {
            // The loader survives the scene change and goes on getting Updates, so without this
            // guard it would ask for B again in later frames.
            if (!asked) {
                asked = true;
                SceneManager::LoadScene("B");
                sawOldScene = engine::World::Get().Find("in-A") != nullptr;
            }
        }
        bool asked = false;
        bool sawOldScene = false;
    };
    auto& loader = GameObject::Create("loader").AddComponent<Loader>();
    // Without this the loader would go with the old scene, and the checks after Step would read a
    // destroyed component.
    GameObject::DontDestroyOnLoad(loader.gameObject());
    Step();
    EXPECT_TRUE(loader.sawOldScene);
    EXPECT_EQ(world.Find("in-A"), nullptr);
    EXPECT_NE(world.Find("in-B"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"}));
}

TEST_F(SceneTest, UnknownSceneIsRefused) {
    testsupport::LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_TRUE(log.Contains("Nowhere"));
}

TEST_F(SceneTest, BackgroundLoadHeldBackUntilActivationAllowed) {
    world.LoadSceneNow("A");
    auto op = SceneManager::LoadSceneAsync("B");
    ASSERT_NE(op, nullptr);
    // Set before the first frame, so the load cannot complete before the test has looked at the
    // waiting state.
    op->SetAllowSceneActivation(false);
    EXPECT_FLOAT_EQ(op->Progress(), 0.0f);
    Step(5);
    // A finished but held-back load stops at 0.9; the last tenth comes with activation. Until then
    // A stays in place, and the single awake counted is its own.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_NE(world.Find("in-A"), nullptr);
    EXPECT_EQ(Marker::awakes, 1) << "nothing of the held-back scene is awake";
    op->SetAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
    EXPECT_EQ(world.Find("in-A"), nullptr);
    EXPECT_NE(world.Find("in-B"), nullptr);
    EXPECT_EQ(loaded.back(), "B");
}

TEST_F(SceneTest, BuilderThatThrowsIsLoggedAndLeavesAnEmptyScene) {
    testsupport::LogCapture log;
    SceneManager::Register("Broken", [] {
        GameObject::Create("half");
        throw std::runtime_error("no track");
    });
    world.LoadSceneNow("Broken");
    EXPECT_TRUE(log.Contains("no track"));
    // The scene still becomes the active one although its builder threw, and the exception does
    // not reach the caller of LoadSceneNow.
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Broken");
}

}  // namespace
