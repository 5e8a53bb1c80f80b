// The folder store among files it did not write: a FIFO or a device link as
// the slot or as a conflict copy, a slot too large to take, a link planted at
// a temporary name, and "kept-aside" as a plain file. Nothing blocks, nothing
// is read past the cap, nothing is written outside the folder, nothing is lost.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "CloudFixture.h"
#include "game/cloud/SavedState.h"

namespace {

using namespace cloudtest;
namespace fs = std::filesystem;
using platform::FolderSavedGameStore;
using platform::RequestStatus;

struct HostileCase {
    const char* name;
    std::function<void(const fs::path& folder)> plant;
    RequestStatus open;                 // what opening the slot answers
    const char* keptAside = nullptr;    // a name that must now be inside kept-aside/ (nothing lost)
};

class FolderHostileFiles : public CloudTest, public ::testing::WithParamInterface<HostileCase> {
protected:
    static platform::OpenResult Open(FolderSavedGameStore& store) {
        return store.Open(SlotName, &game::LaneloopCloudSavedGamesClient::EnvelopeDate);
    }
};

void Fifo(const fs::path& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }
void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST_P(FolderHostileFiles, OpeningNeitherBlocksNorLosesAnything) {
    const HostileCase& c = GetParam();
    c.plant(folder);
    FolderSavedGameStore store(folder, false, "Ann");
    const platform::OpenResult opened = Open(store);
    EXPECT_EQ(opened.Status, c.open) << opened.ErrorText;
    if (c.open != RequestStatus::Success) {
        EXPECT_FALSE(opened.ErrorText.empty());
    }
    if (c.keptAside != nullptr) {
        EXPECT_TRUE(fs::exists(fs::symlink_status(folder / "kept-aside" / c.keptAside)));
    }

    // The folder lock was let go: another game opens it at once.
    FolderSavedGameStore other(folder, false, "Ann");
    EXPECT_EQ(Open(other).Status, c.open);
}

const HostileCase Cases[] = {
    {"slot_is_a_fifo", [](const fs::path& f) { Fifo(f / SlotName); }, RequestStatus::InternalError},
    {"slot_links_to_dev_zero", [](const fs::path& f) { fs::create_symlink("/dev/zero", f / SlotName); },
     RequestStatus::InternalError},
    {"slot_larger_than_16_MiB",
     [](const fs::path& f) {
         Write(f / SlotName, "");
         fs::resize_file(f / SlotName, FolderSavedGameStore::MaxSavedGameBytes + 1);
     },
     RequestStatus::InternalError},
    {"conflict_copy_is_a_fifo", [](const fs::path& f) { Fifo(f / "savedgame.sync-conflict-20260101-1"); },
     RequestStatus::Success},
    {"conflict_copy_links_to_dev_zero",
     [](const fs::path& f) { fs::create_symlink("/dev/zero", f / "savedgame (Ann's conflicted copy 2026-01-01)"); },
     RequestStatus::Success},
    {"kept_aside_is_a_plain_file",
     [](const fs::path& f) {
         Write(f / "kept-aside", "someone's notes");
         Write(f / "savedgame.sync-conflict-20260101-2", "not an envelope");
     },
     RequestStatus::Success, "savedgame.sync-conflict-20260101-2"},
};

std::string HostileName(const ::testing::TestParamInfo<HostileCase>& hostile) { return hostile.param.name; }

INSTANTIATE_TEST_SUITE_P(Cases, FolderHostileFiles, ::testing::ValuesIn(Cases), HostileName);

TEST_F(FolderHostileFiles, AKeptAsideFileIsItselfKeptAside) {
    Write(folder / "kept-aside", "someone's notes");
    Write(folder / "savedgame.sync-conflict-20260101-3", "not an envelope");
    FolderSavedGameStore store(folder, false, "Ann");
    ASSERT_EQ(Open(store).Status, RequestStatus::Success);
    ASSERT_TRUE(fs::is_directory(folder / "kept-aside"));
    bool found = false;
    for (const auto& e : fs::directory_iterator(folder / "kept-aside")) {
        std::ifstream in(e.path());
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        found = found || text == "someone's notes";
    }
    EXPECT_TRUE(found) << "the plain file moved into the folder that took its name";
}

TEST_F(FolderHostileFiles, LinksPlantedAtTemporaryNamesAreNeverWrittenThrough) {
    const fs::path outside = MakeTempDir("laneloop-outside");
    FolderSavedGameStore store(folder, false, "Ann");
    const platform::OpenResult opened = Open(store);
    ASSERT_EQ(opened.Status, RequestStatus::Success);
    // Every name a commit of this process could once pick, and a stale-looking one.
    for (const std::string& suffix : {std::to_string(::getpid()), std::string("1")}) {
        std::string name = ".savedgame.tmp-";
        name += suffix;
        fs::create_symlink(outside / ("target" + suffix), folder / name);
    }
    const platform::CommitResult committed = store.Commit(*opened.Game, B("new bytes"));
    ASSERT_EQ(committed.Status, RequestStatus::Success) << committed.ErrorText;
    EXPECT_TRUE(fs::is_empty(outside)) << "nothing was written outside the cloud folder";
    EXPECT_EQ(ReadSlotBytes(), B("new bytes"));
    // The next open clears the planted links away without following them.
    ASSERT_EQ(Open(store).Status, RequestStatus::Success);
    for (const auto& e : fs::directory_iterator(folder)) {
        EXPECT_FALSE(fs::is_symlink(e.symlink_status())) << e.path();
    }
    EXPECT_TRUE(fs::is_empty(outside));
    fs::remove_all(outside);
}

}  // namespace
