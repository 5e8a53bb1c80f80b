// The track carousel: which track it starts on, swipes, taps, the remembered
// track, the practice notice and what Play lets through.
#include <gtest/gtest.h>

#include <optional>

#include "MenuFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Scene.h"
#include "game/persistence/PreferencesManager.h"
#include "game/ui/Panel.h"
#include "game/ui/Widgets.h"
#include "game/ui/menus/ITrackSlide.h"
#include "game/ui/menus/MenuScreens.h"
#include "game/ui/menus/PracticeTrackSlide.h"
#include "game/ui/menus/TracksCarousel.h"

namespace {

using game::PreferencesManager;
using game::TracksCarousel;

// Slides in catalogue order: practice first, then the standard tracks.
constexpr int kPractice = 0, kFree = 1, kCheap = 2, kDear = 3;

// Drives a TracksCarousel over the four catalogue slides and reads back the centred index, the
// strip's position and the stored active track. Build creates the notice and the carousel and
// hands over their settings; the Step after it lets them start, so a stored track has to be
// written before that. From then on the tests move the strip by direct drag calls, by injected
// mouse input or by SetCenter. The Play test builds no carousel and calls TrackSlides directly.
class CarouselTest : public menutest::MenuTest {
protected:
    // Leaving initial empty skips SetInitialTrack altogether, so the carousel has to fall back on
    // the stored track or on "free", its first track.
    TracksCarousel& Build(std::optional<std::string> initial = std::nullopt) {
        engine::World::ConstructionScope scope(world);
        auto& noticeObject = game::Widgets::Placed("PracticeNotice", canvas, {0.5f, 1.0f}, {0.0f, -300.0f}, {900.0f, 100.0f});
        noticeObject.AddComponent<engine::CanvasGroup>();
        notice = &noticeObject.AddComponent<game::Panel>();
        // Hidden at the start, so a notice that is visible after the first Step was shown on
        // purpose.
        notice->SetVisibleAtStart(false);
        auto& strip = game::Widgets::Placed("TracksCarousel", canvas, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 1180.0f});
        strip.GetComponent<engine::RectTransform>()->SetPivot({0.0f, 0.5f});
        carousel = &strip.AddComponent<TracksCarousel>();
        carousel->SetSlidePrefabs(game::MenuScreens::StandardSlide, game::MenuScreens::PracticeSlide);
        carousel->SetFirstTrackId("free");
        carousel->SetHidePracticeNoticeOnTrack("practice");
        carousel->SetPracticeTrackNotice(notice);
        if (initial) carousel->SetInitialTrack(initial);
        return *carousel;
    }
    // Calls the drag handlers directly, with no input system and no frames between. The height
    // stays the same, so the outcome depends on toX minus fromX: negative moves towards the next
    // slide, positive towards the previous one.
    void Swipe(float fromX, float toX) {
        engine::PointerEventData e;
        e.position = {fromX, 960.0f};
        carousel->OnBeginDrag(e);
        e.position = {toX, 960.0f};
        carousel->OnEndDrag(e);
    }
    TracksCarousel* carousel = nullptr;
    game::Panel* notice = nullptr;
};

struct StartCase {
    const char* name;
    std::optional<std::string> initial;
    std::optional<std::string> stored;
    int center;
};

class CarouselStart : public CarouselTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(CarouselStart, OnTheInitialTrackElseTheStoredOneElseTheFirst) {
    const StartCase& c = GetParam();
    PreferencesManager::SetActiveTrack(c.stored);
    TracksCarousel& built = Build(c.initial);
    // The start takes place in this Step. The strip must already rest on its target afterwards,
    // with no easing from another slide.
    Step();
    EXPECT_EQ(built.Center(), c.center);
    EXPECT_FLOAT_EQ(built.StripX(), built.TargetX(c.center));
    // The start writes the preference too: with "dear" stored and "cheap" asked for, "cheap" is
    // the stored track afterwards.
    EXPECT_EQ(PreferencesManager::ActiveTrack(), built.Slides()[static_cast<std::size_t>(c.center)]->GetTrack().id);
}

// An asked-for id that matches no slide ends on index 0, the practice slide, and not on the first
// track "free".
INSTANTIATE_TEST_SUITE_P(Cases, CarouselStart,
                         ::testing::Values(StartCase{"FirstLaunch", std::nullopt, std::nullopt, kFree},
                                           StartCase{"LaterLaunch", std::nullopt, "dear", kDear},
                                           StartCase{"AskedForByARace", "cheap", "dear", kCheap},
                                           StartCase{"UnknownId", "gone", std::nullopt, kPractice}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(CarouselTest, ASwipeMovesOneSlideFromFiftyPixelsAndNeverPastTheEnds) {
    TracksCarousel& c = Build("free");
    Step();
    Swipe(600.0f, 551.0f);  // 49 px
    EXPECT_EQ(c.Center(), kFree);
    Swipe(600.0f, 550.0f);  // 50 px to the left: the next slide
    EXPECT_EQ(c.Center(), kCheap);
    Swipe(900.0f, 10.0f);   // however long, one slide
    EXPECT_EQ(c.Center(), kDear);
    Swipe(900.0f, 10.0f);   // the last slide
    EXPECT_EQ(c.Center(), kDear);
    // Three swipes lead from index 3 to 0 and the other two must stay there. No frame runs between
    // them, so the centre has to change when the drag ends, not when the motion does.
    for (int i = 0; i < 5; ++i) Swipe(10.0f, 900.0f);
    EXPECT_EQ(c.Center(), kPractice);
    EXPECT_EQ(PreferencesManager::ActiveTrack(), "practice");
}

TEST_F(CarouselTest, AFingerSwipeThroughTheEventSystemMovesWithTheEasedMotion) {
    TracksCarousel& c = Build("free");
    Step();
    input->InjectMouseDown(0, {700.0f, 960.0f});
    Step();
    // Eight moves of 50 px, one per frame, bring the pointer from 700 to 300. These 400 px are far
    // over the threshold, yet count as one slide.
    for (float x = 650.0f; x >= 300.0f; x -= 50.0f) {
        input->InjectMouseMove({x, 960.0f});
        Step();
    }
    input->InjectMouseUp(0, {300.0f, 960.0f});
    Step();
    EXPECT_EQ(c.Center(), kCheap);
    EXPECT_TRUE(c.Moving());
    const float start = c.TargetX(kFree);
    // Targets shrink as the index grows, because the strip moves left to reach later slides.
    // Shortly after the release it must lie strictly between the two targets.
    EXPECT_LT(c.StripX(), start);
    EXPECT_GT(c.StripX(), c.TargetX(kCheap));
    Step(30);  // a third of a second and more
    EXPECT_FALSE(c.Moving());
    EXPECT_FLOAT_EQ(c.StripX(), c.TargetX(kCheap));
}

TEST_F(CarouselTest, TappingAnotherSlideCentresItAndTappingTheCentredOneDoesNothing) {
    TracksCarousel& c = Build("free");
    Step();
    // The neighbour's controls take no taps; the tap centres the slide.
    ASSERT_TRUE(Tap("cheap"));
    EXPECT_EQ(c.Center(), kCheap);
    EXPECT_TRUE(c.Moving());
    Settle();
    // The second tap still finds the slide, so the unchanged centre shows that the carousel
    // ignored it, not that the tap missed.
    ASSERT_TRUE(Tap("cheap"));
    EXPECT_EQ(c.Center(), kCheap);
    EXPECT_FALSE(c.Moving());
    EXPECT_FALSE(Tap("free/playButton"));  // a slide beside the centre takes no play
    EXPECT_TRUE(Visible("cheap/unlockButton"));
}

TEST_F(CarouselTest, ThePracticeNoticeStaysUntilItsTrackIsCentredOnce) {
    TracksCarousel& c = Build("dear");
    Step();
    EXPECT_TRUE(notice->IsVisible());
    c.SetCenter(kFree, true);
    EXPECT_TRUE(notice->IsVisible());
    c.SetCenter(kPractice, true);
    EXPECT_FALSE(notice->IsVisible());
    EXPECT_TRUE(PreferencesManager::PracticeTracksSeen());
    // Leaving the practice slide must not bring the notice back once it has been dismissed.
    c.SetCenter(kDear, true);
    EXPECT_FALSE(notice->IsVisible());
}

TEST_F(CarouselTest, StartingOnTheNoticesTrackDismissesItBeforeItShows) {
    Build("practice");
    Step();
    EXPECT_TRUE(PreferencesManager::PracticeTracksSeen());
    EXPECT_FALSE(notice->IsVisible());
}

TEST_F(CarouselTest, PlayLoadsTheRaceOnlyForAPlayableTrack) {
    game::Scene::ResetForTests();
    // An empty "Game" scene stands in for the race, so that Play has something to load.
    world.RegisterScene("Game", [] {});
    EXPECT_FALSE(game::TrackSlides::Play(StandardTrack(1)));  // priced and not owned
    EXPECT_TRUE(game::TrackSlides::Play(StandardTrack(0)));   // free
    EXPECT_TRUE(game::TrackSlides::Play(PracticeTrack(0)));
    // Owning the track is enough: it is added without paying, and the same call that was refused
    // above now succeeds.
    game::DataManager::AddTrack(StandardTrack(1).id);
    EXPECT_TRUE(game::TrackSlides::Play(StandardTrack(1)));
}

}  // namespace
