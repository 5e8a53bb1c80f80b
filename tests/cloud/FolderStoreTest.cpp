// The folder store: conflict copies from sync tools, damaged slots, and
// commits interrupted by a kill.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "CloudFixture.h"
#include "game/cloud/SavedState.h"
#include "tests/support/SoakRuns.h"

namespace {

using namespace cloudtest;
using game::OperationResult;
using game::SavedState;
using game::Snapshot;
using Code = OperationResult::ResultCode;
namespace fs = std::filesystem;

// Puts files straight into the folder, as a sync tool would, then opens the slot through an
// Installation or the store itself and checks which data won and which files remain. Envelope
// gives each file a chosen writer and time, since the time decides between conflict copies.
class FolderStore : public CloudTest {
protected:
    void Put(const std::string& name, const game::Bytes& bytes) {
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static game::Bytes Envelope(const std::string& writer, const std::string& data, const char* at) {
        // The date is dereferenced unchecked, so it has to be valid XML date text with an offset.
        return SavedState::Serialize(writer, B(data), nullptr, *game::DateTime::FromXml(at));
    }
    [[nodiscard]] std::set<std::string> Names(const fs::path& dir) const {
        std::set<std::string> out;
        std::error_code ec;
        // With the error code passed in, a folder that does not exist gives an empty set instead
        // of an exception.
        for (const auto& e : fs::directory_iterator(dir, ec)) out.insert(e.path().filename().string());
        return out;
    }
};

TEST_F(FolderStore, ConflictCopiesSettleOnTheLatestValidEnvelopeAndNothingIsDeleted) {
    Put(SlotName, Envelope("A", "slot", "2026-01-01T09:00:00+00:00"));
    // Later on the wall clock, earlier as an instant.
    Put("savedgame.sync-conflict-20260101-130000-ABCDEFG", Envelope("B", "east", "2026-01-01T13:00:00+05:00"));
    // As instants, B's copy is from 08:00 UTC (13:00 at +05:00), the slot from 09:00 and this one
    // from 10:00, so C wins. Comparing the written hours would have picked B.
    Put("savedgame (conflicted copy 2026-01-01 100000)", Envelope("C", "latest", "2026-01-01T10:00:00+00:00"));
    Put("savedgame (Ann's conflicted copy 2026-01-02)", B("garbage that is no envelope"));
    // Begins like the slot's name but is no conflict copy, so it must stay where it is.
    Put("savedgame-notes.txt", B("not ours"));

    Installation& a = Install("A");
    ASSERT_EQ(a.SignIn(), game::Auth::ResultCode::Success);
    const SyncOutcome out = a.Sync(Snapshot(B("slot"), std::nullopt));
    ASSERT_TRUE(out.Fetched());
    EXPECT_EQ(out.Fetched()->Data, B("latest"));
    EXPECT_EQ(Slot()->InstallationId, "C");

    EXPECT_EQ(Names(folder), (std::set<std::string>{SlotName, "savedgame-notes.txt", "kept-aside"}));
    const auto aside = Names(folder / "kept-aside");
    EXPECT_EQ(aside.size(), 4u) << "three copies and the replaced slot";
    // A copy that cannot be read never wins, but it is kept like the others.
    EXPECT_TRUE(aside.contains("savedgame (Ann's conflicted copy 2026-01-02)"));
    EXPECT_EQ(std::count_if(aside.begin(), aside.end(),
                            [](const std::string& n) { return n.starts_with("savedgame.replaced-"); }),
              1);

    // Settled: the next open reads the slot as it is.
    const SyncOutcome again = a.Sync(Snapshot(B("slot"), std::nullopt));
    EXPECT_EQ(again.Fetched()->Data, B("latest"));
    // Still four: opening a settled slot moves nothing more aside.
    EXPECT_EQ(Names(folder / "kept-aside").size(), 4u);
}

TEST_F(FolderStore, ConflictCopiesOlderThanTheSlotAreOnlyKeptAside) {
    const game::Bytes slot = Envelope("A", "slot", "2026-01-02T09:00:00+00:00");
    Put(SlotName, slot);
    Put("savedgame.sync-conflict-20260101-000000-XYZ", Envelope("B", "old", "2026-01-01T09:00:00+00:00"));
    Installation& a = Install("A");
    ASSERT_EQ(a.SignIn(), game::Auth::ResultCode::Success);
    EXPECT_EQ(a.Sync(Snapshot(B("slot"), std::nullopt)).Fetched()->Data, B("slot"));
    // The slot is compared byte for byte. It was already the latest, so it is not rewritten, and
    // kept-aside holds the copy but no replaced slot.
    EXPECT_EQ(ReadSlotBytes(), slot);
    EXPECT_EQ(Names(folder / "kept-aside"), (std::set<std::string>{"savedgame.sync-conflict-20260101-000000-XYZ"}));
}

// Dates after 2262 do not fit in nanoseconds; the latest must still win.
TEST_F(FolderStore, ConflictCopiesDatedFarAheadStillSettleOnTheLatest) {
    // A signed 64-bit count of nanoseconds from 1970 ends in the year 2262. Beyond that the value
    // would wrap, and 3000 or 9999 could sort before 2026.
    Put(SlotName, Envelope("A", "slot", "2026-01-02T09:00:00+00:00"));
    Put("savedgame.sync-conflict-30000101-000000-XYZ", Envelope("B", "3000", "3000-01-01T00:00:00+00:00"));
    Put("savedgame.sync-conflict-99991231-000000-XYZ", Envelope("C", "9999", "9999-12-31T00:00:00+00:00"));
    Installation& a = Install("A");
    ASSERT_EQ(a.SignIn(), game::Auth::ResultCode::Success);
    EXPECT_EQ(a.Sync(Snapshot(B("slot"), std::nullopt)).Fetched()->Data, B("9999"));
    // Two copies and the slot they replaced.
    EXPECT_EQ(Names(folder / "kept-aside").size(), 3u);
}

TEST_F(FolderStore, GarbageSlotReadsAsCorruptedAndTheNextSaveOverwritesIt) {
    Put(SlotName, B("\x01\x02 definitely not an envelope"));
    Installation& a = Install("A");
    ASSERT_EQ(a.SignIn(), game::Auth::ResultCode::Success);
    const SyncOutcome out = a.Sync(Snapshot(B("a1"), std::nullopt));
    EXPECT_EQ(out.Result.Code, Code::Success);
    ASSERT_TRUE(out.Fetched());
    // Corruption is reported on the fetched snapshot, while the sync itself counts as a success.
    // The caller can therefore go on and save over the slot.
    EXPECT_EQ(out.Fetched()->Status, Snapshot::DataStatus::Corrupted);
    EXPECT_EQ(a.Save(Snapshot(B("a1"), std::nullopt)).Code, Code::Success);
    ASSERT_TRUE(Slot());
    EXPECT_EQ(Slot()->GameData, B("a1"));
}

TEST_F(FolderStore, NamesThatCouldLeaveTheFolderAreBadInput) {
    platform::FolderSavedGameStore store(folder, false, "Ann");
    ASSERT_EQ(store.SignIn(true).Status, platform::SignInStatus::Success);
    // An empty name, a step to the parent, separators, a leading dot and a space are all refused
    // before the name can become a path.
    for (const char* name : {"", "../savedgame", "a/b", ".hidden", "sl ot", "kept-aside/x"}) {
        EXPECT_EQ(store.Open(name, nullptr).Status, platform::RequestStatus::BadInputError) << name;
    }
    // A proper name opens in the same store, so the failures above come from the names.
    EXPECT_EQ(store.Open(SlotName, nullptr).Status, platform::RequestStatus::Success);
}

// A self-checking envelope: its payload is "<n>:" then n-dependent filler, then ":<n>".
game::Bytes Payload(int n) {
    // The filler runs from 1000 to 50999 characters: n = 1 gives 8919, n = 7 gives 1000 + 55433 %
    // 50000 = 6433. Neighbouring records differ in length, so a mix of two is noticed. The product
    // fits an int up to n = 271181.
    return B(std::to_string(n) + ":" + std::string(1000 + (n * 7919) % 50000, 'x') + ":" + std::to_string(n));
}
game::Bytes Record(int n) { return SavedState::Serialize(std::string("Killed0001"), Payload(n), nullptr); }
// Whether the slot holds a whole envelope with a whole payload, and which.
bool IsWholeRecord(const game::Bytes& bytes, int& n) {
    std::optional<game::Bytes> payload;
    try {
        payload = SavedState::Create(bytes).GameData;
    } catch (const std::exception&) {
        return false;
    }
    // A readable envelope without game data is not a whole record either.
    if (!payload) return false;
    const std::string text(payload->begin(), payload->end());
    const auto colon = text.find(':');
    if (colon == std::string::npos) return false;
    try {
        n = std::stoi(text.substr(0, colon));
    } catch (...) {
        return false;
    }
    // Builds the full payload again from the number that was read and compares all of it, so a cut
    // or mixed payload fails even when its beginning is intact.
    return *payload == Payload(n);
}

// Each round forks a child that commits numbered records as fast as it can, kills it after a
// random delay, then opens the slot in the parent. The child reports each finished commit through
// a pipe, which tells the parent which records the slot may hold.
TEST_F(FolderStore, KillDuringCommitLeavesTheOldOrTheNewSlotNeverATornOne) {
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Up to 4 ms, so a kill can fall before the first commit, in the middle of one or between two.
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    platform::FolderSavedGameStore store(folder, false, "Ann");
    {
        // Record 0 goes in first, so every child finds a whole record to count on from.
        auto opened = store.Open(SlotName, nullptr);
        ASSERT_EQ(store.Commit(*opened.Game, Record(0)).Status, platform::RequestStatus::Success);
    }
    int last = 0;
    int landed = 0;  // kills after which the commit under way had landed
    // 60 here; scripts/soak sets LANELOOP_SOAK_COMMIT_KILLS.
    const int kills = testsupport::SoakCount("LANELOOP_SOAK_COMMIT_KILLS", 60);
    for (int round = 0; round < kills; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            auto opened = store.Open(SlotName, nullptr);
            // The child leaves through _exit, so it never runs the test program's own exit
            // handlers. Codes 3 to 6 tell which step failed.
            if (!opened.Game) ::_exit(3);
            platform::SavedGame game = *opened.Game;
            int n = 0;
            if (!IsWholeRecord(game.Data, n)) ::_exit(4);
            for (;;) {
                ++n;
                auto result = store.Commit(game, Record(n));
                if (result.Status != platform::RequestStatus::Success) ::_exit(5);
                // The next commit starts from the version this one returned, not from the one
                // first opened.
                game = *result.Game;
                // Written only after the commit has finished. A kill between the two leaves the
                // slot one ahead of the last number reported.
                if (::write(fds[1], &n, sizeof n) != sizeof n) ::_exit(6);
            }
        }
        ::close(fds[1]);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child loops until it is killed, so a normal exit means that one of its steps failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped on its own: " << WEXITSTATUS(status);
        int reported = last;
        // Numbers already in the pipe outlive the child. The loop ends because no writer is left:
        // the parent closed its end above, and the child's closed when it died. If no number came,
        // reported stays at the previous round's record. Say last is 12 and 13 and 14 arrive: the
        // slot may then hold 14 or 15.
        for (int n = 0; ::read(fds[0], &n, sizeof n) == sizeof n;) reported = n;
        ::close(fds[0]);

        const auto opened = store.Open(SlotName, nullptr);
        ASSERT_TRUE(opened.Game);
        int found = -1;
        ASSERT_TRUE(IsWholeRecord(opened.Game->Data, found)) << "torn slot after round " << round;
        // The last reported commit, or the one after it that was under way.
        EXPECT_TRUE(found == reported || found == reported + 1) << found << " vs " << reported;
        if (found != reported) ++landed;
        // Taken from the slot, not from the pipe, because the next child counts on from what the
        // slot holds.
        last = found;
        // Looked at after the slot was opened again, by which time a killed commit's temporary
        // file has to be gone.
        for (const auto& e : fs::directory_iterator(folder)) {
            EXPECT_FALSE(e.path().filename().string().starts_with(".savedgame.tmp-")) << "a killed commit's file stayed";
        }
    }
    testsupport::SoakFigures("kill-during-commit", std::to_string(kills) + " kills, " + std::to_string(kills - landed) +
                                                       " held the last finished envelope, " + std::to_string(landed) +
                                                       " the one under way; seed " + std::to_string(seed));
}

}  // namespace
