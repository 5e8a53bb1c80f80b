// The menus report to analytics: a car marked as favourite, the results overview opened.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "MenuFixture.h"
#include "game/core/Deployment.h"
#include "game/manager/GameManager.h"
#include "game/audio/AudioManager.h"
#include "game/persistence/PreferencesManager.h"
#include "game/progress/ResultsPopup.h"
#include "game/progress/ResultsView.h"
#include "game/services/Analytics.h"
#include "game/services/FirebaseHelper.h"
#include "game/services/HostedServices.h"
#include "game/services/MainThread.h"
#include "game/services/PrivacyAnswers.h"
#include "game/shell/MainMenu.h"
#include "game/ui/Panel.h"
#include "game/ui/menus/Garage.h"
#include "game/ui/menus/MenuScreens.h"
#include "platform/appservices/AnalyticsService.h"
#include "platform/appservices/SdkWorker.h"

namespace {

// Performs menu actions and reads the reported events back from the analytics service's queue as
// JSON. SetUp changes the deployment settings, brings the services up and lets their background
// work finish before analytics starts. Each test then builds its own view, acts on it and expects
// exactly one event from Events, so opening the garage or starting a view must not report anything
// else.
class MenuAnalyticsTest : public menutest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // Works on a copy of the settings and installs it before the services start. The change is
        // global, so TearDown has to undo it.
        game::DeploymentSettings settings = game::Deployment::Settings();
        settings.RemoteConfigUrl.clear();
        settings.AnalyticsUrl.clear();
        game::Deployment::SetForTests(settings);
        // An optional lets the answers be created here, after the base SetUp, and keeps them alive
        // until the fixture goes.
        answers.emplace(true, false);
        game::PreferencesManager::SetInitialAnalyticsSent(true);
        game::FirebaseHelper::InitializeAsync(nullptr);
        // The order matters: the worker finishes first, then Drain runs what it posted to the main
        // thread. Draining earlier could miss those callbacks.
        platform::SdkWorker::WaitIdle();
        game::MainThread::Drain();
        game::Analytics::Initialize();
    }
    void TearDown() override {
        game::HostedServices::ResetForTests();
        game::Deployment::ResetForTests();
        MenuTest::TearDown();
    }
    std::optional<game::FixedPrivacyAnswers> answers;
    std::vector<nlohmann::json> Events() {
        // Flushing first brings events still on their way into the queue before it is read.
        auto* service = game::HostedServices::Analytics();
        service->Flush();
        std::vector<nlohmann::json> out;
        for (const auto& line : service->QueuedLines()) {
            auto e = nlohmann::json::parse(line);
            // Lines without an event name and the coin reports are left out, so that the tests can
            // compare exact counts.
            if (e.contains("event") && e["event"] != "user_coins") out.push_back(e);
        }
        return out;
    }
};

TEST_F(MenuAnalyticsTest, MarkingAFavouriteIsReportedAndTakingTheMarkAwayIsNot) {
    game::PreferencesManager::SetGarageTutorialSeen(true);
    game::Garage* garage = nullptr;
    game::MainMenu* menu = nullptr;
    {
        engine::World::ConstructionScope scope(world);
        // No close callback is passed, as this test never closes the garage.
        garage = &game::MenuScreens::GarageView(*canvas);
        menu = &engine::GameObject::Create("MainMenu").AddComponent<game::MainMenu>();
        menu->SetParts({manager, nullptr, nullptr});
        menu->SetGarage(garage);
    }
    Step();
    menu->ShowGarage();
    Settle();
    ASSERT_TRUE(Tap("Garage/free-a"));
    // With no marks both free cars race, so the first tap takes free-a out and the second puts it
    // back. The single event is the one for putting it back.
    ASSERT_TRUE(Tap("Garage/free-a"));
    const auto events = Events();
    // Read after both taps, and used just to explain a failure of the count.
    const bool first = game::PreferencesManager::IsCarFavourite("free-a");
    // One of the two taps marked the car; only that one is reported.
    ASSERT_EQ(events.size(), 1u) << "favourite now: " << first;
    EXPECT_EQ(events[0]["event"], "car_favourited");
    EXPECT_EQ(events[0]["params"]["item_id"], "free-a");
}

TEST_F(MenuAnalyticsTest, OpeningTheResultsIsReported) {
    game::ResultsPopup* results = nullptr;
    {
        engine::World::ConstructionScope scope(world);
        results = &game::BuildResultsView(*canvas);
    }
    Step();
    // Shows the panel on the popup's object, not the popup itself, so the report has to follow
    // from the panel being shown.
    results->gameObject().GetComponent<game::Panel>()->Show();
    Step();
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], "button_pressed");
    EXPECT_EQ(events[0]["params"]["content"], "results_popup");
}

}  // namespace
