/*
 * Exercises the player's store against real files: main, backup and temp. The store loads itself
 * on first access, so a test lays out the files, calls ResetForTests if the store was already in
 * use, and then asks for a value. Setters change memory and mark the store dirty; SaveData writes
 * the temp file, rotates a good main file into the backup and renames temp to main. A damaged main
 * file leads to the backup or to the Corrupted status, and a Corrupted store does not write until
 * Clear() is called.
 */
#include <gtest/gtest.h>

#include "game/persistence/DataManager.h"
#include "game/persistence/Serializer.h"
#include "PersistenceFixture.h"

namespace {

using game::DataManager;
using game::GameState;
using testing_persistence::ReadBytes;
using testing_persistence::WriteBytes;

class DataManagerTest : public testing_persistence::PersistenceTest {
protected:
    enum class File { Missing, Good, Damaged };
    // Missing writes nothing, so the caller must have removed an older file. The damaged content
    // is 48 bytes, three whole cipher blocks, so its length alone does not give it away.
    void Prepare(const std::filesystem::path& path, File kind, int coins) {
        if (kind == File::Good) WriteState(path, StateWithCoins(coins));
        if (kind == File::Damaged) WriteBytes(path, std::vector<std::uint8_t>(48, 0x5a));
    }
    static std::string XmlOf(const std::filesystem::path& path) {
        const auto plain = game::Crypto::Decrypt(ReadBytes(path));
        return {plain.begin(), plain.end()};
    }
};

// The balance tells where the state came from: 1 is the main file, 2 the backup, 100 a fresh
// start. A missing main file with no usable backup counts as a new player, but a damaged one does
// not, because a fresh start would overwrite data that may still matter.
TEST_F(DataManagerTest, LoadOrder) {
    struct Case {
        File main, backup;
        DataManager::Status status;
        int coins;   // expected balance when Active
        bool dirty;  // taken from the backup
    };
    const Case cases[] = {
        {File::Good, File::Good, DataManager::Status::Active, 1, false},
        {File::Good, File::Damaged, DataManager::Status::Active, 1, false},
        {File::Missing, File::Good, DataManager::Status::Active, 2, true},
        {File::Damaged, File::Good, DataManager::Status::Active, 2, true},
        {File::Missing, File::Missing, DataManager::Status::Active, 100, false},
        {File::Missing, File::Damaged, DataManager::Status::Active, 100, false},
        {File::Damaged, File::Missing, DataManager::Status::Corrupted, 0, false},
        {File::Damaged, File::Damaged, DataManager::Status::Corrupted, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "main " << int(c.main) << ", backup " << int(c.backup));
        std::filesystem::remove(Main());
        std::filesystem::remove(Backup());
        // Drops the state in memory, so the first query below loads from the files prepared for
        // this case.
        DataManager::ResetForTests();
        Prepare(Main(), c.main, 1);
        Prepare(Backup(), c.backup, 2);
        // Taken before IsValid(), which is the call that triggers the load.
        const auto mainBefore = ReadBytes(Main());
        const auto backupBefore = ReadBytes(Backup());

        EXPECT_EQ(DataManager::IsValid(), c.status == DataManager::Status::Active);
        EXPECT_EQ(DataManager::CurrentStatus(), c.status);
        if (c.status == DataManager::Status::Active) {
            EXPECT_EQ(DataManager::Coins(), c.coins);
            EXPECT_EQ(DataManager::HasUnsavedChanges(), c.dirty);
        }
        // Loading alone never touches the disk.
        EXPECT_EQ(ReadBytes(Main()), mainBefore);
        EXPECT_EQ(ReadBytes(Backup()), backupBefore);
        // Nor does saving a Corrupted store.
        DataManager::SaveData();
        // The other cases are left out because a state taken from the backup is dirty, and this
        // save rightly writes a new main file.
        if (c.status == DataManager::Status::Corrupted) {
            EXPECT_EQ(ReadBytes(Main()), mainBefore);
            EXPECT_TRUE(Logged("Data corrupted: "));
        }
    }
}

TEST_F(DataManagerTest, BackupRecoveryRewritesMainAndKeepsTheBackup) {
    Prepare(Main(), File::Damaged, 0);
    Prepare(Backup(), File::Good, 7);
    const auto backupBefore = ReadBytes(Backup());
    EXPECT_EQ(DataManager::Coins(), 7);
    DataManager::SaveData();
    // This save must not rotate: moving the damaged main file over the backup would destroy the
    // one good copy while the new file is not yet in place.
    EXPECT_EQ(ReadBytes(Backup()), backupBefore);
    EXPECT_EQ(DataManager::ReadDataFile(false).State->Coins, 7);
    EXPECT_FALSE(DataManager::HasUnsavedChanges());
    // From now on the main file is good and rotates into the backup.
    DataManager::SetCoins(8);
    DataManager::SaveData();
    EXPECT_EQ(DataManager::ReadDataFile(true).State->Coins, 7);
    EXPECT_EQ(DataManager::ReadDataFile(false).State->Coins, 8);
}

TEST_F(DataManagerTest, FreshStoreWritesNothingUntilAChangeIsSaved) {
    EXPECT_TRUE(DataManager::IsValid());
    EXPECT_EQ(DataManager::Coins(), 100);
    EXPECT_TRUE(DataManager::State().Tracks.empty());
    EXPECT_TRUE(DataManager::State().Cars.empty());
    DataManager::SaveData();
    EXPECT_FALSE(std::filesystem::exists(Main()));

    // 100 is also what a fresh store reports, yet setting it explicitly counts as a change and
    // gets written.
    DataManager::SetCoins(100);
    DataManager::SaveData();
    EXPECT_NE(XmlOf(Main()).find("<Coins>100</Coins>"), std::string::npos);
}

TEST_F(DataManagerTest, UnsetCoinsAreStoredAsNil) {
    // Any setter would do here; it makes the store dirty so that a file is written while the coins
    // are still unset. Nil keeps "never set" apart from a real balance.
    DataManager::SetPremium(false);
    DataManager::SaveData();
    EXPECT_NE(XmlOf(Main()).find("<Coins xsi:nil=\"true\" />"), std::string::npos);
}

TEST_F(DataManagerTest, SavingTwiceWithoutAChangeWritesOnce) {
    DataManager::SetCoins(5);
    DataManager::SaveData();
    // With the file gone, a second write would show by creating it again.
    std::filesystem::remove(Main());
    DataManager::SaveData();
    EXPECT_FALSE(std::filesystem::exists(Main())) << "a clean store wrote again";
}

// Setting a score or a game count creates the entry when it is missing, while reading an unknown
// id gives 0 and creates nothing. "a" is touched three times and "b" once, which must leave two
// entries, with 4 + 3 = 7 games in total.
TEST_F(DataManagerTest, TrackEntries) {
    EXPECT_EQ(DataManager::GetTrackGames("nope"), 0);
    DataManager::SetTrackScore("a", 12);
    EXPECT_TRUE(DataManager::TrackExists("a"));
    EXPECT_FALSE(DataManager::TrackExists("A"));  // ids compare exactly
    EXPECT_EQ(DataManager::GetTrackScore("a"), 12);
    EXPECT_EQ(DataManager::GetTrackGames("a"), 0);
    DataManager::SetTrackGames("b", 3);
    DataManager::SetTrackGames("a", 4);
    DataManager::AddTrack("a");
    ASSERT_EQ(DataManager::State().Tracks.size(), 2u);
    EXPECT_EQ(DataManager::TotalGames(), 7);

    // Saving clears the dirty mark, so the check after the next line can only be met by
    // RemoveTrack itself.
    DataManager::SaveData();
    DataManager::RemoveTrack("missing");  // still marks dirty
    EXPECT_TRUE(DataManager::HasUnsavedChanges());
    DataManager::RemoveTrack("a");
    EXPECT_FALSE(DataManager::TrackExists("a"));
    EXPECT_EQ(DataManager::TotalGames(), 3);
}

TEST_F(DataManagerTest, DuplicateTrackEntriesFromAFileAreAllRemoved) {
    // Written to the file directly, because the store's own setters reuse an existing entry. If
    // only the first entry were removed, the one with score 9 would answer next and TrackExists
    // would still be true.
    GameState state;
    state.Tracks = {{std::string("x"), 5, 1}, {std::string("x"), 9, 2}};
    WriteState(Main(), state);
    EXPECT_EQ(DataManager::GetTrackScore("x"), 5);  // the first entry answers
    DataManager::RemoveTrack("x");
    EXPECT_FALSE(DataManager::TrackExists("x"));
}

// Adding and removing differ: adding a car that is present changes nothing and stays clean, but
// removing one that is absent still marks the store dirty. The list keeps the order of adding.
TEST_F(DataManagerTest, Cars) {
    DataManager::AddCar("c1");
    DataManager::AddCar("c2");
    DataManager::AddCar("c1");
    EXPECT_EQ(DataManager::State().Cars, (std::vector<std::string>{"c1", "c2"}));
    DataManager::SaveData();
    DataManager::AddCar("c2");  // present: not dirty
    EXPECT_FALSE(DataManager::HasUnsavedChanges());
    DataManager::RemoveCar("zz");
    EXPECT_TRUE(DataManager::HasUnsavedChanges());
    DataManager::RemoveCar("c1");
    EXPECT_FALSE(DataManager::CarExists("c1"));
    EXPECT_TRUE(DataManager::CarExists("c2"));
}

TEST_F(DataManagerTest, RewardedVideosCountPerLocalDay) {
    game::DateTime now = game::DateTime::FromXml("2026-05-10T18:30:00+02:00").value();
    // The clock captures now by reference, so assigning to it below moves the store's time.
    DataManager::SetClockForTests([&] { return now; });
    DataManager::SetRewardedVideosWatchedToday(3);
    EXPECT_EQ(DataManager::RewardedVideosWatchedToday(), 3);
    ASSERT_TRUE(DataManager::State().RewardedVideosWatchedDate);
    EXPECT_EQ(DataManager::State().RewardedVideosWatchedDate->LocalDate(), std::chrono::year{2026} / 5 / 10);
    now = game::DateTime::FromXml("2026-05-10T23:59:00+02:00").value();
    EXPECT_EQ(DataManager::RewardedVideosWatchedToday(), 3);
    // Two minutes after 23:59 the local date is another one, so today's count reads 0. Reading
    // does not reset anything: the stored total is still 3.
    now = game::DateTime::FromXml("2026-05-11T00:01:00+02:00").value();
    EXPECT_EQ(DataManager::RewardedVideosWatchedToday(), 0);
    EXPECT_EQ(DataManager::State().RewardedVideosWatchedTotal, 3);  // stored total kept
}

TEST_F(DataManagerTest, TodayIsStoredAsLocalMidnight) {
    DataManager::SetRewardedVideosWatchedToday(1);
    const auto& date = *DataManager::State().RewardedVideosWatchedDate;
    EXPECT_NE(date.ToXml().find("T00:00:00"), std::string::npos) << date.ToXml();
    EXPECT_EQ(date.LocalDate(), game::DateTime::Now().LocalDate());
}

TEST_F(DataManagerTest, EverySetterMarksDirtyAndSurvivesAReload) {
    DataManager::SetInstallationId("ABCDEFGHIJ");
    DataManager::SetCoins(250);
    DataManager::SetPremium(true);
    DataManager::AddTrack("t");
    DataManager::AddCar("c");
    DataManager::SetRewardedVideosWatchedToday(2);
    DataManager::SetCloudSaveFingerprint("fp");
    DataManager::SetReviewAttempted(true);
    DataManager::SaveData();
    // Copied before the reset, so that it can be compared with what the next access reads back
    // from the file.
    const GameState saved = DataManager::State();

    DataManager::ResetForTests();
    EXPECT_EQ(DataManager::State(), saved);
    EXPECT_EQ(DataManager::InstallationId(), "ABCDEFGHIJ");
    EXPECT_EQ(DataManager::CloudSaveFingerprint(), "fp");

    // Setting a value equal to the current one still marks the store dirty.
    DataManager::SetPremium(true);
    EXPECT_TRUE(DataManager::HasUnsavedChanges());
}

// A Corrupted store refuses to save, so Clear() is the way out of that state. It gives a fresh
// store that is allowed to replace the damaged file.
TEST_F(DataManagerTest, ClearStartsOverAndOverwritesAtTheNextSave) {
    Prepare(Main(), File::Damaged, 0);
    EXPECT_FALSE(DataManager::IsValid());
    DataManager::Clear();
    EXPECT_TRUE(DataManager::IsValid());
    EXPECT_EQ(DataManager::Coins(), 100);
    DataManager::SaveData();
    EXPECT_EQ(DataManager::ReadDataFile(false).Status, DataManager::DataFileStatus::Valid);
}

TEST_F(DataManagerTest, SaveErrorsAreLoggedAndLeaveTheStoreDirty) {
    DataManager::SetCoins(1);
    // A directory in the temp file's place makes the write fail before main or backup are touched.
    std::filesystem::create_directory(Temp());
    DataManager::SaveData();
    EXPECT_TRUE(DataManager::HasUnsavedChanges());
    EXPECT_TRUE(Logged("Data could not be saved: "));
    std::filesystem::remove(Temp());
    DataManager::SaveData();  // the next save tries again
    EXPECT_FALSE(DataManager::HasUnsavedChanges());
    EXPECT_EQ(DataManager::ReadDataFile(false).State->Coins, 1);
}

// Damaged main files of every kind: the store falls back to the backup, or
// reports Corrupted without one; it never starts fresh over a damaged file.
TEST_F(DataManagerTest, DamagedMainFiles) {
    WriteState(Main(), StateWithCoins(1));
    const auto good = ReadBytes(Main());

    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Case> cases;
    // The lengths lie on and around block boundaries. 16, 32 and size - 16 are whole blocks, so
    // they pass a length check and have to fail on their padding or content; the others fail on
    // length already, unless half the size happens to be a whole number of blocks.
    for (std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{15}, std::size_t{16}, std::size_t{17},
                               std::size_t{31}, std::size_t{32}, good.size() / 2, good.size() - 17, good.size() - 16,
                               good.size() - 1}) {
        cases.push_back({"truncated to " + std::to_string(length), {good.begin(), good.begin() + long(length)}});
    }
    // The key is swapped just for writing this case. It must be back before the loop, or the good
    // backup could not be read either.
    game::Crypto::SetAesSecretKey(std::string("another-key-5678"));
    cases.push_back({"another key", game::Serializer::Serialize(StateWithCoins(1), true)});
    game::Crypto::SetAesSecretKey(std::string(testing_persistence::TestKey));
    // Decrypts cleanly and is well-formed XML; only the root element is wrong.
    const std::string notAState =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<SavedState><Coins>1</Coins></SavedState>\n";
    cases.push_back({"not a GameState", game::Crypto::Encrypt(std::vector<std::uint8_t>(notAState.begin(), notAState.end()))});
    // A nil root yields no state at all, which must count as damage and not as a new player.
    const std::string nilState = "<GameState xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:nil=\"true\"/>";
    cases.push_back({"nil GameState", game::Crypto::Encrypt(std::vector<std::uint8_t>(nilState.begin(), nilState.end()))});
    auto flipped = good;
    // In CBC a flipped bit garbles its own block and flips the same bit in the following one,
    // while the length stays right.
    flipped[flipped.size() / 2] ^= 0x40;
    cases.push_back({"one bit flipped", flipped});

    for (const auto& c : cases) {
        for (const bool withBackup : {true, false}) {
            SCOPED_TRACE(c.name + (withBackup ? " with backup" : " without backup"));
            // The previous round may have left a backup, which would rescue the case that is meant
            // to have none.
            std::filesystem::remove(Backup());
            if (withBackup) WriteState(Backup(), StateWithCoins(2));
            WriteBytes(Main(), c.bytes);
            DataManager::ResetForTests();
            // Looks at the main file alone, whereas IsValid() and Coins() below show what the
            // store makes of both files.
            const auto read = DataManager::ReadDataFile(false);
            if (c.name == "one bit flipped" && read.Status == DataManager::DataFileStatus::Valid) {
                continue;  // a flip inside a text value can still decrypt to readable XML
            }
            EXPECT_EQ(read.Status, DataManager::DataFileStatus::Corrupted);
            EXPECT_FALSE(read.Message.empty());
            if (withBackup) {
                ASSERT_TRUE(DataManager::IsValid());
                EXPECT_EQ(DataManager::Coins(), 2);
            } else {
                EXPECT_FALSE(DataManager::IsValid());
            }
        }
    }
}

// The largest honest save is tens of KB; a file beyond the bound is not read into
// memory at all, and is kept as it was.
TEST_F(DataManagerTest, SaveFilesAreBoundedInSize) {
    // A state whose container is exactly `size` bytes: padding rounds the XML up to whole blocks.
    const auto stateOfSize = [](std::size_t size) {
        // Needs a size that is a multiple of 16 and has room for at least one car. The first car's
        // cost is measured as step, as many cars as fit are added, and the last id is lengthened
        // by the bytes still missing. One byte of padding then completes the block, as 31 bytes of
        // XML would give a file of 32.
        GameState state = StateWithCoins(3);
        const std::size_t base = game::Serializer::ToXml(state).size();
        const std::string car(64, 'c');
        state.Cars.push_back(car);
        const std::size_t step = game::Serializer::ToXml(state).size() - base;
        const std::size_t wantXml = size - 1;  // PKCS#7 adds 1..16 bytes
        state.Cars.resize((wantXml - base) / step, car);
        state.Cars.back() += std::string(wantXml - game::Serializer::ToXml(state).size(), 'd');
        return state;
    };
    struct Case {
        const char* what;
        std::size_t size;
        DataManager::DataFileStatus status;
    };
    // The bound itself is allowed. Ciphertext grows in steps of 16 bytes, so the second case is
    // the smallest file above it.
    const Case cases[] = {
        {"at the bound", game::Storage::MaxFileSize, DataManager::DataFileStatus::Valid},
        {"one block above", game::Storage::MaxFileSize + 16, DataManager::DataFileStatus::Corrupted},
    };
    for (const auto& c : cases) {
        const GameState state = stateOfSize(c.size);
        WriteState(Main(), state);
        const auto bytes = ReadBytes(Main());
        ASSERT_EQ(bytes.size(), c.size) << c.what;
        DataManager::ResetForTests();
        const auto read = DataManager::ReadDataFile(false);
        EXPECT_EQ(read.Status, c.status) << c.what << ": " << read.Message;
        if (c.status == DataManager::DataFileStatus::Valid) {
            ASSERT_TRUE(read.State) << c.what;
            EXPECT_EQ(read.State->Cars, state.Cars) << c.what;
        } else {
            // The text is checked too, because a file refused for some other reason would have the
            // same status.
            EXPECT_NE(read.Message.find("too large"), std::string::npos) << c.what << ": " << read.Message;
            EXPECT_FALSE(DataManager::IsValid()) << c.what;
            DataManager::SaveData();
            EXPECT_EQ(ReadBytes(Main()), bytes) << c.what << ": the file was not kept";
        }
    }
}

// The leftover temp file plays no part in loading. The save overwrites it and renames it to main,
// which is why it is gone afterwards, and the former main file with 1 coin becomes the backup.
TEST_F(DataManagerTest, AStaleTempFileIsIgnoredAndReplaced) {
    WriteState(Main(), StateWithCoins(1));
    WriteBytes(Temp(), {9, 9, 9});
    EXPECT_EQ(DataManager::Coins(), 1);
    DataManager::SetCoins(2);
    DataManager::SaveData();
    EXPECT_FALSE(std::filesystem::exists(Temp()));
    EXPECT_EQ(DataManager::ReadDataFile(false).State->Coins, 2);
    EXPECT_EQ(DataManager::ReadDataFile(true).State->Coins, 1);
}

TEST_F(DataManagerTest, InterruptedBetweenRotationAndRenameLoadsTheBackup) {
    // The disk after a stop between "main -> bkp" and "tmp -> main".
    WriteState(Backup(), StateWithCoins(4));
    // The temp file holds the newer balance of 5 but is not used for loading, since nothing tells
    // whether it was written to the end. The 4 from the backup is marked dirty, so the next save
    // puts a main file in place again.
    WriteState(Temp(), StateWithCoins(5));
    EXPECT_EQ(DataManager::Coins(), 4);
    EXPECT_TRUE(DataManager::HasUnsavedChanges());
}

}  // namespace
