// The games service over WebDAV servers with the habits players meet (our
// small server on 127.0.0.1): ETags that cannot tell versions apart, weak
// ETags while a file is young, a slot folder whose parents are missing,
// read-only shares, a refused password that the server echoes back, a killed
// commit's leftover hidden by a dot-file listing, and a server that vanishes.
#include <gtest/gtest.h>

#include <fstream>

#include "CloudFixture.h"
#include "HookedStore.h"
#include "engine/net/Http.h"
#include "platform/gamesservice/WebDavSavedGameStore.h"
#include "tests/support/LocalWebDavServer.h"

namespace {

using namespace cloudtest;
using game::Auth;
using game::CloudFailure;
using game::OperationResult;
using game::Snapshot;
using testsupport::LocalWebDavServer;
using Code = OperationResult::ResultCode;

// User and Password go both to the server and to the default store, so a plain Store() signs in. A
// refused login is set up by changing one side only.
constexpr const char* User = "ann";
constexpr const char* Password = "s3cret-Pa55word";
// Needs its slash at both ends: it is appended to BaseUrl() for the store, and SlotName is
// appended straight to it when a test looks at the server's files.
constexpr const char* Collection = "/games/laneloop/";

// Tests drive installations through the store, then look at the server's own files, requests and
// clock to see what really happened. Hooked() must come before BeforeCommit(), because hooks is
// null until then.
class WebDavHabits : public CloudTest {
protected:
    // The fifth store argument is the timeout, kept short so that a vanished server fails a test
    // quickly. The note path is empty unless a test cares about leftovers of a killed commit.
    std::unique_ptr<platform::SavedGameStore> Store(const std::string& password = Password,
                                                    std::filesystem::path note = {}) {
        return std::make_unique<platform::WebDavSavedGameStore>(server.BaseUrl() + Collection, User, password, "", 5,
                                                                std::move(note));
    }
    // Each call makes a new Hooks object, so BeforeCommit() reaches the installation hooked last
    // and an earlier one keeps its old hooks.
    Installation& Hooked(const std::string& id, std::filesystem::path note = {}) {
        hooks = std::make_shared<HookedStore::Hooks>();
        return Install(id, std::make_unique<HookedStore>(Store(Password, std::move(note)), hooks));
    }
    // The hook is replaced under the mutex it shares with the store. Passing nullptr leaves an
    // empty function, which means no hook.
    void BeforeCommit(std::function<void()> hook) {
        std::lock_guard lock(hooks->mutex);
        hooks->beforeCommit = std::move(hook);
    }
    // Reads the slot from the server's memory of files rather than through the store under test,
    // so a store that misreports its own write is caught. Gives nullopt when the slot file does
    // not exist.
    [[nodiscard]] std::optional<game::SavedState> Served() const {
        const auto bytes = server.File(std::string(Collection) + SlotName);
        if (!bytes) return std::nullopt;
        return game::FetchedSnapshot(B(*bytes)).State;
    }
    // A plain, case-sensitive substring search, so a negative check must spell the text in the
    // case in which it would be logged.
    [[nodiscard]] bool LogHas(const std::string& text) {
        std::lock_guard lock(logMutex);
        for (const auto& line : logLines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    LocalWebDavServer server{User, Password};
    std::shared_ptr<HookedStore::Hooks> hooks;
};

// The collection lies two folders deep, so creating only the last folder would fail on a server
// that starts without the first.
TEST_F(WebDavHabits, SignInCreatesMissingParentFoldersOneByOne) {
    Installation& a = Install("A", Store());
    ASSERT_EQ(a.SignIn(), Auth::ResultCode::Success);
    ASSERT_EQ(a.Save(Snapshot(B("a1"), std::nullopt)).Code, Code::Success);
    ASSERT_TRUE(Served());
    EXPECT_EQ(Served()->GameData, B("a1"));
    // Signing in again over existing folders (MKCOL would answer 405) is fine too.
    Installation& b = Install("B", Store());
    EXPECT_EQ(b.SignIn(), Auth::ResultCode::Success);
}

// Two computers of one player commit the same-size envelopes within one
// second: the ETag stays the same, the bytes do not.
TEST_F(WebDavHabits, ACommitOverAVersionWrittenMeanwhileIsAMismatchWhateverTheETags) {
    struct Case {
        const char* name;
        LocalWebDavServer::Habits habits;
    };
    // The cases differ in the kind of ETag and in the last flag, which turns locks on. The third
    // value is the status for refused writes, with 0 for none.
    const std::vector<Case> cases = {
        {"coarse ETags", {LocalWebDavServer::ETags::Coarse, true, 0, false}},
        {"coarse ETags, class-2 locks", {LocalWebDavServer::ETags::Coarse, true, 0, true}},
        {"weak ETags while young", {LocalWebDavServer::ETags::WeakWhileYoung, true, 0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the installations of the round before, so that two new ones can join under the new
        // habits.
        installations.clear();
        server.SetHabits(c.habits);
        Installation& here = Hooked("A");
        // Both computers use the installation id "A". A save over a slot that "A" wrote is
        // accepted even without a fingerprint, so the Mismatch below can only come from the commit
        // noticing the changed slot, not from the lineage.
        Installation& there = Install("A", Store());
        ASSERT_EQ(here.SignIn(), Auth::ResultCode::Success);
        ASSERT_EQ(there.SignIn(), Auth::ResultCode::Success);
        ASSERT_EQ(here.Save(Snapshot(B("first"), std::nullopt)).Code, Code::Success);
        // Runs inside here.Save(), after the slot was opened and before the commit. "first",
        // "other" and "mine1" are five bytes each, so the envelopes have one size and a coarse
        // ETag cannot show the change.
        BeforeCommit([&] {
            const std::size_t size = server.File(std::string(Collection) + SlotName)->size();
            EXPECT_EQ(there.Save(Snapshot(B("other"), std::nullopt)).Code, Code::Success);
            EXPECT_EQ(server.File(std::string(Collection) + SlotName)->size(), size) << "same size, same second";
        });
        const OperationResult lost = here.Save(Snapshot(B("mine1"), std::nullopt));
        // The hook refers to locals of this round, so it is taken out before they go.
        BeforeCommit(nullptr);
        EXPECT_EQ(lost.Code, Code::Mismatch) << lost.Message;
        ASSERT_TRUE(Served());
        EXPECT_EQ(Served()->GameData, B("other")) << "the other computer's progress stays";
    }
}

// The opposite danger to the test above: the ETag changes while the bytes do not. Comparing the
// ETag texts alone would report a Mismatch that nobody caused.
TEST_F(WebDavHabits, AnUntouchedSlotIsCommittedWhenItsETagTurnsFromWeakToStrong) {
    server.SetHabits({LocalWebDavServer::ETags::WeakWhileYoung, true, 0, false});
    Installation& a = Hooked("A");
    ASSERT_EQ(a.SignIn(), Auth::ResultCode::Success);
    ASSERT_EQ(a.Save(Snapshot(B("a1"), std::nullopt)).Code, Code::Success);
    // Opened while young (W/"…"), checked when old ("…").
    BeforeCommit([&] { server.Advance(2); });
    const OperationResult saved = a.Save(Snapshot(B("a2"), std::nullopt));
    EXPECT_EQ(saved.Code, Code::Success) << saved.Message;
    EXPECT_EQ(Served()->GameData, B("a2"));
}

TEST_F(WebDavHabits, AKilledCommitsUploadIsRemovedAtTheNextSignInAndNothingElse) {
    // Both the dying installation and its successor get this path, since the note on the local
    // disk is what carries the upload's name across the crash.
    const std::filesystem::path note = folder / "cloud-upload-in-progress";
    Installation& a = Hooked("A", note);
    ASSERT_EQ(a.SignIn(), Auth::ResultCode::Success);
    // A decoy: another dot-file in the same folder. It must survive the cleanup, so removing by a
    // loose name pattern would fail here.
    server.PutFile(std::string(Collection) + ".savedgame.notes", "not ours");
    // The computer dies between the upload and the MOVE: nothing more reaches the server.
    server.OnRequest([&](const LocalWebDavServer::Seen& r) {
        // By the time of the MOVE the upload is already on the server. Going away now also keeps
        // any tidying request of the failed save from arriving.
        if (r.method == "MOVE") server.GoAway();
    });
    EXPECT_NE(a.Save(Snapshot(B("a1"), std::nullopt)).Code, Code::Success);
    // Without this reset the next MOVE would take the server down again.
    server.OnRequest(nullptr);
    server.ComeBack();
    // Two names: the decoy and the abandoned upload. The ordinary listing shows neither, so the
    // cleanup cannot find the upload by listing the folder and depends on the note.
    const auto names = server.AllNames(Collection);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(server.Listing(Collection) == std::vector<std::string>{}) << "the listing hides dot-files";
    ASSERT_TRUE(std::filesystem::exists(note));

    // Stands for the program started again after the crash. Signing in is enough to remove the
    // upload and then the note; no save is needed.
    Installation& later = Install("A", Store(Password, note));
    ASSERT_EQ(later.SignIn(), Auth::ResultCode::Success);
    EXPECT_EQ(server.AllNames(Collection), std::vector<std::string>{".savedgame.notes"});
    EXPECT_FALSE(std::filesystem::exists(note));

    // A note that names anything but an upload of ours is never acted on.
    std::ofstream(note) << "../savedgame\n";
    server.PutFile(std::string(Collection) + SlotName, "kept");
    // Marks where the requests of the next sign-in begin, so the loop below ignores the DELETE
    // that rightly removed the upload earlier.
    const std::size_t before = server.Requests().size();
    Installation& again = Install("A", Store(Password, note));
    ASSERT_EQ(again.SignIn(), Auth::ResultCode::Success);
    EXPECT_EQ(server.File(std::string(Collection) + SlotName), "kept");
    const auto requests = server.Requests();
    for (std::size_t i = before; i < requests.size(); ++i) {
        if (requests[i].method != "DELETE") continue;
        // Sign-in tests writing with a small upload of its own and deletes it again, so a DELETE
        // as such is no error; one for another path is.
        EXPECT_NE(requests[i].path.find("/.laneloop-write-check.upload-"), std::string::npos)
            << requests[i].path << ": only the sign-in's own write check is removed";
    }
}

TEST_F(WebDavHabits, AReadOnlyShareIsNotAvailableForSavingNotARefusedLogin) {
    // Servers refuse writes with different statuses. Both must end as ReadOnly, although 403 could
    // be mistaken for a refused login.
    for (const int refusal : {403, 405}) {
        SCOPED_TRACE(refusal);
        installations.clear();
        server.SetHabits({LocalWebDavServer::ETags::Content, true, refusal, false});
        Installation& a = Install("A", Store());
        ASSERT_EQ(a.SignIn(), Auth::ResultCode::Success) << "reading works";
        // Sign-in succeeds and still records a failure cause, so callers must look at
        // LastSignInFailure() even after Success.
        EXPECT_EQ(a.Services->Auth().LastSignInFailure(), CloudFailure::ReadOnly) << "told at sign-in";
        const OperationResult saved = a.Save(Snapshot(B("a1"), std::nullopt));
        EXPECT_EQ(saved.Code, Code::NotAvailable) << saved.Message;
        EXPECT_EQ(saved.Cause, CloudFailure::ReadOnly);
        EXPECT_NE(saved.Message.find("read-only"), std::string::npos) << saved.Message;
        // Still signed in: a NotSignedIn here would send the player to retype a password that is
        // correct.
        EXPECT_TRUE(a.Services->Auth().SignedIn());
    }
    // A share that takes writes says nothing at sign-in, and the check leaves nothing behind.
    server.SetHabits({});
    Installation& b = Install("B", Store());
    ASSERT_EQ(b.SignIn(), Auth::ResultCode::Success);
    EXPECT_EQ(b.Services->Auth().LastSignInFailure(), CloudFailure::None);
    EXPECT_TRUE(server.AllNames(Collection).empty());
}

TEST_F(WebDavHabits, ARefusedPasswordSaysSoAndTheEchoedRequestReachesNoLog) {
    Installation& wrong = Install("A", Store("not-the-password"));
    EXPECT_EQ(wrong.SignIn(), Auth::ResultCode::UnexpectedError);
    // The result code alone is general; the recorded cause is what tells a refused password from
    // other errors.
    EXPECT_EQ(wrong.Services->Auth().LastSignInFailure(), CloudFailure::Refused);
    EXPECT_TRUE(LogHas("refused the user name or password"));
    // The server echoed every header it got, Authorization included.
    EXPECT_FALSE(LogHas("Basic"));
    EXPECT_FALSE(LogHas("authorization"));
    EXPECT_FALSE(LogHas("YW5dUy4rsR70tTKbqMRvc9nvjdX"));  // "ann:not-the-password"
    // Together the four checks cover the scheme, the header name, the encoded pair and the bare
    // password.
    EXPECT_FALSE(LogHas("not-the-password"));

    // Refused later, after a good sign-in: NotSignedIn, telling why.
    Installation& a = Install("B", Store());
    ASSERT_EQ(a.SignIn(), Auth::ResultCode::Success);
    // Only the server changes; the store goes on sending the old password and is refused in the
    // middle of a session.
    server.SetPassword("changed");
    const OperationResult saved = a.Save(Snapshot(B("b1"), std::nullopt));
    EXPECT_EQ(saved.Code, Code::NotSignedIn);
    EXPECT_EQ(saved.Cause, CloudFailure::Refused);
    EXPECT_EQ(saved.Message.find("Basic"), std::string::npos) << saved.Message;
}

TEST_F(WebDavHabits, AServerThatVanishesIsOfflineAndUsableAgainWhenItComesBack) {
    Installation& a = Install("A", Store());
    ASSERT_EQ(a.SignIn(), Auth::ResultCode::Success);
    server.GoAway();
    const OperationResult offline = a.Save(Snapshot(B("a1"), std::nullopt));
    EXPECT_EQ(offline.Code, Code::NetworkError) << offline.Message;
    EXPECT_EQ(offline.Cause, CloudFailure::Unreachable);
    // Building the store needs no server; only the sign-in fails, and the same object is used
    // again below.
    Installation& b = Install("B", Store());
    EXPECT_EQ(b.SignIn(), Auth::ResultCode::NetworkError);
    EXPECT_EQ(b.Services->Auth().LastSignInFailure(), CloudFailure::Unreachable);

    server.ComeBack();
    // No second sign-in for A: an outage must not end its session, unlike a refusal.
    EXPECT_EQ(a.Save(Snapshot(B("a1"), std::nullopt)).Code, Code::Success);
    EXPECT_EQ(b.SignIn(), Auth::ResultCode::Success);
}

TEST_F(WebDavHabits, RequestsSayWhoIsAsking) {
    Installation& a = Install("A", Store());
    ASSERT_EQ(a.SignIn(), Auth::ResultCode::Success);
    const auto requests = server.Requests();
    ASSERT_FALSE(requests.empty());
    for (const auto& r : requests) {
        // An ASSERT, because at() on the next line throws when the header is missing.
        ASSERT_TRUE(r.headers.count("user-agent")) << r.method;
        // rfind with position 0 looks at the start only, so this is a prefix test that leaves the
        // version after the slash free.
        EXPECT_EQ(r.headers.at("user-agent").rfind("Laneloop/", 0), 0u) << r.headers.at("user-agent");
    }
}

}  // namespace
