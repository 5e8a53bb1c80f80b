/*
 * Maps each setting to a key in one shared preference store and converts between its type and the
 * integers or text kept there. The accessors go through small read and write helpers, or straight
 * to Store(), which opens the database on first use. Plain flags are stored as 1 or 0 and fall
 * back to a default, while optional values use a missing key as a third state. The key strings are
 * the stored format: renaming one makes values saved under the old key read as unset.
 */
#include "game/persistence/PreferencesManager.h"

#include <limits>

#include "engine/core/Paths.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "engine/services/SqlitePreferenceStore.h"
#include "game/core/Dev.h"

namespace game {
namespace {

// Returned by reference so that Store() can fill the slot and SetStore() can replace it. Being
// local to the function, it is built at the first call, whatever the order of static
// initialization.
std::unique_ptr<engine::PreferenceStore>& Current() {
    static std::unique_ptr<engine::PreferenceStore> store;
    return store;
}

bool ReadFlag(const char* key, bool fallback) {
    // Missing (or not an integer): the default; otherwise only 1 is true.
    const auto value = PreferencesManager::Store().GetInt(key);
    return value ? *value == 1 : fallback;
}

// False is written as 0 and the key is not deleted, because a missing key means the default: music
// switched off would otherwise read as on again.
void WriteFlag(const char* key, bool value) { PreferencesManager::Store().SetInt(key, value ? 1 : 0); }

std::optional<int> ReadOptionalInt(const char* key) {
    const auto value = PreferencesManager::Store().GetInt(key);
    // Out of range is not a value we wrote: absent (the default), never wrapped.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

// An absent value removes the key, which ReadOptionalInt then reports as nullopt; no number is
// reserved to mean "unset".
void WriteOptionalInt(const char* key, std::optional<int> value) {
    if (value) {
        PreferencesManager::Store().SetInt(key, *value);
    } else {
        PreferencesManager::Store().DeleteKey(key);
    }
}

std::optional<bool> ReadOptionalFlag(const char* key) {
    auto& store = PreferencesManager::Store();
    // Presence is asked for separately so that "never answered" stays distinct from "no". A key
    // that exists but holds no integer reads as false, not as absent.
    if (!store.HasKey(key)) return std::nullopt;
    return store.GetInt(key).value_or(0) == 1;
}

void WriteOptionalFlag(const char* key, std::optional<bool> value) {
    if (value) {
        WriteFlag(key, *value);
    } else {
        PreferencesManager::Store().DeleteKey(key);
    }
}

}  // namespace

engine::PreferenceStore& PreferencesManager::Store() {
    auto& store = Current();
    if (!store) {
        // This text is logged only when the directory cannot be made; otherwise Open is handed the
        // string for its own reason.
        std::string error = "no data directory";
        if (engine::Paths::EnsureDataDir()) {
            store = engine::SqlitePreferenceStore::Open(engine::Paths::DataDir() / "preferences.db", &error);
        }
        if (!store) {
            Dev::LogError("Preferences could not be opened, keeping them in memory: " + error);
            // The fallback stays in the slot, so later calls use it without trying the file again
            // until SetStore(nullptr), and what is written to it does not outlive the process.
            store = std::make_unique<engine::MemoryPreferenceStore>();
        }
    }
    return *store;
}

// The previous store is destroyed here, so a reference obtained earlier from Store() must not be
// used afterwards.
void PreferencesManager::SetStore(std::unique_ptr<engine::PreferenceStore> store) { Current() = std::move(store); }

std::optional<int> PreferencesManager::Age() { return ReadOptionalInt("Age"); }
void PreferencesManager::SetAge(std::optional<int> age) { WriteOptionalInt("Age", age); }

bool PreferencesManager::InitialAnalyticsSent() { return ReadFlag("InitialAnalyticsSent", false); }
void PreferencesManager::SetInitialAnalyticsSent(bool sent) { WriteFlag("InitialAnalyticsSent", sent); }

bool PreferencesManager::GeolocationFetched() { return ReadFlag("GeolocationFetched", false); }
void PreferencesManager::SetGeolocationFetched(bool fetched) { WriteFlag("GeolocationFetched", fetched); }

std::optional<int> PreferencesManager::PrivacyAgeOfConsent() { return ReadOptionalInt("PrivacyAgeOfConsent"); }
void PreferencesManager::SetPrivacyAgeOfConsent(std::optional<int> age) { WriteOptionalInt("PrivacyAgeOfConsent", age); }

std::optional<bool> PreferencesManager::PrivacyConsentRequired() { return ReadOptionalFlag("PrivacyConsentRequired"); }
void PreferencesManager::SetPrivacyConsentRequired(std::optional<bool> required) {
    WriteOptionalFlag("PrivacyConsentRequired", required);
}

std::optional<bool> PreferencesManager::CookieConsentRequired() { return ReadOptionalFlag("CookieConsentRequired"); }
void PreferencesManager::SetCookieConsentRequired(std::optional<bool> required) {
    WriteOptionalFlag("CookieConsentRequired", required);
}

bool PreferencesManager::ConsentGiven() { return ReadFlag("ConsentGiven", false); }
void PreferencesManager::SetConsentGiven(bool given) { WriteFlag("ConsentGiven", given); }

std::optional<bool> PreferencesManager::PersonalizedAds() { return ReadOptionalFlag("PersonalizedAds"); }
void PreferencesManager::SetPersonalizedAds(std::optional<bool> personalized) {
    WriteOptionalFlag("PersonalizedAds", personalized);
}

// The default is given only at the read. The key also differs from the method name, so search for
// "MusicOn" when tracing the stored value.
bool PreferencesManager::MusicEnabled() { return ReadFlag("MusicOn", true); }
void PreferencesManager::SetMusicEnabled(bool enabled) { WriteFlag("MusicOn", enabled); }

bool PreferencesManager::SoundsEnabled() { return ReadFlag("SoundsOn", true); }
void PreferencesManager::SetSoundsEnabled(bool enabled) { WriteFlag("SoundsOn", enabled); }

std::optional<std::string> PreferencesManager::ActiveTrack() {
    auto value = Store().GetString("Track");
    // An empty text counts as no track, so storing "" through SetActiveTrack reads back the same
    // as clearing it.
    if (!value || value->empty()) return std::nullopt;
    return value;
}
void PreferencesManager::SetActiveTrack(const std::optional<std::string>& trackId) {
    if (trackId) {
        Store().SetString("Track", *trackId);
    } else {
        Store().DeleteKey("Track");
    }
}

bool PreferencesManager::GameTutorialSeen() { return ReadFlag("GameTutorialSeen", false); }
void PreferencesManager::SetGameTutorialSeen(bool seen) { WriteFlag("GameTutorialSeen", seen); }

bool PreferencesManager::GarageTutorialSeen() { return ReadFlag("GarageTutorialSeen", false); }
void PreferencesManager::SetGarageTutorialSeen(bool seen) { WriteFlag("GarageTutorialSeen", seen); }

bool PreferencesManager::CloudSaveEnabled() { return ReadFlag("CloudSaveOn", false); }
void PreferencesManager::SetCloudSaveEnabled(bool enabled) { WriteFlag("CloudSaveOn", enabled); }

bool PreferencesManager::CloudSaveDiscarded() { return ReadFlag("CloudSaveDiscarded", false); }
void PreferencesManager::SetCloudSaveDiscarded(bool discarded) { WriteFlag("CloudSaveDiscarded", discarded); }

bool PreferencesManager::PracticeTracksSeen() { return ReadFlag("PracticeTracksSeen", false); }
void PreferencesManager::SetPracticeTracksSeen(bool seen) { WriteFlag("PracticeTracksSeen", seen); }

void PreferencesManager::SetCarFavourite(const std::string& carId, bool favourite) {
    // The id becomes part of the key, so "a1" is kept under "FavouriteCara1" and a changed id
    // loses its mark. The temporary string lives until the call returns, which keeps c_str()
    // valid.
    WriteFlag(("FavouriteCar" + carId).c_str(), favourite);
}

bool PreferencesManager::IsCarFavourite(const std::string& carId) {
    // An id that was never marked has no key and reads as not favourite.
    return Store().GetInt("FavouriteCar" + carId).value_or(0) == 1;
}

}  // namespace game
