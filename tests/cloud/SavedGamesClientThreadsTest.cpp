// The saved-games and auth clients' contracts: guards in order, one operation
// at a time, the pinned mismatch, and callbacks on the service's thread.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "CloudFixture.h"
#include "HookedStore.h"
#include "game/cloud/DummyAuthClient.h"
#include "game/cloud/DummySavedGamesClient.h"
#include "game/cloud/SavedState.h"

namespace {

using namespace cloudtest;
using game::Auth;
using game::OperationResult;
using game::Snapshot;
using Code = OperationResult::ResultCode;

// The hooks are shared with code that runs on the service's thread, so tests set or clear them
// under hooks->mutex. Tests hold a store call at a known point with promises and then look at what
// the client answers meanwhile.
class SavedGamesClientThreads : public CloudTest {
protected:
    // Each call makes a new set of hooks, so `hooks` belongs to the installation made last and is
    // null until the first call. A test that hooked two installations would have to keep the first
    // pointer itself.
    Installation& HookedInstall(const std::string& id) {
        hooks = std::make_shared<HookedStore::Hooks>();
        return Install(id, std::make_unique<HookedStore>(
                               std::make_unique<platform::FolderSavedGameStore>(folder, false, "Ann"), hooks));
    }
    // Sets up a slot written by A, and B holding a mismatch against it.
    void Diverge(Installation& a, Installation& b) {
        // Both installations must be signed in before this. Neither passes a fingerprint: the slot
        // holds "a1" from A, B brings "b1" and has never agreed with the slot, so the sync must
        // ask. A failing ASSERT leaves only this helper, not the calling test, and `offered` then
        // stays null.
        ASSERT_EQ(a.Save(Snapshot(B("a1"), std::nullopt)).Code, Code::Success);
        const SyncOutcome out = b.Sync(Snapshot(B("b1"), std::nullopt));
        ASSERT_EQ(out.Result.Code, Code::Mismatch);
        offered = out.Fetched();
    }

    std::shared_ptr<HookedStore::Hooks> hooks;
    // The cloud version B was shown, to be handed back to ResolveMismatch. It is not refreshed
    // when the slot changes later, and the tests use that to offer a stale version.
    game::SnapshotPtr offered;
};

// Each operation, run through the generic interface, reduced to its result code.
using Operation = std::function<Code(Installation&)>;
// The order matters: SecondOperationIsBusyAndTheFirstStillCompletes takes entry 1 as Save. Where
// the tests loop over the table they expect a guard's answer, so the empty snapshot given to
// ResolveMismatch is enough.
const std::vector<std::pair<const char*, Operation>> Operations = {
    {"Sync", [](Installation& i) { return i.Sync(Snapshot(B("x"), std::nullopt)).Result.Code; }},
    {"Save", [](Installation& i) { return i.Save(Snapshot(B("x"), std::nullopt)).Code; }},
    {"ResolveMismatch",
     [](Installation& i) { return i.ResolveMismatch(Snapshot(B("x"), std::nullopt), Snapshot()).Result.Code; }},
};

TEST_F(SavedGamesClientThreads, GuardsAnswerNotInitializedBeforeNotSignedIn) {
    Installation& blank = Install("");                   // no installation id
    Installation& fresh = Install("D", nullptr, "");     // no file name
    Installation& unnamed = Install("C");                // initialised, not signed in
    // Signing this one in leaves the empty file name as the only reason for its refusal.
    ASSERT_EQ(fresh.SignIn(), Auth::ResultCode::Success);
    for (const auto& [name, op] : Operations) {
        SCOPED_TRACE(name);
        EXPECT_EQ(op(blank), Code::NotInitialized);    // not signed in either: NotInitialized first
        EXPECT_EQ(op(fresh), Code::NotInitialized);
        EXPECT_EQ(op(unnamed), Code::NotSignedIn);
    }
    // A refused operation must not even create the slot file.
    EXPECT_FALSE(std::filesystem::exists(folder / SlotName));
}

TEST_F(SavedGamesClientThreads, SecondOperationIsBusyAndTheFirstStillCompletes) {
    Installation& a = HookedInstall("A");
    ASSERT_EQ(a.SignIn(), Auth::ResultCode::Success);
    // `opened` tells the test that the service's thread has reached the open, and `release` lets
    // that thread go on. The future is shared because the hook captures it by copy, which a plain
    // std::future does not allow.
    std::promise<void> opened, release;
    auto releaseFuture = release.get_future().share();
    {
        std::lock_guard lock(hooks->mutex);
        hooks->beforeOpen = [&, releaseFuture] {
            opened.set_value();
            releaseFuture.wait();
        };
    }
    std::promise<std::pair<Code, std::thread::id>> first;
    // This goes straight to the client because the fixture's Save returns the result and so would
    // keep the test thread waiting for an open that only this thread can release.
    a.Services->SavedGames().Save(Snapshot(B("a1"), std::nullopt), [&](OperationResult r) {
        first.set_value({r.Code, std::this_thread::get_id()});
    });
    // Without this wait the hook could be cleared before the first save reached it, and nothing
    // would then be in flight.
    opened.get_future().wait();
    {
        std::lock_guard lock(hooks->mutex);
        // The first open is still blocked inside the old hook here, so the store must not hold the
        // mutex while it runs a hook, or this lock would never be granted. Clearing is needed for
        // the last save of the test: a second opened.set_value() would throw.
        hooks->beforeOpen = nullptr;
    }
    for (const auto& [name, op] : Operations) {
        SCOPED_TRACE(name);
        EXPECT_EQ(op(a), Code::Busy);
    }
    release.set_value();
    const auto [code, thread] = first.get_future().get();
    EXPECT_EQ(code, Code::Success);
    EXPECT_NE(thread, std::this_thread::get_id()) << "callbacks come on the service's thread";
    ASSERT_TRUE(Slot());
    EXPECT_EQ(Slot()->GameData, B("a1"));
    EXPECT_EQ(Operations[1].second(a), Code::Success) << "free again after completion";
}

TEST_F(SavedGamesClientThreads, ResolveMismatchNeedsAMismatchingSync) {
    Installation& a = Install("A");
    Installation& b = Install("B");
    ASSERT_EQ(a.SignIn(), Auth::ResultCode::Success);
    ASSERT_EQ(b.SignIn(), Auth::ResultCode::Success);
    // No sync has run yet, so there is no pinned mismatch to resolve.
    EXPECT_EQ(b.ResolveMismatch(Snapshot(B("b1"), std::nullopt), Snapshot()).Result.Code, Code::InvalidTransaction);
    Diverge(a, b);
    // A later sync that finds no mismatch clears the pin.
    ASSERT_EQ(b.Sync(Snapshot(B("a1"), offered->Fingerprint)).Result.Code, Code::Success);
    EXPECT_FALSE(b.Client().MismatchingFingerprint());
    // The caller still holds the version it was offered, but that is not enough: the client goes
    // by its own pin, which the successful sync removed.
    EXPECT_EQ(b.ResolveMismatch(Snapshot(B("b1"), std::nullopt), *offered).Result.Code, Code::InvalidTransaction);
    EXPECT_EQ(Slot()->InstallationId, "A");
}

TEST_F(SavedGamesClientThreads, ResolveMismatchAfterTheSlotChangedWritesNothing) {
    Installation& a = Install("A");
    Installation& b = Install("B");
    ASSERT_EQ(a.SignIn(), Auth::ResultCode::Success);
    ASSERT_EQ(b.SignIn(), Auth::ResultCode::Success);
    Diverge(a, b);
    const auto pinned = b.Client().MismatchingFingerprint();
    ASSERT_TRUE(pinned);
    // The slot moves from "a1" to "a2" after B was shown "a1", so the resolution below would
    // replace a version B never saw.
    ASSERT_EQ(a.Save(Snapshot(B("a2"), std::nullopt)).Code, Code::Success);  // A's own slot: allowed
    const game::Bytes before = ReadSlotBytes();

    const ResolveOutcome out = b.ResolveMismatch(Snapshot(B("b1"), std::nullopt), *offered);
    EXPECT_EQ(out.Result.Code, Code::Mismatch);
    // A refusal still delivers a snapshot, so a non-null Written is no sign that anything was
    // written; the result code decides.
    ASSERT_TRUE(out.Written);
    EXPECT_EQ(out.Written->Status, Snapshot::DataStatus::New);
    EXPECT_EQ(ReadSlotBytes(), before);
    // The refusal leaves the pin on the version B was shown and does not move it to "a2".
    EXPECT_EQ(b.Client().MismatchingFingerprint(), pinned);
}

TEST_F(SavedGamesClientThreads, FailedOpenKeepsThePinAndCarriesTheServiceText) {
    Installation& a = Install("A");
    Installation& b = HookedInstall("B");
    ASSERT_EQ(a.SignIn(), Auth::ResultCode::Success);
    ASSERT_EQ(b.SignIn(), Auth::ResultCode::Success);
    // The divergence has to be set up before failOpen is set, because it needs a working open on
    // B.
    Diverge(a, b);
    const auto pinned = b.Client().MismatchingFingerprint();
    struct Case {
        platform::RequestStatus status;
        Code code;
    };
    // Out of reach is offline play, not a fault; a read-only share takes no saves.
    for (const Case c : {Case{platform::RequestStatus::TimeoutError, Code::NetworkError},
                         Case{platform::RequestStatus::InternalError, Code::UnexpectedError},
                         Case{platform::RequestStatus::AuthenticationError, Code::NotSignedIn},
                         Case{platform::RequestStatus::ReadOnlyError, Code::NotAvailable}}) {
        SCOPED_TRACE(platform::ToString(c.status));
        {
            std::lock_guard lock(hooks->mutex);
            // The failure stays set until the next case overwrites it, so it meets both the sync
            // and the save of this round.
            hooks->failOpen = c.status;
        }
        const SyncOutcome out = b.Sync(Snapshot(B("b1"), std::nullopt));
        EXPECT_EQ(out.Result.Code, c.code);
        EXPECT_EQ(out.Result.Message, "service says no");
        // A failed sync still delivers a list, with one null entry. Callers have to test the entry
        // as well as the list before reading a snapshot.
        ASSERT_TRUE(out.Snapshots);
        ASSERT_EQ(out.Snapshots->size(), 1u);
        EXPECT_FALSE(out.Snapshots->front());
        // A failed open says nothing new about the slot, so the mismatch found earlier stays
        // pinned through all four cases.
        EXPECT_EQ(b.Client().MismatchingFingerprint(), pinned);
        EXPECT_EQ(b.Save(Snapshot(B("b1"), std::nullopt)).Code, c.code);
    }
}

TEST_F(SavedGamesClientThreads, CommitThatLosesTheRaceIsRefusedWithTheServiceText) {
    Installation& a = HookedInstall("A");
    Installation& other = Install("A");  // the same player on a second computer
    ASSERT_EQ(a.SignIn(), Auth::ResultCode::Success);
    ASSERT_EQ(other.SignIn(), Auth::ResultCode::Success);
    {
        std::lock_guard lock(hooks->mutex);
        // The hook runs after A has opened the slot and before it commits, so "other" lands in
        // between and A's commit meets a changed slot. The second installation has a store without
        // these hooks, so its own commit does not run this one again. Both share the id "A", which
        // means the refusal cannot come from a foreign installation id.
        hooks->beforeCommit = [&] { EXPECT_EQ(other.Save(Snapshot(B("other"), std::nullopt)).Code, Code::Success); };
    }
    const OperationResult lost = a.Save(Snapshot(B("mine"), std::nullopt));
    EXPECT_EQ(lost.Code, Code::Mismatch) << "a lost race is the player's choice, never a failure";
    EXPECT_NE(lost.Message, "Mismatch") << "the service's words say what happened";
    EXPECT_EQ(Slot()->GameData, B("other"));
}

TEST_F(SavedGamesClientThreads, ResolveConflictIsNotAvailableOnEitherClient) {
    Installation& a = Install("A");
    game::GameServices dummies{game::GameServices::DummyClients{}};
    // Nobody has signed in, yet the answer is NotAvailable and not NotSignedIn. `code` is read
    // straight after the call, so the callback has to run before ResolveConflict returns.
    for (game::ISavedGamesClient* client : {&a.Services->SavedGames(), &dummies.SavedGames()}) {
        std::optional<Code> code;
        client->ResolveConflict(Snapshot(), {}, [&](OperationResult r, game::SnapshotPtr s) {
            code = r.Code;
            EXPECT_FALSE(s);
        });
        EXPECT_EQ(code, Code::NotAvailable);
    }
}

TEST_F(SavedGamesClientThreads, SignInAndSignOutOfTheFolderService) {
    Installation& a = HookedInstall("A");
    auto& auth = a.Services->Auth();
    std::optional<Auth::ResultCode> signOut;
    auth.SignOut([&](Auth::ResultCode c) { signOut = c; });
    EXPECT_EQ(signOut, Auth::ResultCode::NotSignedIn);

    // While a sign-in is in flight: a second sign-in and a sign-out are Busy.
    std::promise<void> release;
    auto releaseFuture = release.get_future().share();
    std::promise<void> entered;
    std::promise<Auth::ResultCode> first;
    {
        std::lock_guard lock(hooks->mutex);
        // This hook is never cleared, which works because only one sign-in reaches the store.
        // Another one would set `entered` twice and throw.
        hooks->beforeSignIn = [&, releaseFuture] {
            entered.set_value();
            releaseFuture.wait();
        };
    }
    auth.SignIn(true, [&](Auth::ResultCode c) { first.set_value(c); });
    entered.get_future().wait();
    std::optional<Auth::ResultCode> second, out;
    auth.SignIn(false, [&](Auth::ResultCode c) { second = c; });
    auth.SignOut([&](Auth::ResultCode c) { out = c; });
    // Both refusals are read without waiting, so they must be given on the calling thread while
    // the first sign-in is still blocked.
    EXPECT_EQ(second, Auth::ResultCode::Busy);
    EXPECT_EQ(out, Auth::ResultCode::Busy);
    release.set_value();
    EXPECT_EQ(first.get_future().get(), Auth::ResultCode::Success);
    // The state is read as soon as the callback has delivered its code, so the client has to
    // record the sign-in before it calls back.
    EXPECT_TRUE(auth.SignedIn());
    EXPECT_EQ(auth.PlayerName(), "Ann");

    auth.SignOut([&](Auth::ResultCode c) { out = c; });
    EXPECT_EQ(out, Auth::ResultCode::Success);
    EXPECT_FALSE(auth.SignedIn());
    EXPECT_FALSE(auth.PlayerName());
    // The saved-games client follows the auth client's state: signing out there is enough to
    // refuse a save here.
    EXPECT_EQ(a.Save(Snapshot(B("x"), std::nullopt)).Code, Code::NotSignedIn);
}

TEST_F(SavedGamesClientThreads, MissingConfiguredFolderIsANetworkErrorAndTheDefaultOneIsCreated) {
    const auto missing = folder / "not-mounted";
    Installation& configured =
        Install("A", std::make_unique<platform::FolderSavedGameStore>(missing, false, "Ann"));
    EXPECT_EQ(configured.SignIn(), Auth::ResultCode::NetworkError);
    EXPECT_FALSE(configured.Services->Auth().SignedIn());
    // The failed sign-in must leave the folder absent. Otherwise the second half, where the flag
    // is true and the store creates the folder, would prove nothing.
    EXPECT_FALSE(std::filesystem::exists(missing));

    Installation& byDefault = Install("B", std::make_unique<platform::FolderSavedGameStore>(missing, true, "Ann"));
    EXPECT_EQ(byDefault.SignIn(), Auth::ResultCode::Success);
    EXPECT_TRUE(std::filesystem::is_directory(missing));
}

TEST_F(SavedGamesClientThreads, DummyClientsKeepTheLastPayloadWithoutChecks) {
    game::GameServices dummies{game::GameServices::DummyClients{}};
    auto& savedGames = dummies.SavedGames();
    std::optional<Code> code;
    savedGames.Save(Snapshot(B("x"), std::nullopt), [&](OperationResult r) { code = r.Code; });
    // The dummies keep the guard order of the real client: NotInitialized until Init, then
    // NotSignedIn.
    EXPECT_EQ(code, Code::NotInitialized);
    savedGames.Init("ignored", "ignored");
    savedGames.Save(Snapshot(B("x"), std::nullopt), [&](OperationResult r) { code = r.Code; });
    EXPECT_EQ(code, Code::NotSignedIn);

    // Sign-in happens on a worker thread after a delay.
    game::DummyAuthClient auth(std::chrono::milliseconds(20));
    std::optional<Auth::ResultCode> early;
    auth.SignIn(true, [&](Auth::ResultCode c) { early = c; });
    EXPECT_EQ(early, Auth::ResultCode::NotInitialized);
    auth.Init();
    std::promise<std::thread::id> done;
    auth.SignIn(true, [&](Auth::ResultCode c) {
        EXPECT_EQ(c, Auth::ResultCode::Success);
        done.set_value(std::this_thread::get_id());
    });
    std::optional<Auth::ResultCode> busy;
    // The 20 ms delay keeps the sign-in in flight while this line runs; with no delay it could
    // finish first and the sign-out would not be Busy.
    auth.SignOut([&](Auth::ResultCode c) { busy = c; });
    EXPECT_EQ(busy, Auth::ResultCode::Busy);
    EXPECT_NE(done.get_future().get(), std::this_thread::get_id());
    EXPECT_TRUE(auth.SignedIn());
    EXPECT_EQ(auth.PlayerName(), "Player One");
}

TEST_F(SavedGamesClientThreads, DummySavedGamesRoundTripWhenSignedIn) {
    game::GameServices dummies{game::GameServices::DummyClients{}};
    dummies.Auth().Init();
    std::promise<void> signedIn;
    auto* auth = dynamic_cast<game::DummyAuthClient*>(&dummies.Auth());
    ASSERT_TRUE(auth);
    auth->SignIn(true, [&](Auth::ResultCode) { signedIn.set_value(); });
    // The sign-in completes on another thread, and the saved-games calls below would answer
    // NotSignedIn before it does.
    signedIn.get_future().wait();
    auto& savedGames = dummies.SavedGames();
    savedGames.Init("A", SlotName);

    std::optional<game::SnapshotList> list;
    savedGames.Sync(Snapshot(), [&](OperationResult r, std::optional<game::SnapshotList> l) {
        EXPECT_EQ(r.Code, Code::Success);
        list = std::move(l);
    });
    // With nothing saved yet the sync still gives one non-null snapshot, marked New. The checks
    // run left to right, so front() is not reached on a missing or empty list.
    ASSERT_TRUE(list && list->size() == 1 && list->front());
    EXPECT_EQ(list->front()->Status, Snapshot::DataStatus::New);

    savedGames.Save(Snapshot(B("p1"), std::nullopt), [](OperationResult r) { EXPECT_EQ(r.Code, Code::Success); });
    game::SnapshotPtr written;
    // No sync has found a mismatch here, and the dummy accepts the resolution all the same, where
    // the real client answers InvalidTransaction. It keeps "p2", which the next sync returns as
    // Saved.
    savedGames.ResolveMismatch(Snapshot(B("p2"), std::nullopt), Snapshot(B("p1"), std::nullopt),
                               [&](OperationResult r, game::SnapshotPtr s) {
                                   EXPECT_EQ(r.Code, Code::Success);
                                   written = std::move(s);
                               });
    ASSERT_TRUE(written);
    EXPECT_EQ(written->Data, B("p2"));
    savedGames.Sync(Snapshot(), [&](OperationResult, std::optional<game::SnapshotList> l) { list = std::move(l); });
    EXPECT_EQ(list->front()->Status, Snapshot::DataStatus::Saved);
    EXPECT_EQ(list->front()->Data, B("p2"));
}

}  // namespace

namespace {

// A store whose open blocks until the test lets it go, as a stalled network folder would.
class StalledStore : public platform::SavedGameStore {
public:
    // The store keeps its own copy of the shared future, so a thread still waiting in Open does
    // not depend on the test's variables.
    explicit StalledStore(std::shared_future<void> release) : release_(std::move(release)) {}
    platform::SignInResult SignIn(bool) override { return {platform::SignInStatus::Success, {}, {"ann", "Ann"}}; }
    platform::OpenResult Open(const std::string&, const platform::VersionDate&) override {
        release_.wait();
        return {platform::RequestStatus::Success, {}, platform::SavedGame{"savedgame", {}, {}}};
    }
    platform::CommitResult Commit(const platform::SavedGame&, const platform::Bytes&) override { return {}; }
    [[nodiscard]] std::string Describe() const override { return "stalled"; }

private:
    std::shared_future<void> release_;
};

TEST(GamesServiceLeave, AStoreCallThatNeverEndsDoesNotHoldUpLeavingAndCallsNothingBack) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The callback holds its own reference to the flag, so even a late call would write to live
    // memory. It is atomic because the service's thread would set it while the test reads it.
    auto called = std::make_shared<std::atomic<bool>>(false);
    {
        platform::GamesService service(std::make_unique<StalledStore>(released), std::chrono::milliseconds(50));
        std::promise<void> signedIn;
        service.Authenticate(true, [&](platform::SignInResult) { signedIn.set_value(); });
        signedIn.get_future().wait();
        service.Open("savedgame", nullptr, [called](platform::OpenResult) { *called = true; });
        // `release` is set only after this block, so a Leave that waited for the store to finish
        // would hang the test here. False reports that a call was still running.
        EXPECT_FALSE(service.Leave()) << "the open was still blocked";
    }  // the service is gone; its thread is still in the store
    // Now the blocked Open returns a successful result to a thread whose service is gone. That
    // result has to be dropped.
    release.set_value();
    // There is no event to wait for when nothing is meant to happen, so the thread gets some time
    // in which a wrong callback would show.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(*called) << "no callback after leaving";
}

}  // namespace
