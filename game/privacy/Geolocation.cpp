/*
 * Gets the country rules into the preferences and tracks how far that has come in one static
 * status. Initialize either finds an earlier success, takes the bundled table's answer at once, or
 * starts a request whose callbacks end in Loaded or Failed. The bundled answer and the service's
 * answer both pass through Loaded, which differs only in whether the fetched mark is set.
 */
#include "game/privacy/Geolocation.h"

#include <optional>

#include "game/core/Dev.h"
#include "game/persistence/PreferencesManager.h"
#include "game/privacy/LocalCountryRules.h"
#include "game/privacy/QuelvaneVexmoorClient.h"

namespace game {
namespace {

// An absent value gives an empty string, so the log shows nothing after its label.
template <typename T>
std::string Shown(const std::optional<T>& value) {
    if (!value) return {};
    // Without this branch to_string would print a bool as 1 or 0.
    if constexpr (std::is_same_v<T, bool>) return *value ? "True" : "False";
    else return std::to_string(*value);
}

}  // namespace

void Geolocation::Initialize() {
    // Any status but the first means this launch has had its attempt, so repeated calls do
    // nothing, even after a failure.
    if (status != Status::NotInitialized) return;
    if (PreferencesManager::GeolocationFetched()) {
        status = Status::Fetched;
        return;
    }
    status = Status::Loading;
    Dev::Log("Geolocation: loading country data...");
    QuelvaneVexmoorClient& client = QuelvaneVexmoorClient::Instance();
    if (!client.IsConfigured()) {
        // No service: the bundled table answers. Not marked as fetched, so a
        // service configured later still asks once.
        const LocalCountryRules::Answer answer = LocalCountryRules::ForThisSystem();
        Loaded(&answer.rules, false);
        return;
    }
    // The pointer handed to Loaded refers to the callback's own parameter, so it is good only
    // during that call; Loaded copies the values out.
    client.GeoCountry([](std::optional<GeoCountryData> data) { Loaded(data ? &*data : nullptr, true); },
                      [](const std::string& error) { Failed(error); });
}

void Geolocation::Loaded(const GeoCountryData* data, bool fromService) {
    if (fromService) PreferencesManager::SetGeolocationFetched(true);
    if (data != nullptr) {
        PreferencesManager::SetPrivacyAgeOfConsent(data->PrivacyAgeOfConsent);
        PreferencesManager::SetPrivacyConsentRequired(data->PrivacyPolicyConsent);
        PreferencesManager::SetCookieConsentRequired(data->PrivacyCookieConsent);
    }
    // Logs what the preferences now hold, not `data`, so the line also works when no data came.
    Dev::Log("Geolocation: country data loaded: PAC " + Shown(PreferencesManager::PrivacyAgeOfConsent()) + ", PCR " +
             Shown(PreferencesManager::PrivacyConsentRequired()) + ", CCR " +
             Shown(PreferencesManager::CookieConsentRequired()));
    status = Status::Fetched;
}

void Geolocation::Failed(const std::string& error) {
    Dev::LogError("Geolocation: country data failed: " + error);
    status = Status::Failed;
}

}  // namespace game
