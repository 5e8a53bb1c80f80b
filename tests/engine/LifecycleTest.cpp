/*
 * Pins down when component callbacks run as objects are created, switched on and off, stepped and
 * destroyed. Recorder components append tagged strings to one shared log, and tests drain it with
 * Take() to compare the calls made since the previous drain, so the order of Step, SetActive,
 * Destroy and Take in a test body matters. Other tests set flags in small helper components to
 * show what a callback can see while it runs, or check hierarchy queries, transforms, scene loads
 * and templates. Destruction is tried both outside a frame, where it takes effect at once, and
 * from inside Update, where it waits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::Component;
using engine::GameObject;

// Outlives a single test because it sits at namespace scope, so SetUp has to clear it; leftovers
// from one test would otherwise turn up in the next test's first Take().
std::vector<std::string> calls;

class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    void Awake() override { calls.push_back(tag_ + ".Awake"); }
    void OnEnable() override { calls.push_back(tag_ + ".OnEnable"); }
    void Start() override { calls.push_back(tag_ + ".Start"); }
    void Update() override { calls.push_back(tag_ + ".Update"); }
    void LateUpdate() override { calls.push_back(tag_ + ".LateUpdate"); }
    void OnDisable() override { calls.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag_ + ".OnDestroy"); }
    void OnApplicationPause(bool paused) override { calls.push_back(tag_ + (paused ? ".Pause" : ".Resume")); }

private:
    std::string tag_;
};

class LifecycleTest : public testsupport::WorldTest {
protected:
    void SetUp() override { calls.clear(); }
    // Hands back the log and leaves it empty in one step, so an expectation covers just the calls
    // since the last Take(). A bare Take() drops setup calls a test does not care about.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

using V = std::vector<std::string>;

TEST_F(LifecycleTest, OrderOfCallsOverFramesAndDestroy) {
    GameObject& go = GameObject::Create("a");
    go.AddComponent<Recorder>("a");
    EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
    Step();
    // Start comes once, in the first frame and ahead of Update; the second frame below has no
    // Start.
    EXPECT_EQ(Take(), (V{"a.Start", "a.Update", "a.LateUpdate"}));
    Step();
    EXPECT_EQ(Take(), (V{"a.Update", "a.LateUpdate"}));
    GameObject::Destroy(go);  // outside a frame: at once
    EXPECT_EQ(Take(), (V{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
    GameObject& go = GameObject::Create("a");
    // Switched off before the component is added, so Awake and OnEnable are held back rather than
    // run inside AddComponent.
    go.SetActive(false);
    go.AddComponent<Recorder>("a");
    Step(2);
    EXPECT_TRUE(Take().empty());
    go.SetActive(true);
    EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
    Step();
    EXPECT_EQ(Take(), (V{"a.Start", "a.Update", "a.LateUpdate"}));
    go.SetActive(false);
    // This frame adds nothing to the log: once inactive, the component gets neither Update nor
    // LateUpdate, and OnDisable came from SetActive itself.
    Step();
    EXPECT_EQ(Take(), (V{"a.OnDisable"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildren) {
    GameObject& parent = GameObject::Create("p");
    GameObject& child = GameObject::Create("c", &parent);
    child.AddComponent<Recorder>("c");
    Take();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    // The child's own flag stays true; it is inactive through its parent alone. That is what lets
    // the parent's reactivation bring it back without touching the child.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_EQ(Take(), (V{"c.OnDisable"}));
    parent.SetActive(true);
    // No second c.Awake: waking happens once, while OnEnable repeats with reactivation.
    EXPECT_EQ(Take(), (V{"c.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyWhenEnabled) {
    GameObject& go = GameObject::Create("a");
    auto& r = go.AddComponent<Recorder>("a");
    r.SetEnabled(false);
    // Drops Awake, OnEnable and the OnDisable caused by SetEnabled(false), so the next check sees
    // what the frame alone adds.
    Take();
    Step();
    EXPECT_TRUE(Take().empty());
    r.SetEnabled(true);
    Step();
    // Start was still owed from before the component was disabled, and is paid in the first frame
    // after enabling, before Update.
    EXPECT_EQ(Take(), (V{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

// Objects created, deactivated or destroyed by another component's Update.
class Spawner : public Component {
public:
    void Update() override {
        ++frames;
        // Frame 1 creates one object and switches another off while the world is going through its
        // Updates, the moment at which a change to the set of objects is hardest to handle.
        if (frames == 1) {
            spawned = &GameObject::Create("spawned");
            spawned->AddComponent<Recorder>("s");
            victim->SetActive(false);
        }
        // The equality test makes this run once. After that frame spawned points at a destroyed
        // object, and no later frame reads it.
        if (frames == 2) GameObject::Destroy(*spawned);
    }
    int frames = 0;
    GameObject* spawned = nullptr;
    GameObject* victim = nullptr;
};

TEST_F(LifecycleTest, ChangesDuringUpdate) {
    GameObject& victim = GameObject::Create("victim");
    GameObject& host = GameObject::Create("host");
    auto& spawner = host.AddComponent<Spawner>();
    spawner.victim = &victim;
    // Added after the Spawner, whose Update therefore gets to switch this object off before
    // v.Update would have run. Swapping the two AddComponent calls would change the expected list.
    victim.AddComponent<Recorder>("v");
    Take();
    Step();
    // The new component wakes at once but is first updated next frame; the victim
    // created before the spawner still ran its Start, but its Update is skipped now that it is inactive.
    EXPECT_EQ(Take(), (V{"v.Start", "s.Awake", "s.OnEnable", "v.OnDisable"}));
    // s.Start comes before the Spawner's second Update, which asks for the destruction; neither
    // s.Update nor s.LateUpdate follows.
    Step();
    // The destroyed object still finishes the frame, then goes.
    EXPECT_EQ(Take(), (V{"s.Start", "s.OnDisable", "s.OnDestroy"}));
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(LifecycleTest, DestroyInFrameIsDeferredToFrameEnd) {
    class SelfDestroy : public Component {
    public:
        void Update() override {
            GameObject::Destroy(gameObject());
            // Destroy has already been called here, yet the object and its sibling component can
            // still be reached for the rest of this call.
            stillThere = gameObject().GetComponent<Recorder>() != nullptr;
        }
        bool stillThere = false;
    };
    GameObject& go = GameObject::Create("a");
    // Added before the Recorder, so the destruction is requested before a.Update would run; that
    // is why the expected list goes from a.Start straight to a.OnDisable.
    auto& sd = go.AddComponent<SelfDestroy>();
    go.AddComponent<Recorder>("a");
    // Taken while the component is alive. The plain reference sd must not be used after Step,
    // whereas the Ref can still be asked whether its target exists.
    engine::Ref<SelfDestroy> ref(&sd);
    Take();
    Step();
    EXPECT_EQ(Take(), (V{"a.Start", "a.OnDisable", "a.OnDestroy"}));
    EXPECT_FALSE(ref) << "a Ref answers gone once the object is destroyed";
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, ConstructionScopeDefersAwakeUntilTreeIsBuilt) {
    class NeedsSibling : public Component {
    public:
        void Awake() override { found = gameObject().GetComponent<Recorder>() != nullptr; }
        bool found = false;
    };
    // Declared outside the block so the result can be read after the scope has closed.
    NeedsSibling* ns = nullptr;
    {
        engine::World::ConstructionScope scope(world);
        GameObject& go = GameObject::Create("a");
        // Added before its sibling on purpose: an Awake run straight from AddComponent would find
        // no Recorder and leave found false. The held-back Awakes run when the scope ends.
        ns = &go.AddComponent<NeedsSibling>();
        go.AddComponent<Recorder>("a");
        EXPECT_TRUE(Take().empty());
    }
    EXPECT_TRUE(ns->found);
    EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
}

TEST_F(LifecycleTest, ApplicationPauseReachesLiveComponents) {
    GameObject::Create("a").AddComponent<Recorder>("a");
    GameObject& off = GameObject::Create("b");
    off.AddComponent<Recorder>("b");
    // Live here means active: b has woken, but being inactive it gets neither Pause nor Resume.
    off.SetActive(false);
    Take();
    world.SetApplicationPaused(true);
    // Repeating the current value is not a change, so the log holds one a.Pause rather than two.
    world.SetApplicationPaused(true);
    world.SetApplicationPaused(false);
    EXPECT_EQ(Take(), (V{"a.Pause", "a.Resume"}));
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndFrameGoesOn) {
    class Thrower : public Component {
    public:
        void Update() override { throw std::runtime_error("boom"); }
    };
    testsupport::LogCapture log;
    // Created before the Recorder, so its exception comes first in the frame and would cut off
    // a.Update if it escaped the component's own call.
    GameObject::Create("t").AddComponent<Thrower>();
    GameObject::Create("a").AddComponent<Recorder>("a");
    Take();
    Step();
    EXPECT_EQ(Take(), (V{"a.Start", "a.Update", "a.LateUpdate"}));
    EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(LifecycleTest, HierarchyQueriesFollowHierarchyOrder) {
    GameObject& root = GameObject::Create("root");
    GameObject& a = GameObject::Create("a", &root);
    GameObject& b = GameObject::Create("b", &root);
    GameObject& a1 = GameObject::Create("a1", &a);
    // Components are added in the order b, a1, root, the reverse of what the query returns, so the
    // result can only come from walking the tree: root, then a's subtree, then b.
    auto& rb = b.AddComponent<Recorder>("b");
    auto& ra1 = a1.AddComponent<Recorder>("a1");
    auto& rroot = root.AddComponent<Recorder>("root");
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(), (std::vector<Recorder*>{&rroot, &ra1, &rb}));
    // The upward search starts at the object itself: a1 finds its own Recorder, while a has none
    // and goes on to root.
    EXPECT_EQ(a1.GetComponentInParent<Recorder>(), &ra1);
    EXPECT_EQ(a.GetComponentInParent<Recorder>(), &rroot);
    a.SetActive(false);
    // With a switched off, a1 is inactive through it and drops out, leaving root and b; passing
    // true counts inactive objects too. FindChild below still finds a1, two levels down and
    // inactive.
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>().size(), 2u);
    EXPECT_EQ(root.GetComponentsInChildren<Recorder>(true).size(), 3u);
    EXPECT_EQ(root.FindChild("a1"), &a1);
}

TEST_F(LifecycleTest, TransformComposesParentScaleRotationAndPosition) {
    GameObject& parent = GameObject::Create("p");
    parent.transform().SetLocalPosition({10, 0});
    parent.transform().SetLocalRotation(90);
    parent.transform().SetLocalScale(2);
    GameObject& child = GameObject::Create("c", &parent);
    child.transform().SetLocalPosition({1, 0});
    // Scale first, then rotation, then position: (1, 0) doubles to (2, 0), turns by 90 degrees to
    // (0, 2) and moves by (10, 0) to (10, 2).
    const engine::Vec2 p = child.transform().Position();
    EXPECT_NEAR(p.x, 10.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(child.transform().LossyScale().x, 2.0f);
    // The same steps backwards: (12, 0) less (10, 0) is (2, 0), turned back by 90 degrees it is
    // (0, -2), and halved it is (0, -1).
    child.transform().SetPosition({12, 0});
    EXPECT_NEAR(child.transform().LocalPosition().x, 0.0f, 1e-5f);
    EXPECT_NEAR(child.transform().LocalPosition().y, -1.0f, 1e-5f);
    const engine::Vec2 back = parent.transform().InverseTransformPoint(child.transform().Position());
    EXPECT_NEAR(back.y, -1.0f, 1e-5f);
}

TEST_F(LifecycleTest, DontDestroyOnLoadSurvivesSceneLoad) {
    world.RegisterScene("One", [] { GameObject::Create("scene-object").AddComponent<Recorder>("x"); });
    GameObject& keeper = GameObject::Create("keeper");
    // Not marked itself; it survives the load because its parent is kept.
    GameObject::Create("child", &keeper);
    GameObject::DontDestroyOnLoad(keeper);
    GameObject::Create("temporary");
    ASSERT_TRUE(world.LoadSceneNow("One"));
    EXPECT_NE(world.Find("keeper"), nullptr);
    EXPECT_NE(world.Find("child"), nullptr);
    EXPECT_EQ(world.Find("temporary"), nullptr);
    EXPECT_NE(world.Find("scene-object"), nullptr);
}

}  // namespace

#include "engine/core/Templates.h"

namespace {

class SeesChild : public engine::Component {
public:
    // The template builder adds this component before it creates the wheel, so the flag is true
    // only if Awake waits for the whole tree.
    void Awake() override { childHasMarker = gameObject().FindChild("wheel") != nullptr; }
    bool childHasMarker = false;
};

TEST_F(LifecycleTest, InstantiateWakesTheTreeAfterItIsBuilt) {
    engine::Templates::Register("car", [](GameObject* parent) -> GameObject& {
        GameObject& root = GameObject::Create("car", parent);
        root.AddComponent<SeesChild>();
        GameObject::Create("wheel", &root).AddComponent<Recorder>("wheel");
        return root;
    });
    GameObject& track = GameObject::Create("track");
    GameObject* car = engine::Templates::Instantiate("car", &track);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->transform().Parent(), &track.transform());
    EXPECT_TRUE(car->GetComponent<SeesChild>()->childHasMarker);
    // SeesChild writes no log entries, so only the wheel's calls appear.
    EXPECT_EQ(Take(), (V{"wheel.Awake", "wheel.OnEnable"}));
    testsupport::LogCapture log;
    EXPECT_EQ(engine::Templates::Instantiate("boat"), nullptr);
    EXPECT_TRUE(log.Contains("boat"));
    // Registration goes through static calls rather than the fixture's world, so the test removes
    // its template itself.
    engine::Templates::Clear();
}

}  // namespace

namespace {

// The single-instance pattern: a second copy destroys its own object in Awake.
class Single : public engine::Component {
public:
    void Awake() override {
        if (instance != nullptr) {
            GameObject::Destroy(gameObject());
            return;
        }
        instance = this;
    }
    void OnDestroy() override {
        // The duplicate gets here too, or may do so; the comparison keeps its end from clearing
        // the pointer to the first instance.
        if (instance == this) instance = nullptr;
    }
    static inline Single* instance = nullptr;
};

TEST_F(LifecycleTest, DestroyingItsOwnObjectInAwakeIsSafeInsideAndOutsideFrames) {
    // A static member keeps its value between tests, and a leftover pointer would make "first"
    // destroy itself.
    Single::instance = nullptr;
    auto& first = GameObject::Create("first").AddComponent<Single>();
    GameObject::Create("second").AddComponent<Single>();  // outside a frame
    EXPECT_EQ(world.Find("second"), nullptr);
    class SpawnsSingle : public engine::Component {
    public:
        void Update() override {
            // Runs during Update, so the third copy destroys its object in Awake in the middle of
            // a frame. The done flag keeps the second frame from creating another.
            if (!done) GameObject::Create("third").AddComponent<Single>();
            done = true;
        }
        bool done = false;
    };
    GameObject::Create("spawner").AddComponent<SpawnsSingle>();
    Step(2);
    EXPECT_EQ(world.Find("third"), nullptr);
    EXPECT_EQ(Single::instance, &first);
    GameObject::Destroy(first.gameObject());
    EXPECT_EQ(Single::instance, nullptr);
}

}  // namespace

namespace {

TEST_F(LifecycleTest, DestroyingATreeOutsideAFrameGoesAtOnce) {
    GameObject& root = GameObject::Create("root");
    GameObject& a = GameObject::Create("a", &root);
    GameObject::Create("a1", &a).AddComponent<Recorder>("a1");
    GameObject::Create("b", &root).AddComponent<Recorder>("b");
    Take();
    GameObject::Destroy(root);
    EXPECT_EQ(world.ObjectCount(), 0u);
    // Only the number is checked, two callbacks for two components, so the order in which the
    // branches of the tree go is left open.
    EXPECT_EQ(Take().size(), 4u) << "OnDisable and OnDestroy of both components";
}

}  // namespace
