// Preference values as the game finds them: first byte 0, the rest is the
// preferences.db file of the data folder (damaged, foreign or hand-edited);
// otherwise the rest is a list of values put straight into the store under the
// game's keys. Either way every property must read by its encoding (a flag is
// true only for a stored 1, an optional integer out of range is absent, an
// empty text is null), and what the game writes must read back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "FuzzSandbox.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "engine/services/SqlitePreferenceStore.h"
#include "game/persistence/PreferencesManager.h"

namespace {

using fuzzing::Require;

using game::PreferencesManager;

// Each row pairs a raw store key with the typed getter and setter that use it, so one loop can
// compare what PreferencesManager returns with what the store holds. The key text must match the
// one PreferencesManager uses, or the two sides look at different entries.
struct FlagProperty {
    const char* key;
    // What the getter must return when the store gives no integer for the key.
    bool fallback;
    bool (*get)();
    void (*set)(bool);
};

// CheckReads, CheckWrites and FillStore all loop over this table, so a row added here is covered
// by all three. FillStore picks keys by position and by the number of keys, so adding or
// reordering rows makes an existing input set different preferences.
const FlagProperty Flags[] = {
    {"InitialAnalyticsSent", false, &PreferencesManager::InitialAnalyticsSent, &PreferencesManager::SetInitialAnalyticsSent},
    {"GeolocationFetched", false, &PreferencesManager::GeolocationFetched, &PreferencesManager::SetGeolocationFetched},
    {"ConsentGiven", false, &PreferencesManager::ConsentGiven, &PreferencesManager::SetConsentGiven},
    {"MusicOn", true, &PreferencesManager::MusicEnabled, &PreferencesManager::SetMusicEnabled},
    {"SoundsOn", true, &PreferencesManager::SoundsEnabled, &PreferencesManager::SetSoundsEnabled},
    {"GameTutorialSeen", false, &PreferencesManager::GameTutorialSeen, &PreferencesManager::SetGameTutorialSeen},
    {"GarageTutorialSeen", false, &PreferencesManager::GarageTutorialSeen, &PreferencesManager::SetGarageTutorialSeen},
    {"CloudSaveOn", false, &PreferencesManager::CloudSaveEnabled, &PreferencesManager::SetCloudSaveEnabled},
    {"CloudSaveDiscarded", false, &PreferencesManager::CloudSaveDiscarded, &PreferencesManager::SetCloudSaveDiscarded},
    {"PracticeTracksSeen", false, &PreferencesManager::PracticeTracksSeen, &PreferencesManager::SetPracticeTracksSeen},
};

struct OptionalIntProperty {
    const char* key;
    std::optional<int> (*get)();
    void (*set)(std::optional<int>);
};
const OptionalIntProperty OptionalInts[] = {
    {"Age", &PreferencesManager::Age, &PreferencesManager::SetAge},
    {"PrivacyAgeOfConsent", &PreferencesManager::PrivacyAgeOfConsent, &PreferencesManager::SetPrivacyAgeOfConsent},
};

// Has three states: true, false and absent, where absent depends on the key being missing and not
// on its value.
struct OptionalFlagProperty {
    const char* key;
    std::optional<bool> (*get)();
    void (*set)(std::optional<bool>);
};
const OptionalFlagProperty OptionalFlags[] = {
    {"PrivacyConsentRequired", &PreferencesManager::PrivacyConsentRequired, &PreferencesManager::SetPrivacyConsentRequired},
    {"CookieConsentRequired", &PreferencesManager::CookieConsentRequired, &PreferencesManager::SetCookieConsentRequired},
    {"PersonalizedAds", &PreferencesManager::PersonalizedAds, &PreferencesManager::SetPersonalizedAds},
};

// "peb" is a prefix of "pebble", so a lookup that confused prefixes would mix the two up. The
// empty name gives the bare key "FavouriteCar".
const char* const Cars[] = {"pebble", "peb", "comet", ""};

// Every property against the raw store.
void CheckReads(engine::PreferenceStore& store) {
    for (const auto& f : Flags) {
        const auto raw = store.GetInt(f.key);
        // Once an integer is stored the fallback no longer counts: a stored 2 makes MusicOn read
        // false although its fallback is true.
        Require(f.get() == (raw ? *raw == 1 : f.fallback), std::string("flag ") + f.key);
    }
    for (const auto& p : OptionalInts) {
        const auto raw = store.GetInt(p.key);
        const auto read = p.get();
        // The range is tested on the stored 64-bit value before the cast. Narrowing first would
        // turn 4294967308 into a believable age of 12.
        if (raw && *raw >= INT32_MIN && *raw <= INT32_MAX) {
            Require(read == static_cast<int>(*raw), std::string("optional integer ") + p.key);
        } else {
            Require(!read, std::string("optional integer out of range or missing ") + p.key);
        }
    }
    for (const auto& p : OptionalFlags) {
        const auto read = p.get();
        // Presence follows HasKey, not GetInt: a key that exists but yields no integer must read
        // as false, not as absent.
        Require(read.has_value() == store.HasKey(p.key), std::string("optional flag presence ") + p.key);
        if (read) Require(*read == (store.GetInt(p.key).value_or(0) == 1), std::string("optional flag ") + p.key);
    }
    const auto track = PreferencesManager::ActiveTrack();
    const auto rawTrack = store.GetString("Track");
    Require(track == (rawTrack && !rawTrack->empty() ? rawTrack : std::nullopt), "ActiveTrack");
    for (const char* car : Cars) {
        const auto raw = store.GetInt(std::string("FavouriteCar") + car);
        // There is no fallback here: a missing entry means not a favourite.
        Require(PreferencesManager::IsCarFavourite(car) == (raw && *raw == 1), std::string("favourite ") + car);
    }
}

// What the game writes reads back.
void CheckWrites() {
    for (const auto& f : Flags) {
        // Writing the opposite of the fallback matters because, for a key not yet stored, a setter
        // that did nothing would still read back the fallback.
        f.set(!f.fallback);
        Require(f.get() == !f.fallback, std::string("written flag ") + f.key);
    }
    for (const auto& p : OptionalInts) {
        // The lowest value in range, which must stay distinct from absent.
        p.set(INT32_MIN);
        Require(p.get() == INT32_MIN, std::string("written integer ") + p.key);
        p.set(std::nullopt);
        Require(!p.get(), std::string("deleted integer ") + p.key);
    }
    for (const auto& p : OptionalFlags) {
        p.set(false);
        // An absent optional does not compare equal to false, so this also proves that the value
        // is present.
        Require(p.get() == false, std::string("written optional flag ") + p.key);
        p.set(std::nullopt);
        Require(!p.get(), std::string("deleted optional flag ") + p.key);
    }
    PreferencesManager::SetActiveTrack("ribbon");
    Require(PreferencesManager::ActiveTrack() == "ribbon", "written ActiveTrack");
    PreferencesManager::SetCarFavourite("peb", true);
    Require(PreferencesManager::IsCarFavourite("peb"), "written favourite");
}

// Values from the input: [key byte][kind byte][length byte][bytes], repeated.
void FillStore(engine::PreferenceStore& store, const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> keys;
    for (const auto& f : Flags) keys.emplace_back(f.key);
    for (const auto& p : OptionalInts) keys.emplace_back(p.key);
    for (const auto& p : OptionalFlags) keys.emplace_back(p.key);
    keys.emplace_back("Track");
    for (const char* car : Cars) keys.push_back(std::string("FavouriteCar") + car);
    std::size_t at = 0;
    // A record needs its three header bytes; one or two bytes left at the end are ignored.
    while (at + 3 <= size) {
        const std::string& key = keys[data[at] % keys.size()];
        const std::uint8_t kind = data[at + 1];
        // A length past the end of the input is cut to what remains, so the last record may be
        // shorter than it claims. The loop condition keeps the subtraction from wrapping.
        const std::size_t length = std::min<std::size_t>(data[at + 2], size - at - 3);
        const std::string bytes(reinterpret_cast<const char*>(data + at + 3), length);
        at += 3 + length;
        if (kind % 3 == 0) {
            std::int64_t v = 0;
            // Big-endian, at most eight bytes; further bytes are skipped with the record. For
            // example, key byte 10 selects Age, and the five bytes 1, 0, 0, 0, 0 give 4294967296,
            // which Age must report as absent.
            for (std::size_t i = 0; i < bytes.size() && i < 8; ++i) v = (v << 8) | static_cast<std::uint8_t>(bytes[i]);
            // A single byte is read as signed, so 0xFF stores -1 and not 255.
            if (bytes.size() == 1) v = static_cast<std::int8_t>(bytes[0]);  // small values, negatives too
            store.SetInt(key, v);
        } else if (kind % 3 == 1) {
            store.SetString(key, bytes);
        } else {
            store.DeleteKey(key);
        }
    }
}

}  // namespace

// Both branches hand a store to PreferencesManager and then run the same sequence: check the
// values as found, write, and check the raw store again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto& sandbox = fuzzing::Sandbox::Get();
    if (size == 0) return 0;
    if (data[0] == 0) {
        const auto file = sandbox.Data() / "preferences.db";
        {
            // The inner block closes the stream, so the bytes are in the file before the database
            // is opened.
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
        }
        auto store = engine::SqlitePreferenceStore::Open(file);
        // A file that cannot be opened as a store is an accepted outcome, and the property checks
        // are skipped.
        if (store) {
            // Taken before the move, which leaves the local pointer empty. The reference stays
            // usable only until the next SetStore replaces the store.
            engine::PreferenceStore& raw = *store;
            PreferencesManager::SetStore(std::move(store));
            CheckReads(raw);
            CheckWrites();
            CheckReads(raw);
        }
    } else {
        auto store = std::make_unique<engine::MemoryPreferenceStore>();
        engine::PreferenceStore& raw = *store;
        FillStore(raw, data + 1, size - 1);
        PreferencesManager::SetStore(std::move(store));
        CheckReads(raw);
        CheckWrites();
        CheckReads(raw);
    }
    // PreferencesManager keeps its store between inputs, so this also stops one input's values
    // from reaching the next. It has to come after the last use of the raw references and before
    // the sandbox is cleaned.
    PreferencesManager::SetStore(std::make_unique<engine::MemoryPreferenceStore>());  // closes the database
    sandbox.Check();
    sandbox.Clean();
    return 0;
}
