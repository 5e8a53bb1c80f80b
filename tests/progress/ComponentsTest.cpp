// The catalogue components in a scene: one live instance each, and the star icon.
#include <gtest/gtest.h>

#include "CatalogFixture.h"
#include "engine/core/GameObject.h"
#include "game/progress/Cars.h"
#include "game/progress/Star.h"
#include "game/progress/Tracks.h"

namespace {

using testing_catalog::CatalogTest;

template <typename T>
class SingleInstance : public CatalogTest {};

using Components = ::testing::Types<game::Tracks, game::Cars>;
TYPED_TEST_SUITE(SingleInstance, Components);

TYPED_TEST(SingleInstance, SecondOneRemovesItsOwnObject) {
    engine::GameObject& first = engine::GameObject::Create("First");
    auto& one = first.AddComponent<TypeParam>();
    EXPECT_EQ(TypeParam::Instance(), &one);

    // Outside a frame the object goes as soon as it is built; in a frame, at its end.
    engine::Ref<engine::GameObject> second = &engine::GameObject::Create("Second");
    second->AddComponent<TypeParam>();
    EXPECT_EQ(TypeParam::Instance(), &one);
    this->Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(this->world.Find("Second"), nullptr);
    EXPECT_EQ(TypeParam::Instance(), &one);
    EXPECT_FALSE(first.IsDestroyed());
}

TYPED_TEST(SingleInstance, SecondOneBuiltInAFrameGoesAtItsEnd) {
    auto& one = engine::GameObject::Create("First").AddComponent<TypeParam>();
    engine::Ref<engine::GameObject> second;
    bool destroyedInFrame = false;
    this->world.MainThread().Post([&] {
        second = &engine::GameObject::Create("Second");
        second->template AddComponent<TypeParam>();
        destroyedInFrame = second && second->IsDestroyed();
    });
    this->Step();
    EXPECT_TRUE(destroyedInFrame);
    EXPECT_FALSE(second);
    EXPECT_EQ(TypeParam::Instance(), &one);
}

TYPED_TEST(SingleInstance, NextOneTakesOverOnceTheFirstIsGone) {
    engine::GameObject& first = engine::GameObject::Create("First");
    first.AddComponent<TypeParam>();
    engine::GameObject::Destroy(first);
    this->Step();
    EXPECT_EQ(TypeParam::Instance(), nullptr);

    auto& next = engine::GameObject::Create("Next").AddComponent<TypeParam>();
    EXPECT_EQ(TypeParam::Instance(), &next);
}

// A scene being replaced still holds the old component until the end of the
// frame; the new scene's component must not remove itself because of it.
TYPED_TEST(SingleInstance, OneOfTheNextSceneIsNotRemovedByOneBeingDestroyed) {
    engine::GameObject& old = engine::GameObject::Create("Old");
    old.AddComponent<TypeParam>();
    engine::GameObject::Destroy(old);
    engine::GameObject& fresh = engine::GameObject::Create("Fresh");
    auto& next = fresh.AddComponent<TypeParam>();
    EXPECT_FALSE(fresh.IsDestroyed());
    this->Step();
    EXPECT_EQ(TypeParam::Instance(), &next);
}

TEST_F(CatalogTest, ComponentsServeTheCatalogue) {
    auto& tracks = engine::GameObject::Create("Tracks").AddComponent<game::Tracks>();
    auto& cars = engine::GameObject::Create("Cars").AddComponent<game::Cars>();
    EXPECT_EQ(tracks.standardTracks.size(), catalogue_->standardTracks.size());
    EXPECT_EQ(tracks.practiceTracks.size(), catalogue_->practiceTracks.size());
    EXPECT_EQ(cars.cars.size(), catalogue_->cars.size());
}

TEST_F(CatalogTest, StarShowsAndHidesItsBody) {
    game::Star& star = game::Star::Create(nullptr, 64.0f);
    engine::GameObject* body = star.body.Get();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->ActiveSelf());
    star.Filled(false);
    EXPECT_FALSE(body->ActiveSelf());
    EXPECT_TRUE(star.gameObject().ActiveSelf());  // the empty star stays
    star.Filled(true);
    EXPECT_TRUE(body->ActiveSelf());

    // Without a body there is nothing to show.
    game::Star& bare = engine::GameObject::Create("Bare").AddComponent<game::Star>();
    bare.Filled(true);
    engine::GameObject::Destroy(*body);
    Step();
    star.Filled(false);
}

}  // namespace
