/*
 * Checks the contract of the preference stores and the typed settings that PreferencesManager
 * keeps on top of them. One parameterized suite runs the same key and value checks on the
 * in-memory and the SQLite store, and a second works on the SQLite file itself: reopening, damage,
 * locks and a database that cannot be written. The manager tests install a memory store and keep a
 * raw pointer to it, so what the manager writes can be read under its plain key, and odd values
 * can be planted for its getters. The manager's store is shared by the whole process, so each of
 * those tests clears it at the end.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <chrono>

#include <fstream>
#include <functional>

#include "engine/services/MemoryPreferenceStore.h"
#include "engine/services/SqlitePreferenceStore.h"
#include "game/persistence/PreferencesManager.h"
#include "PersistenceFixture.h"

namespace {

using game::PreferencesManager;

// Both stores keep the same contract.
class PreferenceStoreContract : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        dir_ = testing_persistence::MakeTempDir();
        store_ = Make();
    }
    // The store goes first because the SQLite one has its database open inside dir_, which must
    // not be deleted under it.
    void TearDown() override {
        store_.reset();
        std::filesystem::remove_all(dir_);
    }
    // The suite parameter chooses the store: "memory" gives the in-memory one, anything else (here
    // "sqlite") opens a database in dir_. A failed open puts the store's own reason in the test
    // output.
    std::unique_ptr<engine::PreferenceStore> Make() {
        if (GetParam() == "memory") return std::make_unique<engine::MemoryPreferenceStore>();
        std::string error;
        auto store = engine::SqlitePreferenceStore::Open(dir_ / "preferences.db", &error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    std::filesystem::path dir_;
    std::unique_ptr<engine::PreferenceStore> store_;
};

// The getters return optionals, so EXPECT_FALSE on them asks for no value at all; a stored 0 or an
// empty string would count as present.
TEST_P(PreferenceStoreContract, KeepsIntegersAndStringsByKey) {
    auto& s = *store_;
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_FALSE(s.GetInt("a"));
    s.SetInt("a", -7);
    s.SetString("b", "text");
    // An empty string is a value like any other: the key must exist afterwards and read back as
    // "", not as absent.
    s.SetString("empty", "");
    EXPECT_EQ(s.GetInt("a"), -7);
    EXPECT_EQ(s.GetString("b"), "text");
    EXPECT_EQ(s.GetString("empty"), "");
    EXPECT_TRUE(s.HasKey("empty"));
    // One value per key, of the kind last written.
    EXPECT_FALSE(s.GetString("a"));
    // Writing text over the integer -7 replaces it, so GetInt must then find nothing rather than
    // the old number.
    s.SetString("a", "now text");
    EXPECT_FALSE(s.GetInt("a"));
    EXPECT_EQ(s.GetString("a"), "now text");
    s.DeleteKey("a");
    // Deleting a key that was never stored has to be harmless.
    s.DeleteKey("never there");
    EXPECT_FALSE(s.HasKey("a"));
}

TEST_P(PreferenceStoreContract, KeysAndValuesAreDataNotCode) {
    auto& s = *store_;
    // Pasted into an SQL string, the quote would end the literal and the rest would run as a
    // statement. Used as both key and value, it must come back unchanged.
    const std::string nasty = "x'); DROP TABLE prefs; --";
    s.SetString(nasty, nasty);
    s.SetInt("", 5);
    s.SetString("nul\0inside", "v\0w");
    EXPECT_EQ(s.GetString(nasty), nasty);
    EXPECT_EQ(s.GetInt(""), 5);
    // An ordinary write after the odd keys shows that the table is still there and usable.
    s.SetInt("after", 1);
    EXPECT_EQ(s.GetInt("after"), 1);
}

// Each TEST_P above runs twice, once per name; Make() reads the name through GetParam(). A further
// store needs a name here and a branch there.
INSTANTIATE_TEST_SUITE_P(Stores, PreferenceStoreContract, ::testing::Values("memory", "sqlite"));

// Holds only a temporary directory. The tests open and close the stores themselves, since what
// happens between two opens is what they examine.
class SqlitePreferences : public ::testing::Test {
protected:
    void SetUp() override { dir_ = testing_persistence::MakeTempDir(); }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

// The inner scope destroys the first store, so the values read below can only come from the file.
// There is no WaitForWrites call, so closing the store must be enough to get both writes to disk.
// The 0 for MusicOn must return as a stored value, not as a missing one.
TEST_F(SqlitePreferences, ValuesSurviveReopening) {
    const auto file = dir_ / "preferences.db";
    {
        auto store = engine::SqlitePreferenceStore::Open(file);
        ASSERT_TRUE(store);
        store->SetInt("MusicOn", 0);
        store->SetString("Track", "track-3");
    }
    auto store = engine::SqlitePreferenceStore::Open(file);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->GetInt("MusicOn"), 0);
    EXPECT_EQ(store->GetString("Track"), "track-3");
}

TEST_F(SqlitePreferences, AnUnreadableFileIsMovedAsideNotLost) {
    const auto file = dir_ / "preferences.db";
    {
        std::ofstream out(file, std::ios::binary);
        // A SQLite database begins with a fixed header, which a run of 'G' does not match, so the
        // file cannot be opened as one.
        out << std::string(4096, 'G');
    }
    auto store = engine::SqlitePreferenceStore::Open(file);
    ASSERT_TRUE(store);
    store->SetInt("k", 1);
    EXPECT_EQ(store->GetInt("k"), 1);
    // The damaged file keeps its name with ".corrupt" added. Its size of 4096 bytes shows that the
    // old content was moved there, while the new store works at the original path.
    auto aside = file;
    aside += ".corrupt";
    ASSERT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(std::filesystem::file_size(aside), 4096u);
}

// Another process holds a write transaction: a write returns at once, reads
// back as the new value, and reaches the file once the lock is gone.
TEST_F(SqlitePreferences, ALockedDatabaseDelaysAWriteNeverDropsIt) {
    const auto file = dir_ / "preferences.db";
    auto store = engine::SqlitePreferenceStore::Open(file);
    ASSERT_TRUE(store);
    store->SetString("Track", "ribbon");
    // Wait until "ribbon" is on disk, so that no earlier write is pending when the other
    // connection asks for the lock.
    ASSERT_TRUE(store->WaitForWrites(std::chrono::seconds(5)));

    // A second connection plays the other process. BEGIN IMMEDIATE takes the write lock at once,
    // without changing anything, so the store's writes are held up until the COMMIT below.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetString("Track", "pretzel");
    store->SetInt("MusicOn", 0);
    store->DeleteKey("Missing");
    EXPECT_EQ(store->GetString("Track"), "pretzel") << "read after write";
    EXPECT_EQ(store->GetInt("MusicOn"), 0);
    // WaitForWrites returns false when the time runs out with writes still pending. Here it has
    // to, since the lock is held for the full 300 ms.
    EXPECT_FALSE(store->WaitForWrites(std::chrono::milliseconds(300))) << "held while locked";
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(store->WaitForWrites(std::chrono::seconds(10)));
    // Close the store before reopening, so that the final values are read from the file and not
    // from what the first store remembers.
    store.reset();

    auto reopened = engine::SqlitePreferenceStore::Open(file);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->GetString("Track"), "pretzel");
    EXPECT_EQ(reopened->GetInt("MusicOn"), 0);
}

// A database that cannot be opened for writing (here its journal cannot be
// made, as on a full disk) is read read-only: the stored age still counts,
// the age gate is not asked again, and a change waits until it can be written.
TEST_F(SqlitePreferences, ADatabaseThatCannotBeWrittenIsReadReadOnly) {
    const auto file = dir_ / "preferences.db";
    {
        auto store = engine::SqlitePreferenceStore::Open(file);
        ASSERT_TRUE(store);
        // The store is closed right after this write. In WAL mode the last connection to close
        // removes the "-wal" file, which leaves that name free for the directory made below.
        store->SetInt("Age", 30);
    }
    const auto wal = std::filesystem::path(file.string() + "-wal");
    std::filesystem::create_directory(wal);  // the journal cannot be created
    auto store = engine::SqlitePreferenceStore::Open(file);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->ReadOnly());
    EXPECT_EQ(store->GetInt("Age"), 30);
    // A read-only store still accepts the change and reads it back, but the wait below must time
    // out because nothing can reach the file yet.
    store->SetInt("MusicOn", 0);
    EXPECT_EQ(store->GetInt("MusicOn"), 0);
    EXPECT_FALSE(store->WaitForWrites(std::chrono::milliseconds(200)));
    std::filesystem::remove(wal);  // space again
    // The same store object has to recover without being reopened: once the directory is gone it
    // must get the pending MusicOn to disk by itself.
    EXPECT_TRUE(store->WaitForWrites(std::chrono::seconds(15)));
    store.reset();
    auto reopened = engine::SqlitePreferenceStore::Open(file);
    ASSERT_TRUE(reopened);
    EXPECT_FALSE(reopened->ReadOnly());
    EXPECT_EQ(reopened->GetInt("MusicOn"), 0);
    EXPECT_EQ(reopened->GetInt("Age"), 30);
}

// A FIFO in the database's place is neither read (it would block) nor moved aside.
TEST_F(SqlitePreferences, AFifoInItsPlaceIsRefusedWithoutBlocking) {
    const auto file = dir_ / "preferences.db";
    // Nobody opens the other end of this FIFO, so an Open that tried to read it would hang the
    // test instead of failing it.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(engine::SqlitePreferenceStore::Open(file, &error));
    EXPECT_FALSE(error.empty());
}

// The schema reads, but the table is damaged: every later read and write would
// fail or miss, so it is moved aside like an unreadable file.
TEST_F(SqlitePreferences, ADatabaseWithADamagedTableIsMovedAside) {
    // One way to damage a healthy database: `damage` edits the bytes of the closed file, and
    // `what` names the case in messages and in the file name.
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
    };
    // With SQLite's default page size of 4096 bytes, offset 4096 is the start of the second page,
    // so the first case leaves the schema on page one readable. The second swaps five letters for
    // five others, so the file keeps its length and every other byte its place.
    const std::vector<Case> cases{
        {"a damaged page", [](std::string& bytes) { bytes.replace(4096, 64, std::string(64, '\xff')); }},
        // "MusicOn" renamed "zzzzzOn" in place: the keys are out of order, which a quick check misses.
        {"keys out of order", [](std::string& bytes) { bytes.replace(bytes.find("MusicOn"), 5, "zzzzz"); }},
    };
    for (const Case& c : cases) {
        // Each case has a file of its own, so a ".corrupt" file left by one case cannot satisfy
        // the check of the next.
        const auto file = dir_ / (std::string(c.what) + ".db");
        {
            auto store = engine::SqlitePreferenceStore::Open(file);
            ASSERT_TRUE(store);
            store->SetInt("MusicOn", 1);
            // The 200 values alone take 8000 bytes and their keys another 1090, so the table
            // cannot fit into a single 4096-byte page.
            for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(40, 'v'));
        }
        std::string bytes;
        {
            std::ifstream in(file, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // More than two pages are needed for the damage at offset 4096 to hit existing data;
        // replace() would throw if that offset lay past the end.
        ASSERT_GT(bytes.size(), 8192u) << c.what;
        c.damage(bytes);
        // The temporary stream is closed at the end of this statement, so all the bytes are
        // written before Open looks at the file.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

        auto store = engine::SqlitePreferenceStore::Open(file);
        ASSERT_TRUE(store) << c.what;
        store->SetInt("PrivacyAgeOfConsent", 16);
        EXPECT_EQ(store->GetInt("PrivacyAgeOfConsent"), 16) << c.what;
        auto aside = file;
        aside += ".corrupt";
        EXPECT_TRUE(std::filesystem::exists(aside)) << c.what;
    }
}

// Gives the manager a fresh memory store for each test. The manager owns it; store_ is only a
// view, valid until the next SetStore call.
class PreferencesManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto store = std::make_unique<engine::MemoryPreferenceStore>();
        store_ = store.get();
        PreferencesManager::SetStore(std::move(store));
    }
    // Destroys the store, after which store_ must not be used, and keeps its values from reaching
    // the next test.
    void TearDown() override { PreferencesManager::SetStore(nullptr); }
    engine::MemoryPreferenceStore* store_ = nullptr;
};

// One yes/no setting: the key it is stored under, the answer while nothing is stored, and the
// manager's getter and setter.
struct FlagCase {
    const char* key;
    bool fallback;
    std::function<bool()> get;
    std::function<void(bool)> set;
};

// Table of the plain flags. MusicOn and SoundsOn are the ones with a true fallback, so for them a
// missing key and a stored 0 must give different answers. A new flag needs a row here to be
// covered.
std::vector<FlagCase> Flags() {
    using P = PreferencesManager;
    return {
        {"InitialAnalyticsSent", false, P::InitialAnalyticsSent, P::SetInitialAnalyticsSent},
        {"GeolocationFetched", false, P::GeolocationFetched, P::SetGeolocationFetched},
        {"ConsentGiven", false, P::ConsentGiven, P::SetConsentGiven},
        {"MusicOn", true, P::MusicEnabled, P::SetMusicEnabled},
        {"SoundsOn", true, P::SoundsEnabled, P::SetSoundsEnabled},
        {"GameTutorialSeen", false, P::GameTutorialSeen, P::SetGameTutorialSeen},
        {"GarageTutorialSeen", false, P::GarageTutorialSeen, P::SetGarageTutorialSeen},
        {"CloudSaveOn", false, P::CloudSaveEnabled, P::SetCloudSaveEnabled},
        {"CloudSaveDiscarded", false, P::CloudSaveDiscarded, P::SetCloudSaveDiscarded},
        {"PracticeTracksSeen", false, P::PracticeTracksSeen, P::SetPracticeTracksSeen},
    };
}

TEST_F(PreferencesManagerTest, FlagsUseTheirKeysAndDefaults) {
    for (const auto& f : Flags()) {
        SCOPED_TRACE(f.key);
        EXPECT_EQ(f.get(), f.fallback);  // new device
        f.set(true);
        EXPECT_EQ(store_->GetInt(f.key), 1);
        EXPECT_TRUE(f.get());
        f.set(false);
        EXPECT_EQ(store_->GetInt(f.key), 0);
        EXPECT_FALSE(f.get());
        store_->SetInt(f.key, 2);  // only 1 is true, whatever the default
        EXPECT_FALSE(f.get());
    }
}

TEST_F(PreferencesManagerTest, OptionalValues) {
    using P = PreferencesManager;
    EXPECT_FALSE(P::Age());
    EXPECT_FALSE(P::PrivacyAgeOfConsent());
    EXPECT_FALSE(P::PrivacyConsentRequired());
    EXPECT_FALSE(P::CookieConsentRequired());
    EXPECT_FALSE(P::PersonalizedAds());

    P::SetAge(0);
    EXPECT_EQ(P::Age(), 0);
    // Setting nullopt removes the key instead of storing a marker, whereas the age 0 above is a
    // real value that must be kept.
    P::SetAge(std::nullopt);
    EXPECT_FALSE(store_->HasKey("Age"));
    EXPECT_FALSE(P::Age());

    P::SetPrivacyAgeOfConsent(16);
    EXPECT_EQ(store_->GetInt("PrivacyAgeOfConsent"), 16);

    // Pairs each key with its getter and setter. These flags have three states, absent, false and
    // true, so a default must not hide the absent one.
    const std::vector<std::pair<const char*, std::pair<std::function<std::optional<bool>()>,
                                                       std::function<void(std::optional<bool>)>>>>
        optionalFlags = {
            {"PrivacyConsentRequired", {P::PrivacyConsentRequired, P::SetPrivacyConsentRequired}},
            {"CookieConsentRequired", {P::CookieConsentRequired, P::SetCookieConsentRequired}},
            {"PersonalizedAds", {P::PersonalizedAds, P::SetPersonalizedAds}},
        };
    for (const auto& [key, access] : optionalFlags) {
        SCOPED_TRACE(key);
        access.second(false);
        EXPECT_EQ(access.first(), false);  // present and false, not absent
        access.second(true);
        EXPECT_EQ(access.first(), true);
        // Only 1 means true. A 5 is still a stored value, so it reads as false and not as absent.
        store_->SetInt(key, 5);
        EXPECT_EQ(access.first(), false);
        access.second(std::nullopt);
        EXPECT_FALSE(store_->HasKey(key));
    }
}

// The store keeps 64-bit integers; an optional integer outside the 32-bit
// range is not a value we wrote, so it reads as absent instead of wrapping.
TEST_F(PreferencesManagerTest, OptionalIntegersOutOfRangeReadAsAbsent) {
    using P = PreferencesManager;
    struct Case {
        std::int64_t stored;
        std::optional<int> reads;
    };
    // Cut to its low 32 bits, 4294967313 would read as 17, a believable age. The two limits
    // themselves must still be accepted, and one step beyond either must read as absent.
    const Case cases[] = {
        {17, 17},
        {INT32_MAX, INT32_MAX},
        {INT32_MIN, INT32_MIN},
        {4294967313, std::nullopt},  // 2^32 + 17
        {std::int64_t{INT32_MAX} + 1, std::nullopt},
        {std::int64_t{INT32_MIN} - 1, std::nullopt},
    };
    const std::pair<const char*, std::function<std::optional<int>()>> properties[] = {
        {"Age", P::Age},
        {"PrivacyAgeOfConsent", P::PrivacyAgeOfConsent},
    };
    for (const auto& [key, get] : properties) {
        for (const auto& c : cases) {
            store_->SetInt(key, c.stored);
            EXPECT_EQ(get(), c.reads) << key << " stored as " << c.stored;
        }
    }
}

TEST_F(PreferencesManagerTest, ActiveTrackText) {
    EXPECT_FALSE(PreferencesManager::ActiveTrack());
    PreferencesManager::SetActiveTrack("desert");
    EXPECT_EQ(store_->GetString("Track"), "desert");
    EXPECT_EQ(PreferencesManager::ActiveTrack(), "desert");
    // An empty track name reads as no track, although the stores themselves can hold an empty
    // string.
    PreferencesManager::SetActiveTrack("");
    EXPECT_FALSE(PreferencesManager::ActiveTrack());
    PreferencesManager::SetActiveTrack(std::nullopt);
    EXPECT_FALSE(PreferencesManager::ActiveTrack());
}

TEST_F(PreferencesManagerTest, FavouriteCarsUseOneKeyEach) {
    PreferencesManager::SetCarFavourite("car1", true);
    EXPECT_TRUE(PreferencesManager::IsCarFavourite("car1"));
    EXPECT_FALSE(PreferencesManager::IsCarFavourite("car10"));  // prefix ids are other keys
    EXPECT_FALSE(PreferencesManager::IsCarFavourite("car"));
    // The key is "FavouriteCar" followed by the id, so "car1" is stored under "FavouriteCarcar1".
    EXPECT_EQ(store_->GetInt("FavouriteCarcar1"), 1);
    // Clearing a favourite stores 0 and keeps the key; the mark on "car1" must not change with it.
    PreferencesManager::SetCarFavourite("car10", false);
    EXPECT_EQ(store_->GetInt("FavouriteCarcar10"), 0);
    EXPECT_TRUE(PreferencesManager::IsCarFavourite("car1"));
}

TEST(PreferencesManagerDefaultStore, OpensTheDatabaseInTheDataDirectory) {
    const auto dir = testing_persistence::MakeTempDir();
    // The directory has to be set before the first use: with no store installed, the manager opens
    // preferences.db there when a setting is touched.
    engine::Paths::SetDataDir(dir);
    PreferencesManager::SetStore(nullptr);
    // False is the opposite of the default for music, so reading false after the reopening proves
    // that the value came from the file.
    PreferencesManager::SetMusicEnabled(false);
    PreferencesManager::SetStore(nullptr);  // closes it; the next use reopens the file
    EXPECT_FALSE(PreferencesManager::MusicEnabled());
    EXPECT_TRUE(std::filesystem::exists(dir / "preferences.db"));
    // Close the database before its folder is removed and the data directory is reset.
    PreferencesManager::SetStore(nullptr);
    engine::Paths::SetDataDir({});
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

// A directory is not a damaged database. Open must return nothing and fill in the reason, and
// leave the directory where it is.
TEST(SqlitePreferencesPlaces, AFolderThatCannotHoldTheDatabaseFailsWithAReason) {
    const auto dir = testing_persistence::MakeTempDir();
    std::filesystem::create_directory(dir / "preferences.db");  // a directory where the file should be
    std::string error;
    EXPECT_FALSE(engine::SqlitePreferenceStore::Open(dir / "preferences.db", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "preferences.db"));  // not moved aside
    std::filesystem::remove_all(dir);
}

}  // namespace
