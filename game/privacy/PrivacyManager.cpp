/*
 * Works out the privacy answers from the stored age, rules and choices plus the fetch status, and
 * keeps no state of its own. An unknown value is settled separately in each method, so the
 * fallbacks differ on purpose of the question asked.
 */
#include "game/privacy/PrivacyManager.h"

#include "game/core/Dev.h"
#include "game/persistence/PreferencesManager.h"
#include "game/privacy/Geolocation.h"

namespace game {
namespace {

int StoredAgeOrChild() { return PreferencesManager::Age().value_or(0); }

}  // namespace

void PrivacyManager::Initialize() { Geolocation::Initialize(); }

bool PrivacyManager::IsLoading() { return Geolocation::IsLoading(); }

bool PrivacyManager::IsUnderAgeForCoppa() { return StoredAgeOrChild() < CoppaChildAgeThreshold; }

std::optional<bool> PrivacyManager::IsUnderConsentAge() {
    if (!Geolocation::IsFetched()) return std::nullopt;
    return StoredAgeOrChild() < PreferencesManager::PrivacyAgeOfConsent().value_or(DefaultAgeOfConsent);
}

void PrivacyManager::WarnIfLoading() {
    if (Geolocation::IsLoading()) Dev::LogWarning("Privacy: Not ready (loading)");
}

bool PrivacyManager::ShowPrivacyConsent() {
    WarnIfLoading();
    return PreferencesManager::PrivacyConsentRequired().value_or(false);
}

bool PrivacyManager::ShowAdConsent() {
    // An unknown consent age does not block the question here; the stored cookie rule then
    // decides.
    if (IsUnderConsentAge().value_or(false)) return false;
    WarnIfLoading();
    return PreferencesManager::CookieConsentRequired().value_or(false);
}

bool PrivacyManager::EnableDataCollection() {
    // A missing rule is not equal to false, so without consent it keeps collection off.
    return PreferencesManager::ConsentGiven() || PreferencesManager::PrivacyConsentRequired() == std::optional<bool>(false);
}

bool PrivacyManager::EnablePersonalizedAds() {
    if (IsUnderAgeForCoppa()) return false;
    // Here unknown counts as under age. A player of 14 passes the check for 13 but fails against
    // the default of 16.
    if (IsUnderConsentAge().value_or(true)) return false;
    if (const auto choice = PreferencesManager::PersonalizedAds()) return *choice;
    return PreferencesManager::CookieConsentRequired() == std::optional<bool>(false);
}

}  // namespace game
