// The games service over a real WebDAV server (`rclone serve webdav` on
// 127.0.0.1): sign-in, new and written slots, a lost ETag race, a server that
// goes away, and slots too large to take.
#include <gtest/gtest.h>

#include <fcntl.h>

#include <fstream>

#include "CloudFixture.h"
#include "HookedStore.h"
#include "RcloneWebDav.h"
#include "engine/net/Http.h"
#include "platform/gamesservice/GamesServiceSetup.h"
#include "platform/gamesservice/WebDavSavedGameStore.h"

namespace {

using namespace cloudtest;
using game::Auth;
using game::OperationResult;
using game::Snapshot;
using Code = OperationResult::ResultCode;

// The server serves a folder on the local disk, so tests can put a slot there or read one back
// without going through the store.
class WebDav : public CloudTest {
protected:
    // The skip returns from SetUp, but TearDown still runs, so Stop() is also called on a server
    // that was never started.
    void SetUp() override {
        CloudTest::SetUp();
        if (!RcloneWebDav::Available()) GTEST_SKIP() << "rclone is not installed (apt-get install rclone)";
        // Made before the server starts, so the slot folder is there from its first listing on.
        std::filesystem::create_directories(folder / "cloud");
        ASSERT_TRUE(server.Start(folder)) << "rclone serve webdav did not start";
    }
    // Undoes SetUp in reverse: the installations go while their server still runs, then the
    // server, then what the base class set up.
    void TearDown() override {
        installations.clear();
        server.Stop();
        CloudTest::TearDown();
    }
    // The URL is read from the server at this moment and kept, so a store outlives a restart only
    // if the server comes back at the same URL.
    std::unique_ptr<platform::SavedGameStore> Store(const std::string& password = RcloneWebDav::Password,
                                                    double timeout = 10) {
        return std::make_unique<platform::WebDavSavedGameStore>(server.Url(), RcloneWebDav::User, password, "",
                                                                timeout);
    }
    // Replaces hooks with a new object. Tests call this first and then set beforeCommit under the
    // mutex.
    Installation& Hooked(const std::string& id) {
        hooks = std::make_shared<HookedStore::Hooks>();
        return Install(id, std::make_unique<HookedStore>(Store(), hooks));
    }
    // Reads the file beneath the server, so neither the store nor rclone's cached listing can
    // colour the answer. A missing slot gives empty bytes.
    [[nodiscard]] game::Bytes ServedSlot() const {
        std::ifstream in(folder / "cloud" / SlotName, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    [[nodiscard]] bool LogMentions(const std::string& text) {
        std::lock_guard lock(logMutex);
        for (const auto& line : logLines) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

    RcloneWebDav server;
    std::shared_ptr<HookedStore::Hooks> hooks;
};

TEST_F(WebDav, SignInChecksTheUserAndPasswordAndNeverLogsIt) {
    Installation& right = Install("A", Store());
    EXPECT_EQ(right.SignIn(), Auth::ResultCode::Success);
    // The service has no other source for a player name, so the WebDAV user name serves as one.
    EXPECT_EQ(right.Services->Auth().PlayerName(), RcloneWebDav::User);

    Installation& wrong = Install("B", Store("not-the-password"));
    // A wrong password is an UnexpectedError, while missing credentials further down give
    // NotSignedIn: only the second means that the player has not signed in yet.
    EXPECT_EQ(wrong.SignIn(), Auth::ResultCode::UnexpectedError);
    EXPECT_FALSE(wrong.Services->Auth().SignedIn());
    EXPECT_TRUE(LogMentions("refused the user name or password"));
    EXPECT_TRUE(LogMentions("HTTP 401"));
    EXPECT_FALSE(LogMentions("not-the-password"));
    // The correct password was used by the first installation, so its successful sign-in is
    // checked for leaks too.
    EXPECT_FALSE(LogMentions(RcloneWebDav::Password));

    // No credentials at all: the player has to sign in first.
    Installation& none = Install("C", std::make_unique<platform::WebDavSavedGameStore>(server.Url(), "", "", ""));
    EXPECT_EQ(none.SignIn(), Auth::ResultCode::NotSignedIn);
}

TEST_F(WebDav, NewSlotThenCommitAndReadBackFromAnotherInstallation) {
    Installation& a = Install("A", Store());
    Installation& b = Install("B", Store());
    ASSERT_EQ(a.SignIn(), Auth::ResultCode::Success);
    ASSERT_EQ(b.SignIn(), Auth::ResultCode::Success);

    // Syncing with an empty slot is a success with status New, and it writes nothing: the save
    // after it is what creates the slot.
    const SyncOutcome empty = a.Sync(Snapshot(B("a1"), std::nullopt));
    EXPECT_EQ(empty.Result.Code, Code::Success);
    EXPECT_EQ(empty.Fetched()->Status, Snapshot::DataStatus::New);
    ASSERT_EQ(a.Save(Snapshot(B("a1"), std::nullopt)).Code, Code::Success);
    // Still without a fingerprint, yet no Mismatch, because the slot was last written by A itself.
    ASSERT_EQ(a.Save(Snapshot(B("a2"), std::nullopt)).Code, Code::Success) << "over its own slot";

    // B has neither written the slot nor holds a fingerprint of it, so its b0 counts as unrelated
    // to a2. The cloud version comes along with the Mismatch so that the player can be offered it.
    const SyncOutcome seen = b.Sync(Snapshot(B("b0"), std::nullopt));
    EXPECT_EQ(seen.Result.Code, Code::Mismatch);
    EXPECT_EQ(seen.Fetched()->Data, B("a2"));
    EXPECT_EQ(game::FetchedSnapshot(ServedSlot()).Data, B("a2")) << "the server holds the envelope";
    // Nothing but the slot is left behind on the server.
    std::vector<std::string> names;
    // Walking the real folder also shows dot-files, so a temporary upload that was not moved or
    // deleted would appear here.
    for (const auto& e : std::filesystem::directory_iterator(folder / "cloud")) {
        names.push_back(e.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{SlotName});
}

TEST_F(WebDav, CommitThatLosesTheETagRaceIsRefusedAndTheWinnerStays) {
    Installation& a = Hooked("A");
    Installation& other = Install("A", Store());  // the same player on a second computer
    ASSERT_EQ(a.SignIn(), Auth::ResultCode::Success);
    ASSERT_EQ(other.SignIn(), Auth::ResultCode::Success);
    ASSERT_EQ(a.Save(Snapshot(B("first"), std::nullopt)).Code, Code::Success);
    {
        std::lock_guard lock(hooks->mutex);
        // Fires within a.Save(), between opening the slot and committing. The other installation
        // has an unhooked store, so its save does not set off the hook again.
        hooks->beforeCommit = [&] { EXPECT_EQ(other.Save(Snapshot(B("other"), std::nullopt)).Code, Code::Success); };
    }
    const OperationResult lost = a.Save(Snapshot(B("mine"), std::nullopt));
    EXPECT_EQ(lost.Code, Code::Mismatch) << "a lost race is the player's choice, never a failure";
    // The message proves that the loss was noticed at the commit, not by comparing lineages
    // beforehand.
    EXPECT_NE(lost.Message.find("changed on the cloud server"), std::string::npos) << lost.Message;
    EXPECT_EQ(game::FetchedSnapshot(ServedSlot()).Data, B("other"));

    // A race for a slot that did not exist yet is lost the same way.
    engine::net::HttpRequest remove;
    // The slot is deleted through the server and not on the disk, since rclone may go on using a
    // listing it has already read.
    remove.method = "DELETE";
    remove.url = server.Url() + SlotName;
    remove.userName = RcloneWebDav::User;
    remove.password = RcloneWebDav::Password;
    ASSERT_TRUE(engine::net::Perform(remove).Ok());
    // The hook is still set. This time A opens a slot that does not exist, and the other save
    // creates it before A commits, so the commit has to insist that the slot is still absent.
    const OperationResult lostNew = a.Save(Snapshot(B("mine"), std::nullopt));
    EXPECT_EQ(lostNew.Code, Code::Mismatch) << lostNew.Message;
    EXPECT_EQ(game::FetchedSnapshot(ServedSlot()).Data, B("other"));
}

TEST_F(WebDav, ServerGoneMidOperationIsOfflineWithTheReason) {
    Installation& a = Hooked("A");
    ASSERT_EQ(a.SignIn(), Auth::ResultCode::Success);
    {
        std::lock_guard lock(hooks->mutex);
        // The slot was opened while the server ran, so the failure strikes the commit itself and
        // not the first request of the save.
        hooks->beforeCommit = [&] { server.Stop(); };
    }
    const OperationResult gone = a.Save(Snapshot(B("a1"), std::nullopt));
    EXPECT_EQ(gone.Code, Code::NetworkError);
    EXPECT_EQ(gone.Cause, game::CloudFailure::Unreachable);
    EXPECT_NE(gone.Message.find("did not answer"), std::string::npos) << gone.Message;

    // Same outage seen from the first request on: a sign-in reports it as a network error too, not
    // as a refused login.
    Installation& late = Install("B", Store());
    EXPECT_EQ(late.SignIn(), Auth::ResultCode::NetworkError);
}

TEST_F(WebDav, RefusedAfterSignInIsNotSignedInWithTheServerText) {
    Installation& a = Install("A", Store());
    ASSERT_EQ(a.SignIn(), Auth::ResultCode::Success);
    server.Stop();
    // Same folder, new password. The installation keeps its old URL and password, so the restarted
    // server answers it with 401.
    ASSERT_TRUE(server.Start(folder, "the-password-was-changed"));
    const SyncOutcome refused = a.Sync(Snapshot(B("a1"), std::nullopt));
    EXPECT_EQ(refused.Result.Code, Code::NotSignedIn);
    EXPECT_NE(refused.Result.Message.find("401"), std::string::npos) << refused.Result.Message;
    // A save after the failed sync must be refused as well, rather than relying on the earlier
    // good sign-in.
    EXPECT_EQ(a.Save(Snapshot(B("a1"), std::nullopt)).Code, Code::NotSignedIn);
}

TEST_F(WebDav, SlotsLargerThanSixteenMebibytesAreRefused) {
    {
        // Before the sign-in: rclone keeps the listing it read then for a while.
        std::ofstream out(folder / "cloud" / SlotName, std::ios::binary);
        const std::string block(1024 * 1024, 'x');
        // 17 blocks of 1 MiB, one more than the limit.
        for (int i = 0; i < 17; ++i) out << block;
    }
    Installation& a = Install("A", Store());
    ASSERT_EQ(a.SignIn(), Auth::ResultCode::Success);
    const SyncOutcome big = a.Sync(Snapshot(B("a1"), std::nullopt));
    EXPECT_EQ(big.Result.Code, Code::UnexpectedError);
    // The file is not a valid envelope either, so the message is checked to show that the size was
    // the reason.
    EXPECT_NE(big.Result.Message.find("16 MiB"), std::string::npos) << big.Result.Message;

    // The commit side is tried on a bare store, without the games service in between, to see the
    // status that the store itself returns.
    auto store = Store();
    ASSERT_EQ(store->SignIn(true).Status, platform::SignInStatus::Success);
    // One byte over the limit, the smallest size that has to be refused.
    const platform::Bytes tooLarge(platform::WebDavSavedGameStore::MaxSavedGameBytes + 1, 'y');
    EXPECT_EQ(store->Commit(platform::SavedGame{SlotName, {}, {}}, tooLarge).Status,
              platform::RequestStatus::BadInputError);
}

TEST_F(WebDav, PlainHttpGoesOnlyToThisComputer) {
    platform::GamesServiceSettings settings;
    // The address is from a range reserved for documentation. The URL must be turned down for its
    // plain http, before any password is sent; a NetworkError would mean that it was tried.
    settings.Service = "webdav:http://192.0.2.1/cloud/";
    settings.User = RcloneWebDav::User;
    settings.Password = RcloneWebDav::Password;
    Installation& remote = Install("A", platform::MakeSavedGameStore(settings));
    EXPECT_EQ(remote.SignIn(), Auth::ResultCode::UnexpectedError);
    EXPECT_TRUE(LogMentions("https://"));
}

}  // namespace
