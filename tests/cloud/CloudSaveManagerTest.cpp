// The cloud save manager against the folder service with real files: two
// installations (two data folders) share one cloud folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "CloudSaveFixture.h"
#include "game/cloud/BootClock.h"
#include "game/cloud/CloudSaveMerge.h"

namespace {

using namespace cloudtest;
using game::CloudSaveData;
using game::DataManager;
using game::PreferencesManager;

// Uses EXPECT because ASSERT cannot return from a function with a result. A failed decode is
// reported and the test goes on with an empty payload.
CloudSaveData CloudOf(const game::SavedState& state) {
    auto decoded = CloudSaveData::FromBytes(state.GameData);
    EXPECT_TRUE(decoded.Data) << decoded.Error;
    return decoded.Data.value_or(CloudSaveData{});
}

// B has no sync history, so it takes the cloud's progress without a prompt. The second half checks
// the other direction: what belongs to the device must survive that merge.
TEST_F(CloudSaveTest, ANewInstallationAdoptsTheCloudProgressAndKeepsItsOwnThings) {
    auto& a = Start("A");
    Buy(1234, "pretzel", 42, "mule");
    EXPECT_EQ(Told([&](auto cb) { a.Save(cb); }), Result::Success);
    ASSERT_TRUE(Slot());
    EXPECT_EQ(Slot()->InstallationId, "A");

    // B: a fresh installation with its own local-only state.
    Start("B", false);
    // Set before Initialize(), whose start-up sync does the merge. Set afterwards, these values
    // would prove nothing about what the merge leaves alone.
    DataManager::SetRewardedVideosWatchedToday(2);
    DataManager::SetReviewAttempted(true);
    DataManager::AddTrack("practice-eight");
    DataManager::SetTrackScore("practice-eight", 7);
    PreferencesManager::SetMusicEnabled(false);
    DataManager::SaveData();
    manager->Initialize();
    Settle();

    EXPECT_EQ(manager->Status(), Status::Default);
    EXPECT_TRUE(manager->LastDataSync());
    EXPECT_EQ(DataManager::Coins(), 1234);
    EXPECT_TRUE(DataManager::TrackExists("pretzel"));
    EXPECT_EQ(DataManager::GetTrackScore("pretzel"), 42);
    EXPECT_EQ(DataManager::GetTrackGames("pretzel"), 3);
    EXPECT_TRUE(DataManager::CarExists("mule"));
    EXPECT_TRUE(PreferencesManager::IsCarFavourite("mule"));
    EXPECT_TRUE(DataManager::CloudSaveFingerprint());
    // What stays on the device.
    EXPECT_EQ(DataManager::InstallationId(), "B");
    EXPECT_EQ(DataManager::RewardedVideosWatchedToday(), 2);
    EXPECT_TRUE(DataManager::ReviewAttempted());
    EXPECT_EQ(DataManager::GetTrackScore("practice-eight"), 7);
    EXPECT_FALSE(PreferencesManager::MusicEnabled());
    EXPECT_TRUE(PreferencesManager::CloudSaveEnabled());
    // Logged() compares whole lines, so the text here has to match the logged message letter for
    // letter.
    EXPECT_TRUE(Logged("Cloud sync: New installation, overwritting."));

    // The merge reached the file (saved in the background).
    DataManager::WaitForSaves();
    // Read from the file rather than from memory: the coins are A's 1234 while the id is still
    // B's.
    const auto onDisk = DataManager::ReadDataFile(false);
    ASSERT_TRUE(onDisk.State);
    EXPECT_EQ(onDisk.State->Coins, 1234);
    EXPECT_EQ(onDisk.State->InstallationId, "B");
}

// Only one side moved here. A has not changed since its own save, so B's later save makes A
// outdated, not diverged, and A takes it without asking.
TEST_F(CloudSaveTest, AnOutdatedInstallationTakesTheNewerCloudState) {
    auto& a = Start("A");
    Buy(500, "pretzel", 10, "mule");
    ASSERT_EQ(Told([&](auto cb) { a.Save(cb); }), Result::Success);
    auto& b = Start("B");  // adopts A's progress
    // These changes start from the 500 coins and the score of 10 that B has just adopted, so B's
    // save builds on A's version instead of competing with it.
    DataManager::SetCoins(900);
    DataManager::SetTrackScore("pretzel", 55);
    DataManager::AddTrack("fork");
    ASSERT_EQ(Told([&](auto cb) { b.Save(cb); }), Result::Success);

    Start("A");  // its start-up sync finds B's newer state
    EXPECT_TRUE(Logged("Cloud sync: Outdated"));
    EXPECT_EQ(manager->Status(), Status::Default);
    EXPECT_EQ(DataManager::Coins(), 900);
    EXPECT_EQ(DataManager::GetTrackScore("pretzel"), 55);
    EXPECT_TRUE(DataManager::TrackExists("fork"));
}

// One row for each answer the player can give; the last two fields are what both installations
// must hold in the end.
struct DivergenceCase {
    const char* name;
    int choice;  // 0: this device (B), 1: the cloud (A)
    int coinsAfter;
    bool forkAfter;
};

class Divergence : public CloudSaveTest, public ::testing::WithParamInterface<DivergenceCase> {};

// A and B both play after agreeing; B then sees both versions and keeps one;
// A follows without a prompt.
TEST_P(Divergence, KeepingEitherVersionSettlesItAndTheOtherInstallationFollows) {
    const auto& c = GetParam();
    auto& a = Start("A");
    Buy(500, "pretzel", 10, "mule");
    ASSERT_EQ(Told([&](auto cb) { a.Save(cb); }), Result::Success);
    Start("B");
    // SaveData writes only B's own file, so the cloud never hears of the 700 coins. A then saves
    // 600 on top of the common 500, and both sides have moved from the same base.
    DataManager::SetCoins(700);
    DataManager::AddTrack("fork");
    DataManager::SaveData();
    Start("A");
    DataManager::SetCoins(600);
    // Goes through manager because Start("B") destroyed the object that a refers to. Each Start
    // makes a new manager, so older references must not be used after it.
    ASSERT_EQ(Told([&](auto cb) { manager->Save(cb); }), Result::Success);

    auto& b = Start("B");
    EXPECT_EQ(b.Status(), Status::Resolution);
    EXPECT_EQ(b.Operation(), game::CloudSaveManager::ResolutionOperation::Mismatch);
    EXPECT_TRUE(b.HasConflicts());
    // The order is fixed: index 0 is this device and index 1 the cloud, and Resolve takes the same
    // indexes.
    const auto versions = b.GetConflicts();
    ASSERT_TRUE(versions);
    ASSERT_EQ(versions->size(), 2u);
    ASSERT_TRUE((*versions)[0].Data);
    EXPECT_EQ((*versions)[0].Data->Coins, 700);
    EXPECT_EQ((*versions)[0].Data->Tracks->size(), 3u);  // ribbon (free), pretzel, fork
    EXPECT_EQ((*versions)[0].Data->Cars->size(), 2u);    // pebble (free), mule
    // Only the cloud's version carries a local save time; the version of this device has none.
    EXPECT_FALSE((*versions)[0].SavedLocallyAt);
    ASSERT_TRUE((*versions)[1].Data);
    EXPECT_EQ((*versions)[1].Data->Coins, 600);
    EXPECT_EQ((*versions)[1].Data->Tracks->size(), 2u);
    EXPECT_TRUE((*versions)[1].SavedLocallyAt);

    // With choice 0 B keeps its 700 coins and fork; with choice 1 it takes A's 600 and loses fork,
    // which A never had.
    EXPECT_EQ(Told([&](auto cb) { b.Resolve(c.choice, cb); }), Result::Success);
    EXPECT_EQ(b.Status(), Status::Default);
    EXPECT_EQ(DataManager::Coins(), c.coinsAfter);
    EXPECT_EQ(DataManager::TrackExists("fork"), c.forkAfter);
    // Afterwards B syncs and saves without a prompt.
    EXPECT_EQ(Told([&](auto cb) { b.Sync(cb); }), Result::Success);
    EXPECT_EQ(Told([&](auto cb) { b.Save(cb); }), Result::Success);

    // A has not changed since its save of 600, so whichever version B kept reaches it without a
    // second prompt.
    Start("A");
    EXPECT_EQ(manager->Status(), Status::Default);
    EXPECT_EQ(DataManager::Coins(), c.coinsAfter);
    EXPECT_EQ(DataManager::TrackExists("fork"), c.forkAfter);
    EXPECT_EQ(Told([&](auto cb) { manager->Save(cb); }), Result::Success);
}

// The names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Choices, Divergence,
                         ::testing::Values(DivergenceCase{"ThisDevice", 0, 700, true},
                                           DivergenceCase{"Cloud", 1, 600, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// Signing out is remembered in the preferences, so the restart must not sign in by itself. The
// slot stays empty until the player switches the feature on again.
TEST_F(CloudSaveTest, SwitchedOffStaysOffAcrossARestartAndOnAgainSyncs) {
    auto& a = Start("A");
    ASSERT_TRUE(a.IsActive());
    EXPECT_EQ(Told([&](auto cb) { a.SignOut(cb); }), Result::Success);
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(PreferencesManager::CloudSaveEnabled());
    EXPECT_TRUE(PreferencesManager::CloudSaveDiscarded());
    // This change is made while the cloud is off. It survives the restart through the local file
    // and is the value the last save must carry.
    DataManager::SetCoins(300);
    EXPECT_EQ(Told([&](auto cb) { a.Save(cb); }), Result::Nothing);
    EXPECT_FALSE(Slot());

    // Start() settles and saves the old manager's data, then runs Initialize() on a new one. That
    // is where a wrong automatic sign-in would show.
    auto& again = Start("A");
    EXPECT_FALSE(again.IsPlayerLoggedIn());
    EXPECT_FALSE(Slot());

    EXPECT_EQ(Told([&](auto cb) { again.SignIn(false, cb); }), Result::Success);
    EXPECT_TRUE(again.IsActive());
    EXPECT_TRUE(PreferencesManager::CloudSaveEnabled());
    EXPECT_FALSE(PreferencesManager::CloudSaveDiscarded());
    EXPECT_TRUE(again.LastDataSync());  // the sign-in's sync
    EXPECT_EQ(Told([&](auto cb) { again.Save(cb); }), Result::Success);
    ASSERT_TRUE(Slot());
    EXPECT_EQ(CloudOf(*Slot()).Coins, 300);
}

TEST_F(CloudSaveTest, TheFolderGoneIsAnErrorThatChangesNothingAndItsReturnSavesAgain) {
    auto& a = Start("A");
    DataManager::SetCoins(250);
    ASSERT_EQ(Told([&](auto cb) { a.Save(cb); }), Result::Success);
    // Moved aside instead of deleted, so that the slot comes back with its earlier content.
    // TearDown removes root as well, so nothing is left behind if the test stops halfway.
    const auto moved = root / "away";
    std::filesystem::rename(folder, moved);

    DataManager::SetCoins(260);
    // Both operations report the error, yet the status stays Default and the 260 coins stay, so
    // the game can go on without the cloud.
    EXPECT_EQ(Told([&](auto cb) { a.Sync(cb); }), Result::Error);
    EXPECT_EQ(Told([&](auto cb) { a.Save(cb); }), Result::Error);
    EXPECT_EQ(a.Status(), Status::Default);
    EXPECT_EQ(DataManager::Coins(), 260);

    std::filesystem::rename(moved, folder);
    EXPECT_EQ(Told([&](auto cb) { a.Sync(cb); }), Result::Success);
    EXPECT_EQ(Told([&](auto cb) { a.Save(cb); }), Result::Success);
    EXPECT_EQ(a.UnexpectedSavingErrors(), 0);
    EXPECT_EQ(CloudOf(*Slot()).Coins, 260);
}

TEST_F(CloudSaveTest, FiveUnexpectedSaveFailuresRaiseIsSaveFailingUntilASaveSucceeds) {
    auto& a = Start("A");
    Device& d = devices["A"];
    // The hooks are shared with the service's thread, so they are changed under their mutex. An
    // empty status lets the opens through again.
    const auto failOpen = [&](std::optional<platform::RequestStatus> status) {
        std::lock_guard lock(d.Hooks->mutex);
        d.Hooks->failOpen = status;
    };
    // The check comes before the failure, so it sees 0 to 4 counted errors and has to be false
    // each time. After five rounds ten saves have failed, but only the five internal errors count.
    for (int i = 1; i <= 5; ++i) {
        EXPECT_FALSE(a.IsSaveFailing()) << i;
        failOpen(platform::RequestStatus::InternalError);
        EXPECT_EQ(Told([&](auto cb) { a.Save(cb); }), Result::Error);
        // Failures of other kinds in between neither count nor reset.
        failOpen(platform::RequestStatus::AuthenticationError);
        EXPECT_EQ(Told([&](auto cb) { a.Save(cb); }), Result::Error);
    }
    EXPECT_EQ(a.UnexpectedSavingErrors(), 5);
    EXPECT_TRUE(a.IsSaveFailing());
    EXPECT_TRUE(Logged("Cloud save: Unexpected error (UnexpectedError):service says no"));
    failOpen(std::nullopt);
    // One successful save is enough to clear the failing state.
    EXPECT_EQ(Told([&](auto cb) { a.Save(cb); }), Result::Success);
    EXPECT_FALSE(a.IsSaveFailing());
}

// Operations held on the service's thread while the main thread goes on.
class CloudSaveThreads : public CloudSaveTest {};

// Holds the service's next commit until released.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool entered = false, open = false;
    // Runs on the service's thread. It announces its arrival and then sleeps until Open(). Since
    // open is never reset, later calls pass straight through.
    void Hold() {
        std::unique_lock lock(m);
        entered = true;
        // Both sides wait on the same condition variable, each for its own flag, so everyone is
        // woken and checks its own predicate.
        cv.notify_all();
        cv.wait(lock, [&] { return open; });
    }
    // Does not block, for tests that must keep stepping the world before the operation can reach
    // the gate.
    bool Entered() {
        std::lock_guard lock(m);
        return entered;
    }
    // Blocks the calling thread. Use it only where the operation reaches the gate without a
    // further world step, or the main thread waits for itself.
    void WaitEntered() {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return entered; });
    }
    void Open() {
        std::lock_guard lock(m);
        open = true;
        cv.notify_all();
    }
};

TEST_F(CloudSaveThreads, ASaveWhileAnotherRunsIsBusyAndTheNextSaveCarriesTheNewestData) {
    auto& a = Start("A");
    Device& d = devices["A"];
    // The hook copies this pointer, so the gate outlives a thread that is still inside Hold() when
    // the test body ends early.
    auto gate = std::make_shared<Gate>();
    {
        std::lock_guard lock(d.Hooks->mutex);
        d.Hooks->beforeCommit = [gate] { gate->Hold(); };
    }
    DataManager::SetCoins(111);
    std::optional<Result> first, second;
    // Called directly and not through Told(), which would settle and so wait for the very commit
    // the gate is holding.
    a.Save([&](Result r) { first = r; });
    gate->WaitEntered();
    // The first save took its data when it was called, so this change is not in it: the slot shows
    // 111 after the release and 222 only after the third save.
    DataManager::SetCoins(222);
    a.Save([&](Result r) { second = r; });
    // The refusal arrives while the first save still runs.
    for (int i = 0; i < 200 && !second; ++i) world.Step(1.0f / 60.0f), std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The refusal must have come through the world steps alone, with the gate still closed.
    EXPECT_EQ(second, Result::Error);
    EXPECT_TRUE(Logged("Cloud save: Error code Busy"));
    gate->Open();
    Settle();
    // The first save's pending callback was taken over by the second one: it is not called.
    EXPECT_FALSE(first);
    {
        std::lock_guard lock(d.Hooks->mutex);
        d.Hooks->beforeCommit = nullptr;
    }
    EXPECT_EQ(CloudOf(*Slot()).Coins, 111);
    EXPECT_EQ(Told([&](auto cb) { a.Save(cb); }), Result::Success);
    EXPECT_EQ(CloudOf(*Slot()).Coins, 222);
}

// A merge the local data overtook is not a success (reporting Success and
// settling the status would hide that the cloud's version was never taken):
// nothing is overwritten and a fresh sync decides; here the two diverged, so
// the player chooses.
TEST_F(CloudSaveThreads, AMergeCancelledBecauseTheLocalDataMovedIsNoSuccessAndSyncsAgain) {
    auto& a = Start("A");
    Buy(500, "pretzel", 10, "mule");
    ASSERT_EQ(Told([&](auto cb) { a.Save(cb); }), Result::Success);
    auto& b = Start("B");
    DataManager::SetCoins(900);
    ASSERT_EQ(Told([&](auto cb) { b.Save(cb); }), Result::Success);

    // Started without Initialize(), so that the hook is in place before the first sync opens the
    // slot.
    auto& again = Start("A", false);
    Device& d = devices["A"];
    auto gate = std::make_shared<Gate>();
    {
        std::lock_guard lock(d.Hooks->mutex);
        d.Hooks->beforeOpen = [gate] { gate->Hold(); };
    }
    again.SignIn(true, nullptr);
    // The sign-in's sync starts and is held while it opens the slot.
    while (!gate->Entered()) {
        // The sync begins only as the main thread works through its queue, so the loop has to keep
        // stepping; blocking in WaitEntered() here would never end.
        world.Step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::optional<Result> told;
    again.Sync([&](Result r) { told = r; });  // takes over the held sync's callback
    // The held sync compares against the 500 coins of A's last save. With 505 here and 900 from B
    // in the cloud, both sides have moved, so the cancelled merge leads to a choice.
    DataManager::SetCoins(505);               // a race finished meanwhile
    {
        std::lock_guard lock(d.Hooks->mutex);
        d.Hooks->beforeOpen = nullptr;
    }
    gate->Open();
    // Carries the released sync through its cancelled merge and also runs the fresh sync that
    // follows it.
    Settle();
    EXPECT_TRUE(Logged("Cloud update data aborted: local data changed since last sync"));
    EXPECT_NE(told, Result::Success);
    EXPECT_EQ(told, Result::Warning);
    EXPECT_EQ(DataManager::Coins(), 505);
    EXPECT_EQ(again.Status(), Status::Resolution);
}

// Not Success either: nothing was taken, so no last-sync time and no fingerprint.
TEST_F(CloudSaveTest, APayloadThatCannotBeDecodedIsAnErrorAndKeepsEverything) {
    // Another installation wrote an envelope whose payload is no payload.
    auto& other = Install("X");
    // Uses the bare clients without a save manager, because a manager would only write a payload
    // that decodes. The envelope itself is in order; just its content is not.
    ASSERT_EQ(other.SignIn(), game::Auth::ResultCode::Success);
    ASSERT_EQ(other.Save(game::Snapshot(B("not a payload"), std::nullopt)).Code, game::OperationResult::ResultCode::Success);

    Start("B");
    // The decision to overwrite is taken and logged before the payload is decoded, so this line
    // appears although nothing is taken over.
    EXPECT_TRUE(Logged("Cloud sync: New installation, overwritting."));
    {
        std::lock_guard lock(logMutex);
        // Searched by prefix, since the rest of the line is the decoder's own message. The lock is
        // taken by hand because Logged() only finds whole lines.
        EXPECT_TRUE(std::any_of(logLines.begin(), logLines.end(),
                                [](const std::string& l) { return l.starts_with("Cloud update data error: "); }));
    }
    EXPECT_EQ(manager->Status(), Status::Default);
    EXPECT_FALSE(manager->LastDataSync());
    // The coins of a fresh installation; the test sets none itself.
    EXPECT_EQ(DataManager::Coins(), 100);
    EXPECT_FALSE(DataManager::CloudSaveFingerprint());
    // The failure is not remembered as a finished sync: the next attempt reads the same payload
    // and fails again.
    EXPECT_EQ(Told([&](auto cb) { manager->Sync(cb); }), Result::Error);
}

TEST_F(CloudSaveThreads, ChoosingWhileAChoiceIsBeingWrittenIsRefused) {
    auto& a = Start("A");
    Buy(500, "pretzel", 10, "mule");
    ASSERT_EQ(Told([&](auto cb) { a.Save(cb); }), Result::Success);
    Start("B");
    DataManager::SetCoins(700);
    DataManager::SaveData();
    Start("A");
    DataManager::SetCoins(600);
    ASSERT_EQ(Told([&](auto cb) { manager->Save(cb); }), Result::Success);
    auto& b = Start("B");
    ASSERT_EQ(b.Status(), Status::Resolution);

    Device& d = devices["B"];
    auto gate = std::make_shared<Gate>();
    {
        std::lock_guard lock(d.Hooks->mutex);
        d.Hooks->beforeCommit = [gate] { gate->Hold(); };
    }
    std::optional<Result> keepLocal, keepCloud;
    b.Resolve(0, [&](Result r) { keepLocal = r; });
    // From here the first choice is being written and cannot finish, so the second one is sure to
    // meet it halfway.
    gate->WaitEntered();
    EXPECT_TRUE(b.Resolving());
    b.Resolve(1, [&](Result r) { keepCloud = r; });
    // Checked without a world step in between, so the refusal has to be given inside Resolve()
    // itself.
    EXPECT_EQ(keepCloud, Result::Nothing);
    EXPECT_EQ(DataManager::Coins(), 700);  // the cloud version was not taken
    gate->Open();
    Settle();
    EXPECT_EQ(keepLocal, Result::Success);
    EXPECT_EQ(b.Status(), Status::Default);
    // Twice: nothing is pending any more.
    EXPECT_EQ(Told([&](auto cb) { b.Resolve(1, cb); }), Result::Nothing);
    EXPECT_EQ(DataManager::Coins(), 700);
}

// Covers both refusals: no choice is waiting at all, and a choice is waiting but the index names
// neither version.
TEST_F(CloudSaveTest, ResolveOutsideARangeOrWithoutAChoiceWaitingIsNothing) {
    auto& a = Start("A");
    EXPECT_EQ(Told([&](auto cb) { a.Resolve(0, cb); }), Result::Nothing);
    EXPECT_TRUE(Logged("Nothing to resolve"));
    Buy(500, "pretzel", 10, "mule");
    ASSERT_EQ(Told([&](auto cb) { a.Save(cb); }), Result::Success);
    Start("B");
    DataManager::SetCoins(700);
    DataManager::SaveData();
    Start("A");
    DataManager::SetCoins(600);
    ASSERT_EQ(Told([&](auto cb) { manager->Save(cb); }), Result::Success);
    auto& b = Start("B");
    ASSERT_EQ(b.Status(), Status::Resolution);
    // Two versions are waiting, so 0 and 1 are the only valid indexes. -1 and 2 lie just outside,
    // and none of the three may use up the pending choice.
    for (int index : {-1, 2, 99}) {
        EXPECT_EQ(Told([&](auto cb) { b.Resolve(index, cb); }), Result::Nothing) << index;
    }
    EXPECT_TRUE(Logged("Invalid version selected"));
    EXPECT_EQ(b.Status(), Status::Resolution);
}

TEST_F(CloudSaveTest, ASyncWhileOneRunsTakesOverItsCallbackAndACallbackMayStartTheNext) {
    auto& a = Start("A");
    int firstCalls = 0, secondCalls = 0, chainedCalls = 0;
    // Neither call settles, so the second one finds the first still running and replaces its
    // callback.
    a.Sync([&](Result) { ++firstCalls; });
    a.Sync([&](Result r) {
        ++secondCalls;
        EXPECT_EQ(r, Result::Success);
        // Cleared before it was called: the new sync keeps this one.
        a.Sync([&](Result) { ++chainedCalls; });
    });
    // Needs more than one round: the chained sync only starts while the queue runs, and Settle()
    // waits for the service again afterwards.
    Settle();
    EXPECT_TRUE(Logged("Cloud sync: already syncing"));
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
    EXPECT_EQ(chainedCalls, 1);
}

TEST_F(CloudSaveTest, SavingWhileSignedOutOrInFatalErrorIsNothing) {
    Start("A", false);  // never signed in
    // Signed out, a save has nothing to do and says so, while a sync that was asked for reports an
    // error.
    EXPECT_EQ(Told([&](auto cb) { manager->Save(cb); }), Result::Nothing);
    EXPECT_EQ(Told([&](auto cb) { manager->Sync(cb); }), Result::Error);
    EXPECT_FALSE(Slot());
}

// ---- the automatic sync on resume, on a clock of our own ----

struct ResumeCase {
    const char* name;
    bool syncOnResume;
    std::int64_t away;        // ms in the background
    bool pausedAgain;         // paused again before the sync was due
    bool expectSync;
};

class AutoSync : public CloudSaveTest, public ::testing::WithParamInterface<ResumeCase> {
protected:
    void TearDown() override {
        // The clock reads a local variable of the test body, which is gone by now. The base
        // TearDown still steps the world with the manager alive, so the clock has to be removed
        // first.
        game::BootClock::SetForTests(nullptr);
        CloudSaveTest::TearDown();
    }
};

TEST_P(AutoSync, ReturningFromTheBackgroundSchedulesOneSync) {
    const auto& c = GetParam();
    std::int64_t now = 1'000'000;
    game::BootClock::SetForTests([&] { return now; });
    auto& a = Start("A");
    a.SetSyncOnResume(c.syncOnResume);
    {
        std::lock_guard lock(logMutex);
        // Drops the lines of the start-up, so that only a sync caused by the resume can be found
        // below.
        logLines.clear();
    }
    a.OnApplicationPause(true);
    now += c.away;
    a.OnApplicationPause(false);
    // Stops one millisecond short of the delay. The later step of 1 lands exactly on it, which
    // must be enough for the sync to run.
    now += game::CloudSaveManager::AutoSyncDelayMillis - 1;
    world.Step(1.0f / 60.0f);
    Settle();
    EXPECT_FALSE(Logged("Cloud Syncing...")) << "not before the delay";
    // Falls between the scheduling and the due time, so the pending sync has to be dropped, not
    // just delayed.
    if (c.pausedAgain) a.OnApplicationPause(true);
    now += 1;
    world.Step(1.0f / 60.0f);
    Settle();
    EXPECT_EQ(Logged("Cloud Syncing..."), c.expectSync);
    // Holds for every row: whether the sync ran, was dropped or was never scheduled, no due time
    // may be left over.
    EXPECT_FALSE(a.AutoSyncAtForTests());
}

// The limit is exclusive: 5000 ms away schedules nothing and 5001 ms does. The last row is away
// for a full minute and still stays quiet, because syncing on resume is switched off.
INSTANTIATE_TEST_SUITE_P(Cases, AutoSync,
                         ::testing::Values(ResumeCase{"Over5s", true, 5001, false, true},
                                           ResumeCase{"Exactly5s", true, 5000, false, false},
                                           ResumeCase{"Short", true, 200, false, false},
                                           ResumeCase{"PausedAgain", true, 60'000, true, false},
                                           ResumeCase{"MenuNotReached", false, 60'000, false, false}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
