/*
 * Checks how Storage writes a state and reads it back through three paths: the main file, its
 * backup and a temporary file. The tests save states that differ in their coins, then look at the
 * files directly to see which version each one holds. Others make a save fail at a chosen point
 * and compare the bytes before and after, or put links, FIFOs and directories where a file is
 * expected. The last ones cover file names and the choice of the data folder.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>

#include "PersistenceFixture.h"
#include "game/persistence/PersistenceError.h"
#include "game/persistence/Storage.h"

namespace {

using game::GameState;
using game::Storage;
using testing_persistence::ReadBytes;

class StorageTest : public testing_persistence::PersistenceTest {
protected:
    static constexpr const char* Name = "sysmem64.bll";
    // Loads one file by its path, so a test can look at the main file or the backup without going
    // through the choice made by Load. A state without coins gives -1, which no test here saves.
    static int CoinsIn(const std::filesystem::path& path) {
        return Storage::LoadFile<GameState>(path)->Coins.value_or(-1);
    }
};

// A backup is asked for, but there is no earlier main file to keep, so none may appear. The
// temporary file must be gone after a successful save.
TEST_F(StorageTest, FirstSaveWithBackupWritesOnlyTheMainFile) {
    Storage::Save(Name, StateWithCoins(1), true);
    EXPECT_EQ(CoinsIn(Main()), 1);
    EXPECT_FALSE(std::filesystem::exists(Backup()));
    EXPECT_FALSE(std::filesystem::exists(Temp()));
}

TEST_F(StorageTest, BackupKeepsThePreviousVersion) {
    Storage::Save(Name, StateWithCoins(1), true);
    Storage::Save(Name, StateWithCoins(2), true);
    EXPECT_EQ(CoinsIn(Main()), 2);
    EXPECT_EQ(CoinsIn(Backup()), 1);
    // The second argument selects the file: true reads the backup with 1 coin, false the main file
    // with 2.
    EXPECT_EQ(Storage::Load<GameState>(Name, true)->Coins, 1);
    EXPECT_EQ(Storage::Load<GameState>(Name, false)->Coins, 2);
}

TEST_F(StorageTest, SaveWithoutBackupReplacesMainAndKeepsTheBackup) {
    Storage::Save(Name, StateWithCoins(1), true);
    Storage::Save(Name, StateWithCoins(2), true);
    const auto backupBefore = ReadBytes(Backup());
    // Main goes from 2 to 3 while the backup stays at 1, so version 2 is then kept nowhere.
    Storage::Save(Name, StateWithCoins(3), false);
    EXPECT_EQ(CoinsIn(Main()), 3);
    EXPECT_EQ(ReadBytes(Backup()), backupBefore);
}

TEST_F(StorageTest, NullDataChangesNothing) {
    Storage::Save(Name, StateWithCoins(1), true);
    const auto before = ReadBytes(Main());
    try {
        // The type is spelled out because it cannot be deduced from nullptr.
        Storage::Save<GameState>(Name, nullptr, true);
        ADD_FAILURE() << "no error";
    } catch (const game::PersistenceError& e) {
        EXPECT_STREQ(e.what(), "Data is null");
    }
    EXPECT_EQ(ReadBytes(Main()), before);
    EXPECT_FALSE(std::filesystem::exists(Temp()));
}

// The save has to fail before the backup is replaced. Otherwise version 2 would already have
// pushed version 1 out of it.
TEST_F(StorageTest, FailingToCreateTheTempFileLeavesEverythingUnchanged) {
    Storage::Save(Name, StateWithCoins(1), true);
    Storage::Save(Name, StateWithCoins(2), true);
    const auto main = ReadBytes(Main());
    const auto backup = ReadBytes(Backup());
    std::filesystem::create_directory(Temp());  // the temp path cannot be opened as a file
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
    // The 500 ids make the state too large for the 1000-byte limit set below.
    for (int i = 0; i < 500; ++i) big.Cars.push_back("car-" + std::to_string(i));

    // In a child limited to 1000-byte files, the write fails part-way (EFBIG).
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ kills the process at the limit. Ignored, it lets the write return an
        // error that Save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{1000, 1000};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Exit code 42 means that the failure was reported, 0 that Save claimed success. _exit
        // ends the child at once, without running the fixture's teardown on the directory it
        // shares with the parent.
        try {
            Storage::Save(Name, big, true);
        } catch (const game::PersistenceError&) {
            ::_exit(42);
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 42) << "the cut-short write was not reported";
    EXPECT_EQ(ReadBytes(Main()), main);
    EXPECT_EQ(ReadBytes(Backup()), backup);
    EXPECT_EQ(std::filesystem::file_size(Temp()), 1000u);  // the partial temp file stays behind
    EXPECT_EQ(CoinsIn(Main()), 2);
}

TEST_F(StorageTest, LoadsNeverReadTheTempFile) {
    // A complete, valid state lies at the temporary path, so a load that fails does so because of
    // where the file is, not what is in it.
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
    // Writing through the link would overwrite the first target and create the second, so the loop
    // covers an existing and a missing one.
    for (const auto& target : {victim, outside}) {
        std::filesystem::remove(Temp());
        std::filesystem::create_symlink(target, Temp());
        Storage::Save(Name, StateWithCoins(5), true);
        EXPECT_EQ(ReadBytes(victim), (std::vector<std::uint8_t>{'k', 'e', 'e', 'p'})) << target;
        EXPECT_FALSE(std::filesystem::exists(outside)) << target;
        // Renaming the link itself into place would leave the main file as a link.
        EXPECT_FALSE(std::filesystem::is_symlink(Main())) << target;
        EXPECT_EQ(CoinsIn(Main()), 5) << target;
    }
}

// A save file that is a link, a FIFO or a directory is refused like any other
// non-regular file, without blocking on the FIFO, and kept.
TEST_F(StorageTest, OddSaveFilesAreRefusedWithoutBlocking) {
    const auto real = dir_ / "elsewhere.bll";
    WriteState(real, StateWithCoins(8));
    // Takes a target and returns a function that creates a link to it, so links fit the same
    // `make` field as the FIFO and the directory.
    const auto link = [](const std::filesystem::path& target) {
        return [target](const std::filesystem::path& at) { std::filesystem::create_symlink(target, at); };
    };
    const auto fifo = [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); };
    const auto folder = [](const std::filesystem::path& at) { std::filesystem::create_directory(at); };
    struct Case {
        const char* what;
        std::filesystem::path at;
        std::function<void(const std::filesystem::path&)> make;
        bool backup;
    };
    const Case cases[] = {
        {"main linked to a good save", Main(), link(real), false},
        {"backup linked to a good save", Backup(), link(real), true},
        {"main dangling", Main(), link(dir_ / "nothing"), false},
        {"main a FIFO", Main(), fifo, false},
        {"backup a FIFO", Backup(), fifo, true},
        {"main a directory", Main(), folder, false},
    };
    for (const auto& c : cases) {
        c.make(c.at);
        // A report that the file is missing counts as a failure too, because something is there;
        // the error has to say what is wrong and name the path.
        try {
            Storage::Load<GameState>(Name, c.backup);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const game::FileNotFoundError&) {
            ADD_FAILURE() << c.what << ": reported as missing";
        } catch (const game::PersistenceError& e) {
            EXPECT_NE(std::string(e.what()).find("not a regular file"), std::string::npos) << c.what << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find(c.at.string()), std::string::npos) << c.what << ": " << e.what();
        }
        // symlink_status looks at the link itself. A plain exists() follows it and would call the
        // dangling one absent.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(c.at))) << c.what;
        // Clear the path, since the next case may need the same one.
        std::filesystem::remove(c.at);
    }
}

TEST_F(StorageTest, DamagedFilesAreNotFileNotFound) {
    // Three bytes are no valid save, but the file exists, so the error must differ from the one
    // for a missing file.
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
    // The empty name, the two directory names, a step upwards and a subfolder: both saving and
    // loading must refuse each of them.
    for (const char* name : {"", ".", "..", "../escape", "a/b"}) {
        EXPECT_THROW(Storage::Save(name, StateWithCoins(1), true), game::PersistenceError) << name;
        EXPECT_THROW(Storage::Load<GameState>(name, false), game::PersistenceError) << name;
    }
    // This is where "../escape" would have ended up.
    EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / "escape"));
}

TEST_F(StorageTest, CreatesAMissingDataDirectory) {
    // Two levels are missing, so Save has to create the parent folder as well.
    Storage::SetDataPath(dir_ / "deeper" / "still");
    Storage::Save(Name, StateWithCoins(4), true);
    EXPECT_EQ(Storage::Load<GameState>(Name, false)->Coins, 4);
}

// Suites move the data folder between tests in one process: the store must follow.
TEST_F(StorageTest, WithoutItsOwnFolderFollowsTheCurrentDataFolder) {
    // An empty path means no folder of its own. Storage must then ask for the data folder on each
    // use; remembering "first" would put the second save in the wrong place.
    Storage::SetDataPath({});
    for (const char* sub : {"first", "second"}) {
        engine::Paths::SetDataDir(dir_ / sub);
        EXPECT_EQ(Storage::DataPath(), dir_ / sub);
        Storage::Save(Name, StateWithCoins(7), true);
        EXPECT_TRUE(std::filesystem::exists(dir_ / sub / Name)) << sub;
    }
}

}  // namespace
