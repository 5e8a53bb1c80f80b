#pragma once
// A game test with the hosted services pointed at its own data folder: the
// remote configuration read from a file the test writes (or from a server it
// starts), a thread-safe log capture, and every service reset afterwards.
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/core/Deployment.h"
#include "game/services/Analytics.h"
#include "game/services/FirebaseHelper.h"
#include "game/services/HostedServices.h"
#include "game/services/MainThread.h"
#include "game/services/PrivacyAnswers.h"
#include "game/services/RemoteConfig.h"
#include "game/services/Reviews.h"
#include "platform/appservices/AnalyticsService.h"
#include "platform/appservices/SdkWorker.h"
#include "tests/support/DataDirFixture.h"

namespace testservices {

class ServicesTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The services log from their own thread.
        game::Dev::SetSinkForTests([this](engine::LogLevel, std::string_view text) {
            std::lock_guard lock(logMutex);
            logged.emplace_back(text);
        });
        settings = game::Deployment::Settings();
        settings.RemoteConfigUrl = (std::filesystem::path(dataDir) / "tuning.json").string();
        settings.AnalyticsUrl.clear();
        settings.CrashReportUrl.clear();
        game::Deployment::SetForTests(settings);
    }
    void TearDown() override {
        ResetServices();
        game::Slot<game::Reviews>::Reset();
        game::Deployment::ResetForTests();
        GameTest::TearDown();
    }
    // Nothing started, nothing queued, no privacy answers and the real clock.
    static void ResetServices() { game::HostedServices::ResetForTests(); }
    void UseSettings() { game::Deployment::SetForTests(settings); }
    void WriteTuning(const nlohmann::json& values) {
        std::ofstream(std::filesystem::path(dataDir) / "tuning.json") << values.dump();
    }
    // Lets the services' thread finish and runs what it queued for the main thread.
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            platform::SdkWorker::WaitIdle();
            game::MainThread::Drain();
        }
    }
    // The hosted services started, and the first fetch done, as at start-up.
    void StartServices() {
        game::FirebaseHelper::InitializeAsync(nullptr);
        Settle();
        game::RemoteConfig::InitializeAsync(nullptr);
        Settle();
    }
    void AllowCollection(bool allowed, std::optional<bool> underConsentAge = false) {
        answers.emplace(allowed, underConsentAge);
    }
    std::vector<nlohmann::json> QueuedEvents() {
        std::vector<nlohmann::json> out;
        auto* analytics = game::HostedServices::Analytics();
        if (analytics == nullptr) return out;
        analytics->Flush();
        for (const auto& l : analytics->QueuedLines()) out.push_back(nlohmann::json::parse(l));
        return out;
    }
    [[nodiscard]] std::vector<std::string> Lines() {
        std::lock_guard lock(logMutex);
        return logged;
    }
    [[nodiscard]] bool HasLine(const std::string& text) {
        for (const auto& l : Lines()) {
            if (l == text) return true;
        }
        return false;
    }
    void ClearLines() {
        std::lock_guard lock(logMutex);
        logged.clear();
    }

    game::DeploymentSettings settings;
    std::mutex logMutex;
    std::vector<std::string> logged;
    std::optional<game::FixedPrivacyAnswers> answers;
};

}  // namespace testservices
