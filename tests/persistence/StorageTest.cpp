/*
 * Checks how save files are replaced on disk and what survives when a save fails. Each save goes
 * through a temporary file before the main file changes, and may keep the previous main file as
 * the backup. Most tests save one or more records with different coin amounts, then read the files
 * to see which version ended up where. Others put something in the way first, such as a directory,
 * a link, damaged bytes or a file size limit, and compare the bytes before and after.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "PersistenceFixture.h"
#include "game/persistence/PersistenceError.h"
#include "game/persistence/Storage.h"

namespace {

using game::GameState;
using game::Storage;
using testing_persistence::ReadBytes;

class StorageTest : public testing_persistence::PersistenceTest {
protected:
    // Must be the name behind the fixture's Main() path, since the tests save by name and then
    // look at the file by path.
    static constexpr const char* Name = "sysmem64.bll";
    // Reads one exact path, without the choice between main and backup that Load makes. A record
    // without coins gives -1, which no test here saves.
    static int CoinsIn(const std::filesystem::path& path) {
        return Storage::LoadFile<GameState>(path)->Coins.value_or(-1);
    }
};

// There is no earlier version to keep yet, so asking for a backup must neither fail nor create
// one.
TEST_F(StorageTest, FirstSaveWithBackupWritesOnlyTheMainFile) {
    Storage::Save(Name, StateWithCoins(1), true);
    EXPECT_EQ(CoinsIn(Main()), 1);
    EXPECT_FALSE(std::filesystem::exists(Backup()));
    EXPECT_FALSE(std::filesystem::exists(Temp()));
}

TEST_F(StorageTest, BackupKeepsThePreviousVersion) {
    Storage::Save(Name, StateWithCoins(1), true);
    // The second save moves version 1 into the backup before version 2 becomes the main file. The
    // last argument of Load then picks between them: true reads the backup.
    Storage::Save(Name, StateWithCoins(2), true);
    EXPECT_EQ(CoinsIn(Main()), 2);
    EXPECT_EQ(CoinsIn(Backup()), 1);
    EXPECT_EQ(Storage::Load<GameState>(Name, true)->Coins, 1);
    EXPECT_EQ(Storage::Load<GameState>(Name, false)->Coins, 2);
}

TEST_F(StorageTest, SaveWithoutBackupReplacesMainAndKeepsTheBackup) {
    Storage::Save(Name, StateWithCoins(1), true);
    Storage::Save(Name, StateWithCoins(2), true);
    const auto backupBefore = ReadBytes(Backup());
    // Version 2 is replaced and kept nowhere; the backup still holds version 1. Comparing bytes
    // also shows that it wasn't rewritten with equal content.
    Storage::Save(Name, StateWithCoins(3), false);
    EXPECT_EQ(CoinsIn(Main()), 3);
    EXPECT_EQ(ReadBytes(Backup()), backupBefore);
}

TEST_F(StorageTest, NullDataChangesNothing) {
    Storage::Save(Name, StateWithCoins(1), true);
    const auto before = ReadBytes(Main());
    try {
        // The record type has to be spelled out, because a null pointer gives the template nothing
        // to deduce it from. The refusal must come before a temporary file is made.
        Storage::Save<GameState>(Name, nullptr, true);
        ADD_FAILURE() << "no error";
    } catch (const game::PersistenceError& e) {
        EXPECT_STREQ(e.what(), "Data is null");
    }
    EXPECT_EQ(ReadBytes(Main()), before);
    EXPECT_FALSE(std::filesystem::exists(Temp()));
}

TEST_F(StorageTest, FailingToCreateTheTempFileLeavesEverythingUnchanged) {
    Storage::Save(Name, StateWithCoins(1), true);
    Storage::Save(Name, StateWithCoins(2), true);
    const auto main = ReadBytes(Main());
    const auto backup = ReadBytes(Backup());
    std::filesystem::create_directory(Temp());  // the temp path cannot be opened as a file
    // The new content never reaches the disk here, so the step that turns main into the backup
    // must not have run either. Otherwise the backup would hold version 2 and version 1 would be
    // lost.
    EXPECT_THROW(Storage::Save(Name, StateWithCoins(3), true), game::PersistenceError);
    EXPECT_EQ(ReadBytes(Main()), main);
    EXPECT_EQ(ReadBytes(Backup()), backup);
}

TEST_F(StorageTest, AWriteCutShortLeavesMainAndBackupUnchanged) {
    Storage::Save(Name, StateWithCoins(1), true);
    Storage::Save(Name, StateWithCoins(2), true);
    const auto main = ReadBytes(Main());
    const auto backup = ReadBytes(Backup());
    GameState big = StateWithCoins(3);
    // Each car takes at least 27 characters of XML, so 500 of them make over 13,000 bytes, far
    // beyond the 1000-byte limit set below.
    for (int i = 0; i < 500; ++i) big.Cars.push_back("car-" + std::to_string(i));

    // In a child limited to 1000-byte files, the write fails part-way (EFBIG).
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process. Ignored, it lets the write return an error that
        // Storage can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The child answers through its exit code: 42 for a reported error, 0 for a save that
        // claimed success. It leaves with _exit so that the test runner's own shutdown code
        // doesn't run a second time in the copy.
        try {
            Storage::Save(Name, big, true);
        } catch (const game::PersistenceError&) {
            ::_exit(42);
        }
        ::_exit(0);
    }
    int status = 0;
    // The files may only be examined once the child has ended. The size limit was set in the child
    // alone, so the parent can still read and write freely.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 42) << "the cut-short write was not reported";
    EXPECT_EQ(ReadBytes(Main()), main);
    EXPECT_EQ(ReadBytes(Backup()), backup);
    EXPECT_EQ(std::filesystem::file_size(Temp()), 1000u);  // the partial temp file stays behind
    EXPECT_EQ(CoinsIn(Main()), 2);
}

TEST_F(StorageTest, LoadsNeverReadTheTempFile) {
    // The temporary file holds a complete, loadable record, so only the choice of path can make
    // these loads fail.
    testing_persistence::WriteBytes(Temp(), game::Serializer::Serialize(StateWithCoins(9), true));
    EXPECT_THROW(Storage::Load<GameState>(Name, false), game::FileNotFoundError);
    EXPECT_THROW(Storage::Load<GameState>(Name, true), game::FileNotFoundError);
    Storage::Save(Name, StateWithCoins(1), true);  // a stale temp file is simply replaced
    EXPECT_EQ(CoinsIn(Main()), 1);
}

// Anything already at the temporary path is replaced, never written through.
TEST_F(StorageTest, ALinkAtTheTempPathIsNotFollowed) {
    const auto victim = dir_ / "victim";
    testing_persistence::WriteBytes(victim, {'k', 'e', 'e', 'p'});
    const auto outside = dir_ / "not-yet-there";
    // The two targets catch different mistakes: writing through the first link would overwrite the
    // victim, and writing through the second would create a file that didn't exist.
    for (const auto& target : {victim, outside}) {
        std::filesystem::remove(Temp());
        std::filesystem::create_symlink(target, Temp());
        Storage::Save(Name, StateWithCoins(5), true);
        EXPECT_EQ(ReadBytes(victim), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'})) << target;
        EXPECT_FALSE(std::filesystem::exists(outside)) << target;
        // Moving the link itself into place would leave the main file pointing at the target, even
        // with the right coins in it.
        EXPECT_FALSE(std::filesystem::is_symlink(Main())) << target;
        EXPECT_EQ(CoinsIn(Main()), 5) << target;
    }
}

// A save file that is a link is refused like any other non-regular file, and kept.
TEST_F(StorageTest, LinkedSaveFilesAreRefused) {
    // The target is a valid save, so a refusal can only come from the link and not from the
    // content.
    const auto real = dir_ / "elsewhere.bll";
    WriteState(real, StateWithCoins(8));
    struct Case {
        const char* what;
        std::filesystem::path link;
        std::filesystem::path target;
        bool backup;
    };
    // A dangling link looks absent to a check that follows links. It must still be reported as not
    // a regular file, since something does occupy the path.
    const Case cases[] = {
        {"main to a good save", Main(), real, false},
        {"backup to a good save", Backup(), real, true},
        {"main dangling", Main(), dir_ / "nothing", false},
    };
    for (const auto& c : cases) {
        std::filesystem::create_symlink(c.target, c.link);
        try {
            Storage::Load<GameState>(Name, c.backup);
            ADD_FAILURE() << c.what << ": loaded through the link";
        } catch (const game::FileNotFoundError&) {
            ADD_FAILURE() << c.what << ": reported as missing";
        } catch (const game::PersistenceError& e) {
            EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << c.what << ": " << e.what();
        }
        EXPECT_TRUE(std::filesystem::is_symlink(c.link)) << c.what;
        // Two cases use the main path, and creating a link fails where one already exists, so each
        // round removes its own.
        std::filesystem::remove(c.link);
    }
}

TEST_F(StorageTest, DamagedFilesAreNotFileNotFound) {
    // Three bytes can't be a whole encrypted file. The caller must be able to tell this from a
    // file that isn't there, so the missing-file error is caught first and counts as a failure.
    testing_persistence::WriteBytes(Main(), {1, 2, 3});
    try {
        Storage::Load<GameState>(Name, false);
        ADD_FAILURE() << "no error";
    } catch (const game::FileNotFoundError&) {
        ADD_FAILURE() << "a damaged file is reported as missing";
    } catch (const game::PersistenceError&) {
    }
}

TEST_F(StorageTest, FileNamesCannotLeaveTheDataDirectory) {
    // Only a plain file name is accepted: an empty name, the two dot names and names with a slash
    // are refused for saving and loading alike.
    for (const char* name : {"", ".", "..", "../escape", "a/b"}) {
        EXPECT_THROW(Storage::Save(name, StateWithCoins(1), true), game::PersistenceError) << name;
        EXPECT_THROW(Storage::Load<GameState>(name, false), game::PersistenceError) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / "escape"));
}

TEST_F(StorageTest, CreatesAMissingDataDirectory) {
    // Both folder levels are absent, so the save has to create the whole chain and not just the
    // last one.
    Storage::SetDataPath(dir_ / "deeper" / "still");
    Storage::Save(Name, StateWithCoins(4), true);
    EXPECT_EQ(Storage::Load<GameState>(Name, false)->Coins, 4);
}

// Suites move the data folder between tests in one process: the store must follow.
TEST_F(StorageTest, WithoutItsOwnFolderFollowsTheCurrentDataFolder) {
    // An empty path takes away the store's own folder, so it falls back to the engine's data
    // folder. A path remembered from the first round would send the second save to the wrong
    // place.
    Storage::SetDataPath({});
    for (const char* sub : {"first", "second"}) {
        engine::Paths::SetDataDir(dir_ / sub);
        EXPECT_EQ(Storage::DataPath(), dir_ / sub);
        Storage::Save(Name, StateWithCoins(7), true);
        EXPECT_TRUE(std::filesystem::exists(dir_ / sub / Name)) << sub;
    }
}

}  // namespace
