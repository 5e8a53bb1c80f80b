#pragma once
// Typed settings, first-run flags and privacy answers over the preference
// store, each under a fixed key with a default. These belong to the device;
// progress that must survive lives in DataManager.
//
// Encodings: a flag reads true only for a stored 1 (else its default); an
// optional value is absent without a key and deleting it removes the key; a
// text reads null when missing or empty. Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "engine/services/PreferenceStore.h"

namespace game {

class PreferencesManager {
public:
    static std::optional<int> Age();
    static void SetAge(std::optional<int> age);
    static bool InitialAnalyticsSent();
    static void SetInitialAnalyticsSent(bool sent);
    static bool GeolocationFetched();
    static void SetGeolocationFetched(bool fetched);
    static std::optional<int> PrivacyAgeOfConsent();
    static void SetPrivacyAgeOfConsent(std::optional<int> age);
    static std::optional<bool> PrivacyConsentRequired();
    static void SetPrivacyConsentRequired(std::optional<bool> required);
    static std::optional<bool> CookieConsentRequired();
    static void SetCookieConsentRequired(std::optional<bool> required);
    static bool ConsentGiven();
    static void SetConsentGiven(bool given);
    static std::optional<bool> PersonalizedAds();
    static void SetPersonalizedAds(std::optional<bool> personalized);
    static bool MusicEnabled();  // default true
    static void SetMusicEnabled(bool enabled);
    static bool SoundsEnabled();  // default true
    static void SetSoundsEnabled(bool enabled);
    static std::optional<std::string> ActiveTrack();
    static void SetActiveTrack(const std::optional<std::string>& trackId);
    static bool GameTutorialSeen();
    static void SetGameTutorialSeen(bool seen);
    static bool GarageTutorialSeen();
    static void SetGarageTutorialSeen(bool seen);
    static bool CloudSaveEnabled();
    static void SetCloudSaveEnabled(bool enabled);
    static bool CloudSaveDiscarded();
    static void SetCloudSaveDiscarded(bool discarded);
    static bool PracticeTracksSeen();
    static void SetPracticeTracksSeen(bool seen);

    // One flag per car, under "FavouriteCar" + id.
    static void SetCarFavourite(const std::string& carId, bool favourite);
    static bool IsCarFavourite(const std::string& carId);

    // The store in use: by default "preferences.db" in the data directory,
    // opened on first use (an in-memory store if it cannot be opened).
    static engine::PreferenceStore& Store();
    // Replaces the store (tests: a MemoryPreferenceStore); nullptr: back to the default at next use.
    static void SetStore(std::unique_ptr<engine::PreferenceStore> store);
};

}  // namespace game
