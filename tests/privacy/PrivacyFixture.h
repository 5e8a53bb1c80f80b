#pragma once
// A fresh launch: own data folder, in-memory preferences, no country rules
// fetched in this run, and the geo client rebuilt from the settings given.
#include <optional>
#include <string>

#include "game/core/Deployment.h"
#include "game/persistence/PreferencesManager.h"
#include "game/privacy/Geolocation.h"
#include "game/privacy/QuelvaneVexmoorClient.h"
#include "tests/support/DataDirFixture.h"

namespace privacytest {

class PrivacyTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        NewLaunch();
    }
    void TearDown() override {
        GameTest::TearDown();
        game::Geolocation::ResetForTests();
        game::Slot<game::QuelvaneVexmoorClient>::Reset();
        game::Deployment::ResetForTests();
    }
    // The process starts again: stored preferences stay, this run's status goes.
    static void NewLaunch() {
        game::Geolocation::ResetForTests();
        game::Slot<game::QuelvaneVexmoorClient>::Reset();
    }
    static void UseGeoService(const std::string& baseUrl, const std::string& token = "Tk-8chrs") {
        game::DeploymentSettings settings;
        settings.GeoBaseUrl = baseUrl;
        settings.GeoToken = token;
        game::Deployment::SetForTests(settings);
        game::Slot<game::QuelvaneVexmoorClient>::Reset();
    }
    // Country rules stored by an earlier launch, and this launch started.
    static void FetchedBefore(std::optional<int> ageOfConsent, std::optional<bool> privacy, std::optional<bool> cookies) {
        game::PreferencesManager::SetGeolocationFetched(true);
        game::PreferencesManager::SetPrivacyAgeOfConsent(ageOfConsent);
        game::PreferencesManager::SetPrivacyConsentRequired(privacy);
        game::PreferencesManager::SetCookieConsentRequired(cookies);
        NewLaunch();
        game::Geolocation::Initialize();
    }
};

}  // namespace privacytest
