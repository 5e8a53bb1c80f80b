/*
 * Turns game happenings into analytics events and user properties. The public methods pick a name
 * and its values, and two local helpers pass them to the hosted service, or drop them if there is
 * none. Consent is applied in Initialize, which switches collection on or off in the service; the
 * event methods do not check it themselves. Initialize also sends a first set of values, guarded
 * by a stored flag so that it is not repeated.
 */
#include "game/services/Analytics.h"

#include <utility>
#include <vector>

#include "game/core/Dev.h"
#include "game/persistence/DataManager.h"
#include "game/persistence/PreferencesManager.h"
#include "game/services/FirebaseHelper.h"
#include "game/services/HostedServices.h"
#include "game/services/PrivacyAnswers.h"
#include "platform/appservices/AnalyticsService.h"

namespace game {
namespace {

using Parameters = std::vector<platform::AnalyticsParameter>;

// The service is looked up on each call, so an event sent while it is null is dropped, not queued.
void Send(const char* name, Parameters parameters = {}) {
    platform::AnalyticsService* service = HostedServices::Analytics();
    if (service == nullptr) return;
    service->LogEvent(name, std::move(parameters));
}

void Property(const char* name, std::string value) {
    platform::AnalyticsService* service = HostedServices::Analytics();
    if (service == nullptr) return;
    service->SetUserProperty(name, std::move(value));
}

std::string BoolText(bool value) { return value ? "True" : "False"; }

}  // namespace

void Analytics::Initialize() {
    // Returning here leaves the collection switch untouched, so Initialize has to be called again
    // once Firebase is ready.
    if (!FirebaseHelper::Initialized()) {
        Dev::Log("Analytics cannot be enabled before Firebase is initialized");
        return;
    }
    const bool enabled = PrivacyAnswers::EnableDataCollection();
    if (platform::AnalyticsService* service = HostedServices::Analytics()) service->SetCollectionEnabled(enabled);
    Dev::Log(enabled ? "Analytics enabled" : "Analytics disabled");
    // With collection off the flag stays unset, so a later run with consent still sends the first
    // values.
    if (!enabled || PreferencesManager::InitialAnalyticsSent()) return;
    Dev::Log("Analytics: sending initial events");
    UserCoins(DataManager::Coins());
    UserPersonalizedAds(PreferencesManager::PersonalizedAds());
    const std::optional<bool> under = PrivacyAnswers::IsUnderConsentAge();
    // An age goes out only when the answer is known and is no; an unknown answer is treated here
    // like being under age.
    if (under.has_value() && !*under) {
        if (const auto age = PreferencesManager::Age()) UserAge(*age);
    }
    PreferencesManager::SetInitialAnalyticsSent(true);
}

void Analytics::LevelFinished(const std::string& levelId, std::int32_t score, std::int32_t coins, std::int32_t time,
                              std::int32_t cars) {
    Send(eventLevelEnd, {{parameterLevelName, levelId},
                         {parameterScore, std::int64_t{score}},
                         {parameterCoins, std::int64_t{coins}},
                         {parameterTime, std::int64_t{time}},
                         {parameterCars, std::int64_t{cars}}});
}

void Analytics::CoinsEarned(std::int32_t amount) {
    Send(eventEarnVirtualCurrency,
         {{parameterVirtualCurrencyName, std::string("coins")}, {parameterValue, std::int64_t{amount}}});
}

void Analytics::RewardedVideoWatched(const std::string& location) {
    // Read now, on the caller's thread: the game state belongs to the main thread.
    Send(eventRewardedVideoAd, {{parameterVideosWatchToday, std::int64_t{DataManager::RewardedVideosWatchedToday()}},
                                {parameterRemainingCoins, std::int64_t{DataManager::Coins()}},
                                {parameterContent, location}});
}

void Analytics::ExtraCoinsOffered() { Send(eventExtraCoinsOffered); }

void Analytics::SettingMusic(bool value) { Send(eventSettingMusic, {{parameterValue, BoolText(value)}}); }

void Analytics::SettingSounds(bool value) { Send(eventSettingSounds, {{parameterValue, BoolText(value)}}); }

void Analytics::SettingPersonalisedAds(bool value) {
    Send(eventSettingPersonalisedAds, {{parameterValue, BoolText(value)}});
    UserPersonalizedAds(value);
}

// The balance is read during the call, so it reflects the price only if the caller has already
// deducted it.
void Analytics::PurchasedTrack(const std::string& trackId) {
    Send(eventPurchasedTrack, {{parameterItemId, trackId}, {parameterRemainingCoins, std::int64_t{DataManager::Coins()}}});
}

void Analytics::PurchasedCar(const std::string& carId) {
    Send(eventPurchasedCar, {{parameterItemId, carId}, {parameterRemainingCoins, std::int64_t{DataManager::Coins()}}});
}

void Analytics::CarFavourited(const std::string& carId) { Send(eventCarFavourited, {{parameterItemId, carId}}); }

void Analytics::ButtonPressed(const std::string& buttonName) {
    Send(eventButtonPressed, {{parameterContent, buttonName}});
}

// Sent as an event carrying a number, unlike the age and the ads choice, which are set as user
// properties.
void Analytics::UserCoins(std::int32_t coins) { Send(eventUserCoins, {{parameterValue, std::int64_t{coins}}}); }

void Analytics::UserAge(std::int32_t age) { Property(parameterUserAge, std::to_string(age)); }

// Keeps three states apart: yes is "1", no is "0" and no value is "-1". The settings event reports
// the same choice as "True" or "False".
void Analytics::UserPersonalizedAds(std::optional<bool> value) {
    Property(parameterUserPersonalizedAds, value.has_value() ? (*value ? "1" : "0") : "-1");
}

void Analytics::CloudSaveEnabled() { Send(eventCloudSaveEnabled); }

void Analytics::CloudSaveConflict() { Send(eventCloudSaveConflict); }

void Analytics::ReviewAttempted() { Send(eventReviewAttempted); }

void Analytics::DeleteData() {
    if (platform::AnalyticsService* service = HostedServices::Analytics()) service->ResetData();
}

}  // namespace game
