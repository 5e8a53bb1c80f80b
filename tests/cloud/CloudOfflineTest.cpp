// Playing offline and servers that refuse, through the whole cloud save
// manager, on a folder and on our small WebDAV server: an offline race is no
// failure and no conflict, and what waited is uploaded once the cloud is back.
#include <gtest/gtest.h>

#include <filesystem>

#include "CloudSaveFixture.h"
#include "game/cloud/BootClock.h"
#include "game/cloud/CloudSaveData.h"
#include "platform/gamesservice/GamesServiceSetup.h"
#include "platform/gamesservice/WebDavSavedGameStore.h"
#include "tests/support/LocalWebDavServer.h"

namespace {

using namespace cloudtest;
using game::CloudFailure;
using game::DataManager;
using testsupport::LocalWebDavServer;

enum class Backend { Folder, WebDav };

// Runs each test once per backend. The server pointer is the switch: null means the shared folder,
// and the helpers below hide the difference, so a test only says offline, online or wait.
class CloudOffline : public CloudSaveTest, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override {
        game::BootClock::SetForTests([this] { return now; });
        // The server has to exist before the first Start, because MakeStore picks the backend by
        // looking at it.
        if (GetParam() == Backend::WebDav) server = std::make_unique<LocalWebDavServer>("ann", "pw");
        CloudSaveTest::SetUp();
    }
    void TearDown() override {
        CloudSaveTest::TearDown();
        game::BootClock::SetForTests(nullptr);
    }
    std::unique_ptr<platform::SavedGameStore> MakeStore(const Device& device) override {
        if (!server) return CloudSaveTest::MakeStore(device);
        // The note file lies in the device's own data folder, so two devices on one server do not
        // share it.
        return std::make_unique<platform::WebDavSavedGameStore>(server->BaseUrl() + "/laneloop/", "ann", "pw", "", 5,
                                                                device.DataDir / platform::UploadNoteFile);
    }
    [[nodiscard]] game::Bytes ReadSlotBytes() const override {
        if (!server) return CloudSaveTest::ReadSlotBytes();
        return B(server->File(std::string("/laneloop/") + SlotName).value_or(""));
    }
    void GoOffline() {
        if (server) return server->GoAway();
        // Moved, not deleted: the slot's content waits under root until GoOnline moves it back.
        std::filesystem::rename(folder, root / "away");
    }
    void GoOnline() {
        if (server) return server->ComeBack();
        std::filesystem::rename(root / "away", folder);
    }
    // Time passes with the game running: frames, then whatever they started.
    void Wait(std::int64_t millis) {
        // Nobody really sleeps. The clock jumps first, so the single frame after it finds a retry
        // due, and Settle then sees the started work through.
        now += millis;
        world.Step(1.0f / 60.0f);
        Settle();
    }
    // Gives -1 without a slot, so a missing upload is not mistaken for zero coins. Save data that
    // cannot be read counts as a default CloudSaveData.
    [[nodiscard]] int SlotCoins() const {
        const auto slot = Slot();
        if (!slot) return -1;
        return game::CloudSaveData::FromBytes(slot->GameData).Data.value_or(game::CloudSaveData{}).Coins;
    }
    // Matches part of a line, where Logged wants the whole line.
    [[nodiscard]] bool LoggedPart(const std::string& text) {
        std::lock_guard lock(logMutex);
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    // Offline is neither reported as a crash nor counted towards "keeps failing".
    void ExpectNoFaultReported(game::CloudSaveManager& m) {
        EXPECT_EQ(m.UnexpectedSavingErrors(), 0);
        EXPECT_FALSE(m.IsSaveFailing());
        EXPECT_FALSE(LoggedPart("Unexpected error"));
        EXPECT_EQ(m.LastFailure(), CloudFailure::Unreachable);
    }

    // Milliseconds on the replaced boot clock; it moves only in Wait, so retry times can be
    // compared exactly.
    std::int64_t now = 1'000'000;
    std::unique_ptr<LocalWebDavServer> server;
};

TEST_P(CloudOffline, AnOfflineRaceThenAnOnlineLaunchShowsNoConflictAndUploads) {
    auto& a = Start("A");
    Buy(1000, "pretzel", 10, "mule");
    ASSERT_EQ(Told([&](auto cb) { a.Save(cb); }), Result::Success);
    Start("B");  // a fresh installation adopts A's progress
    ASSERT_EQ(DataManager::Coins(), 1000);

    GoOffline();
    DataManager::SetCoins(1500);  // a race played offline
    EXPECT_EQ(Told([&](auto cb) { manager->Save(cb); }), Result::Error);
    ExpectNoFaultReported(*manager);

    // Stopped while still offline, so the upload can only come from the next launch and not from a
    // retry of this manager.
    Stop();
    GoOnline();
    auto& again = Start("B");
    EXPECT_EQ(again.Status(), Status::Default) << "only this computer moved on: no choice to make";
    EXPECT_EQ(DataManager::Coins(), 1500);
    ASSERT_TRUE(Slot());
    EXPECT_EQ(Slot()->InstallationId, "B") << "the offline progress was uploaded";
    EXPECT_EQ(SlotCoins(), 1500);

    // And A, which never moved on, simply takes it.
    Start("A");
    EXPECT_EQ(manager->Status(), Status::Default);
    EXPECT_EQ(DataManager::Coins(), 1500);
}

TEST_P(CloudOffline, ACloudThatComesBackWhileTheGameRunsGetsThePendingSave) {
    auto& a = Start("A");
    DataManager::SetCoins(200);
    ASSERT_EQ(Told([&](auto cb) { a.Save(cb); }), Result::Success);

    GoOffline();
    DataManager::SetCoins(300);
    EXPECT_EQ(Told([&](auto cb) { a.Save(cb); }), Result::Error);
    ExpectNoFaultReported(a);
    ASSERT_TRUE(a.RetryAtForTests());
    // With D for the first delay: the failed save sets a retry D from now, the one failing then
    // sets the next 2D later, and the save gets through 3D after the first failure.
    EXPECT_EQ(*a.RetryAtForTests(), now + game::CloudSaveManager::RetryFirstDelayMillis);

    Wait(game::CloudSaveManager::RetryFirstDelayMillis);  // still offline: the next try waits twice as long
    ASSERT_TRUE(a.RetryAtForTests());
    EXPECT_EQ(*a.RetryAtForTests(), now + 2 * game::CloudSaveManager::RetryFirstDelayMillis);
    // Only 300 is ruled out, because with the folder moved away there may be no slot to read and
    // the helper gives -1.
    EXPECT_EQ(SlotCoins() == 300, false);

    GoOnline();
    Wait(2 * game::CloudSaveManager::RetryFirstDelayMillis);
    EXPECT_EQ(SlotCoins(), 300);
    EXPECT_FALSE(a.RetryAtForTests());
    EXPECT_EQ(a.LastFailure(), CloudFailure::None);
    EXPECT_EQ(a.Status(), Status::Default);
}

TEST_P(CloudOffline, ACloudDownAtLaunchIsTriedAgainAndGetsThePurchaseMadeMeanwhile) {
    auto& a = Start("A");
    DataManager::SetCoins(200);
    ASSERT_EQ(Told([&](auto cb) { a.Save(cb); }), Result::Success);
    Stop();
    // Drops the service connection with its sign-in. The data folder stays on disk, so the next
    // Start builds a new connection over the same save file.
    devices.erase("A");  // a new process: nobody is signed in yet

    GoOffline();
    auto& later = Start("A");
    EXPECT_FALSE(later.IsPlayerLoggedIn());
    EXPECT_EQ(later.LastFailure(), CloudFailure::Unreachable);
    Buy(700, "pretzel", 0, "mule");
    // Without a sign-in there is nothing to upload to, yet the callback is still called.
    EXPECT_EQ(Told([&](auto cb) { later.Save(cb); }), Result::Nothing);

    GoOnline();
    // The test makes no further save call: this one retry has to sign in and also upload the 700
    // coins.
    Wait(game::CloudSaveManager::RetryFirstDelayMillis);
    EXPECT_TRUE(later.IsPlayerLoggedIn());
    EXPECT_EQ(later.Status(), Status::Default);
    EXPECT_EQ(SlotCoins(), 700);
}

// Ends the reported test names with the backend, so a failure shows which store it happened on.
std::string StoreName(const ::testing::TestParamInfo<Backend>& store) {
    return store.param == Backend::Folder ? "Folder" : "WebDav";
}

INSTANTIATE_TEST_SUITE_P(Stores, CloudOffline, ::testing::Values(Backend::Folder, Backend::WebDav), StoreName);

// Servers that answer, but not as hoped.
class CloudRefusals : public CloudOffline {};

TEST_P(CloudRefusals, AReadOnlyShareStopsSavingWithoutCrashReportsOrAConflictLater) {
    auto& a = Start("A");
    ASSERT_TRUE(a.IsPlayerLoggedIn());
    // Set after the first launch, so the running manager meets the refusal (405, HTTP's Method Not
    // Allowed) only when it saves.
    server->SetHabits({LocalWebDavServer::ETags::Content, true, 405, false});
    DataManager::SetCoins(400);
    EXPECT_EQ(Told([&](auto cb) { a.Save(cb); }), Result::Error);
    EXPECT_EQ(a.LastFailure(), CloudFailure::ReadOnly);
    EXPECT_EQ(a.Status(), Status::FatalError) << "saves stop; syncs go on";
    EXPECT_EQ(a.UnexpectedSavingErrors(), 0);
    EXPECT_FALSE(LoggedPart("Unexpected error"));

    // Start first stops the old manager, which writes the local save. The 400 coins therefore
    // survive the relaunch although their upload was refused.
    auto& next = Start("A");
    EXPECT_NE(next.Status(), Status::Resolution);
    EXPECT_EQ(next.Status(), Status::FatalError) << "known read-only from the sign-in on";
    EXPECT_EQ(next.LastFailure(), CloudFailure::ReadOnly);
    EXPECT_EQ(DataManager::Coins(), 400);
}

TEST_P(CloudRefusals, ARefusedPasswordIsToldAsSuch) {
    // Changed before the first launch, while MakeStore still hands out the old password, so the
    // very first sign-in is turned down.
    server->SetPassword("changed");
    auto& a = Start("A");
    EXPECT_FALSE(a.IsPlayerLoggedIn());
    EXPECT_EQ(a.LastFailure(), CloudFailure::Refused);
    EXPECT_FALSE(a.RetryAtForTests()) << "a refused password is not tried again on its own";
}

// WebDav alone, because these tests use the server directly and it is null for Folder.
INSTANTIATE_TEST_SUITE_P(Stores, CloudRefusals, ::testing::Values(Backend::WebDav), StoreName);

}  // namespace
