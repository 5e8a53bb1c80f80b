#pragma once
// Ads tests: a 1080 x 1920 canvas world with popups and messages, a fresh
// game state, tuning values served from a file through the real remote
// configuration, and fake units whose status the test sets.
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Paths.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "game/ads/AdsManager.h"
#include "game/audio/AudioManager.h"
#include "game/core/Deployment.h"
#include "game/persistence/DataManager.h"
#include "game/persistence/PreferencesManager.h"
#include "game/persistence/Storage.h"
#include "game/services/FirebaseHelper.h"
#include "game/services/HostedServices.h"
#include "game/services/MainThread.h"
#include "game/privacy/Geolocation.h"
#include "game/services/RemoteConfig.h"
#include "game/ui/MessagesManager.h"
#include "platform/ads/HouseAds.h"
#include "platform/appservices/SdkWorker.h"
#include "tests/support/Process.h"
#include "tests/ui/PopupsFixture.h"

namespace adstest {

// A unit whose state the test sets; it counts requests and shows and raises its events at once.
class FakeUnit : public game::IAdRewardedVideo {
public:
    game::AdEventSink& OnAdLoaded() override { return events.loaded; }
    game::AdEventSink& OnAdFailedToLoad() override { return events.failedToLoad; }
    game::AdEventSink& OnAdOpened() override { return events.opened; }
    game::AdEventSink& OnAdRewarded() override { return events.rewarded; }
    game::AdEventSink& OnAdClosed() override { return events.closed; }
    [[nodiscard]] bool IsLoading() const override { return loading; }
    [[nodiscard]] bool IsReady() const override { return ready; }
    [[nodiscard]] bool IsDone() const override { return done; }
    void Request() override { ++requests; }
    void Show() override {
        if (!ready) return;
        ++shows;
        ready = false;
    }
    void Raise(game::AdEvent game::AdUnitEvents::*event) { (events.*event).Raise(this, {}); }

    bool loading = false;
    bool ready = false;
    bool done = false;
    int requests = 0;
    int shows = 0;
    game::AdUnitEvents events;
};

// The same fake seen as an interstitial.
class FakeInterstitial : public game::IAdInterstitial {
public:
    explicit FakeInterstitial(FakeUnit& unit) : u(unit) {}
    game::AdEventSink& OnAdLoaded() override { return u.OnAdLoaded(); }
    game::AdEventSink& OnAdFailedToLoad() override { return u.OnAdFailedToLoad(); }
    game::AdEventSink& OnAdOpened() override { return u.OnAdOpened(); }
    game::AdEventSink& OnAdClosed() override { return u.OnAdClosed(); }
    [[nodiscard]] bool IsLoading() const override { return u.IsLoading(); }
    [[nodiscard]] bool IsReady() const override { return u.IsReady(); }
    [[nodiscard]] bool IsDone() const override { return u.IsDone(); }
    void Request() override { u.Request(); }
    void Show() override { u.Show(); }
    FakeUnit& u;
};

class AdsTest : public popuptest::PopupsTest {
protected:
    void SetUp() override {
        dataDir = testsupport::MakeTempDir("laneloop-ads");
        engine::Paths::SetDataDir(dataDir);
        game::Storage::SetDataPath(dataDir);
        game::DataManager::ResetForTests();
        game::PreferencesManager::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
        settings = game::Deployment::Settings();
        settings.RemoteConfigUrl = (std::filesystem::path(dataDir) / "tuning.json").string();
        settings.AnalyticsUrl.clear();
        settings.CrashReportUrl.clear();
        settings.AdLatencyMs = "0";
        settings.AdFillRate = "1";
        settings.AdFailureRate = "0";
        game::Deployment::SetForTests(settings);
        game::PopupTemplates::Register();
    }
    void TearDown() override {
        world.DestroyAll();
        platform::ads::HouseAds::ResetForTests();
        game::HostedServices::ResetForTests();
        game::FirebaseHelper::ResetForTests();
        game::RemoteConfig::ResetForTests();
        game::Geolocation::ResetForTests();
        game::DataManager::WaitForSaves();
        game::DataManager::ResetForTests();
        game::PreferencesManager::SetStore(nullptr);
        game::Deployment::ResetForTests();
        engine::Paths::SetDataDir({});
        game::Storage::SetDataPath({});
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }

    // Remote tuning values, active as after a successful first fetch.
    void Tune(const nlohmann::json& values) {
        // Clears what an earlier Tune in the same test started, so the initialisation below runs
        // anew and reads the new values.
        game::HostedServices::ResetForTests();
        game::FirebaseHelper::ResetForTests();
        game::RemoteConfig::ResetForTests();
        // Else the cached values of the last fetch answer within the fetch interval.
        std::filesystem::remove(std::filesystem::path(dataDir) / "remote-config-cache.json");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the fetch reads it.
        std::ofstream(std::filesystem::path(dataDir) / "tuning.json") << values.dump();
        game::FirebaseHelper::InitializeAsync(nullptr);
        // Firebase must have finished, its main-thread callbacks included, before the remote
        // configuration starts on top of it.
        SettleServices();
        game::RemoteConfig::InitializeAsync(nullptr);
        SettleServices();
    }
    static void SettleServices() {
        // One round is not always enough: a callback run by Drain may start new work, whose answer
        // is then queued again. Three rounds cover a chain of that length; a longer one needs
        // more.
        for (int i = 0; i < 3; ++i) {
            platform::SdkWorker::WaitIdle();
            game::MainThread::Drain();
        }
    }
    // Lets the ad network answer and runs what it queued for the main thread.
    static void SettleAds() {
        // Repeated for the same reason: a subscriber run by Drain may make a new request.
        for (int i = 0; i < 3; ++i) {
            platform::ads::HouseAds::WaitIdle();
            game::MainThread::Drain();
        }
    }
    static void SetTotalGames(std::int32_t games) { game::DataManager::SetTrackGames("tangle", games); }

    // Handed the music and messages the test made before it, as the game's managers are.
    game::AdsManager& MakeManager() {
        engine::World::ConstructionScope scope(world);
        auto& ads = engine::GameObject::Create("Ads").AddComponent<game::AdsManager>();
        ads.SetManagers(game::AudioManager::Instance(), game::MessagesManager::Instance());
        return ads;
    }
    // A manager holding one fake level unit and one fake rewarded unit.
    game::AdsManager& MakeManagerWithFakes() {
        game::AdsManager& m = MakeManager();
        std::vector<std::unique_ptr<game::IAdInterstitial>> level;
        level.push_back(std::make_unique<FakeInterstitial>(levelUnit));
        std::vector<std::unique_ptr<game::IAdRewardedVideo>> rewarded;
        rewarded.push_back(std::make_unique<ForwardingRewarded>(videoUnit));
        m.UseUnitsForTests(std::move(level), std::move(rewarded));
        return m;
    }

    // The fake video, owned by the test, lent to the manager.
    class ForwardingRewarded : public game::IAdRewardedVideo {
    public:
        explicit ForwardingRewarded(FakeUnit& unit) : u(unit) {}
        game::AdEventSink& OnAdLoaded() override { return u.OnAdLoaded(); }
        game::AdEventSink& OnAdFailedToLoad() override { return u.OnAdFailedToLoad(); }
        game::AdEventSink& OnAdOpened() override { return u.OnAdOpened(); }
        game::AdEventSink& OnAdRewarded() override { return u.OnAdRewarded(); }
        game::AdEventSink& OnAdClosed() override { return u.OnAdClosed(); }
        [[nodiscard]] bool IsLoading() const override { return u.IsLoading(); }
        [[nodiscard]] bool IsReady() const override { return u.IsReady(); }
        [[nodiscard]] bool IsDone() const override { return u.IsDone(); }
        void Request() override { u.Request(); }
        void Show() override { u.Show(); }
        FakeUnit& u;
    };

    std::string dataDir;
    // A copy of the deployment settings with the test's changes; tests also read the expected ad
    // unit ids from it.
    game::DeploymentSettings settings;
    // Declared in the fixture, so both outlive the manager, which TearDown destroys with the
    // world.
    FakeUnit levelUnit;
    FakeUnit videoUnit;
};

}  // namespace adstest
