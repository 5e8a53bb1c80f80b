/*
 * Drives the real coin, message, save and start-up logic frame by frame against a data folder, and
 * checks both what is announced and what reaches the disk. The fixture puts a recorder in place of
 * the message display and the coin listener, so a test acts, lets frames pass with Step, then
 * reads the recorded lists. Background saves must be waited for with WaitForSaves before the store
 * is checked. Work from other threads goes through AddAction and takes effect only when the main
 * thread runs its queue, in a frame or during the quit.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

#include "game/manager/GameManager.h"
#include "game/manager/QuitSave.h"
#include "game/persistence/Storage.h"
#include "game/ui/SaveProblemNotice.h"
#include "tests/support/DataDirFixture.h"

namespace {

using game::DataManager;
using game::GameManager;

// Holds one live GameManager per test. The base SetUp must run first, as the object is created in
// the world it prepares.
class GameManagerTest : public testsupport::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        gm = &engine::GameObject::Create("GameManager").AddComponent<GameManager>();
        // Stands in for the message window: it records the key and keeps the close callback
        // without calling it, so a message counts as open until the test calls closers.back()().
        gm->SetMessageShower([this](const engine::Message& m, GameManager::Action onClose) {
            shown.push_back(m.Key());
            closers.push_back(std::move(onClose));
        });
        coins = GameManager::OnCoinsUpdated().Subscribe([this](std::optional<std::int32_t> c) { changes.push_back(c); });
    }
    void TearDown() override {
        // The coin handler captures this fixture, so it is unsubscribed before the base class
        // tears the rest down.
        coins.Reset();
        GameTest::TearDown();
    }
    GameManager* gm = nullptr;
    std::vector<std::string> shown;
    std::vector<GameManager::Action> closers;
    // An empty entry is a plain refresh; a number is the change in the balance.
    std::vector<std::optional<std::int32_t>> changes;
    engine::Subscription coins;
};

TEST_F(GameManagerTest, CoinChangesAreCorrectedSavedAndAnnounced) {
    // The expected change is the difference really applied, not the amount asked for. A null log
    // means the log is not checked, not that it must be empty.
    struct Case {
        const char* what;
        std::int32_t balance;
        bool add;
        std::int32_t amount;
        std::int32_t expectedBalance;
        std::int32_t expectedChange;
        const char* log;
    };
    // Removing 500 from 120 stops at 0 and announces -120. From -20 the balance rises to 0, so a
    // removal announces +20. From INT32_MIN the true difference is 2147483648, one more than 32
    // bits can hold, so INT32_MAX is announced.
    const std::vector<Case> cases = {
        {"add", 100, true, 35, 135, 35, nullptr},
        {"add zero", 100, true, 0, 100, 0, "Invalid amount of coins"},
        {"add negative", 100, true, -5, 100, 0, "Invalid amount of coins"},
        {"remove", 300, false, 200, 100, -200, nullptr},
        {"remove more than owned", 120, false, 500, 0, -120, "Invalid amount of coins: not enough"},
        {"remove negative", 120, false, -1, 120, 0, "Invalid amount of coins"},
        // Extreme balances a valid save may hold: held at the 32-bit limits, never wrapped.
        {"add at the top", INT32_MAX, true, 5, INT32_MAX, 0, nullptr},
        {"add up to the top", INT32_MAX - 2, true, 5, INT32_MAX, 2, nullptr},
        {"add at the bottom", INT32_MIN, true, 5, INT32_MIN + 5, 5, nullptr},
        {"remove from a negative balance", -20, false, 5, 0, 20, "Invalid amount of coins: not enough"},
        {"remove from the lowest balance", INT32_MIN, false, 5, 0, INT32_MAX, "Invalid amount of coins: not enough"},
    };
    for (const auto& c : cases) {
        DataManager::SetCoins(c.balance);
        DataManager::WaitForSaves();
        // Cleared after the balance is set up, so what is counted below comes from the add or
        // remove call alone.
        changes.clear();
        logLines.clear();
        if (c.add) {
            gm->AddCoins(c.amount);
        } else {
            gm->RemoveCoins(c.amount);
        }
        DataManager::WaitForSaves();
        EXPECT_EQ(DataManager::Coins(), c.expectedBalance) << c.what;
        // Refused amounts announce too, with a change of 0: listeners get exactly one call per
        // request.
        ASSERT_EQ(changes.size(), 1u) << c.what;
        EXPECT_EQ(changes[0], c.expectedChange) << c.what;
        if (c.log != nullptr) {
            EXPECT_TRUE(Logged(c.log)) << c.what;
        }
        EXPECT_FALSE(DataManager::HasUnsavedChanges()) << c.what << ": saved in the background";
    }
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dataDir) / DataManager::FileName));
}

// The handlers subscribe as tracks, cars, coins but are expected as coins, tracks, cars, so the
// order comes from TriggerVisualEvents and not from the subscriptions.
TEST_F(GameManagerTest, TriggerVisualEventsRaisesAPlainRefreshInOrder) {
    std::vector<std::string> order;
    auto t = GameManager::OnTracksUpdated().Subscribe([&] { order.push_back("tracks"); });
    auto c = GameManager::OnCarsUpdated().Subscribe([&] { order.push_back("cars"); });
    auto k = GameManager::OnCoinsUpdated().Subscribe([&](std::optional<std::int32_t> v) {
        order.push_back(v ? "coins+" : "coins");
    });
    gm->TriggerVisualEvents();
    EXPECT_EQ(order, (std::vector<std::string>{"coins", "tracks", "cars"}));
}

// The second argument of AddMessage decides what happens while messages are not allowed: false
// drops the message, true keeps it for later.
TEST_F(GameManagerTest, MessagesShowOneAtATimeAndOnlyWhileAllowed) {
    gm->AddMessage(engine::Message("dropped"), false);
    gm->AddMessage(engine::Message("relevant"), true);
    Step(3);
    EXPECT_TRUE(shown.empty()) << "nothing is shown while messages are not allowed";
    gm->SetDisplayMessages(true);
    gm->AddMessage(engine::Message("second"), false);
    gm->AddMessage(engine::Message("third"), false);
    // Three frames pass with three messages waiting, yet only the first shows, because its close
    // callback has not been called.
    Step(3);
    ASSERT_EQ(shown, (std::vector<std::string>{"relevant"}));
    closers.back()();
    Step();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], "second");
    closers.back()();
    // "third" was added with false but while messages were allowed, so it is already queued:
    // switching display off now delays it and does not drop it.
    gm->SetDisplayMessages(false);
    Step(2);
    EXPECT_EQ(shown.size(), 2u);
    gm->SetDisplayMessages(true);
    Step();
    EXPECT_EQ(shown.back(), "third");
}

TEST_F(GameManagerTest, SecondInstanceInALaterSceneRemovesItself) {
    world.RegisterScene("Next", [] { engine::GameObject::Create("Another").AddComponent<GameManager>(); });
    world.LoadSceneNow("Next");
    Step();
    EXPECT_EQ(GameManager::Instance(), gm);
    EXPECT_EQ(world.Find("Another"), nullptr);
    EXPECT_NE(world.Find("GameManager"), nullptr) << "it survives the scene load";
}

TEST_F(GameManagerTest, PausingSavesOnlyOnceSavingAtExitIsOn) {
    DataManager::SetCoins(150);
    world.SetApplicationPaused(true);
    EXPECT_TRUE(DataManager::HasUnsavedChanges()) << "before the main menu, pausing does not save";
    // Resumes first, so that the next call is again a change from running to paused.
    world.SetApplicationPaused(false);
    gm->SetSaveAtExit(true);
    world.SetApplicationPaused(true);
    EXPECT_FALSE(DataManager::HasUnsavedChanges());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dataDir) / DataManager::FileName));
}

// A race that pays nothing still counts a game: quitting writes it, but only
// once the main menu was reached (as for pausing).
TEST_F(GameManagerTest, QuittingSavesADirtyStateOnceSavingAtExitIsOn) {
    DataManager::SetTrackGames("ribbon", 1);  // no save of its own
    // Called directly while saving at exit is off: nothing is written, and the change stays
    // pending for the real quit below.
    gm->OnApplicationQuit();
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(dataDir) / DataManager::FileName));
    gm->SetSaveAtExit(true);
    world.NotifyApplicationQuit();
    EXPECT_FALSE(DataManager::HasUnsavedChanges());
    const auto read = DataManager::ReadDataFile(false);
    ASSERT_EQ(read.Status, DataManager::DataFileStatus::Valid) << read.Message;
    ASSERT_EQ(read.State->Tracks.size(), 1u);
    EXPECT_EQ(read.State->Tracks[0].Games, 1);
}

// A store read as corrupted is never written over, not even at quit.
TEST_F(GameManagerTest, QuittingNeverWritesOverACorruptedStore) {
    const auto file = std::filesystem::path(dataDir) / DataManager::FileName;
    // Written before the store is first asked about its state, since that is when the file is
    // read.
    std::ofstream(file, std::ios::binary) << "damaged";
    ASSERT_FALSE(DataManager::IsValid());
    // Gives the quit a change it could try to write; without one, an untouched file would prove
    // little.
    DataManager::SetCoins(5);
    gm->SetSaveAtExit(true);
    world.NotifyApplicationQuit();
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "damaged");
}

// The quit waits for a cloud save under way, running the main-thread actions
// its answer comes back through; one that never answers holds it only so long.
TEST_F(GameManagerTest, QuittingWaitsABoundedTimeForACloudSaveUnderWay) {
    std::atomic<bool> underWay{true};
    // The main thread is blocked inside the quit when this action is queued, so the flag can clear
    // only if the quit itself runs the queue while it waits.
    std::thread service([this, &underWay] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        gm->AddAction([&underWay] { underWay = false; });
    });
    struct BusyCloud : game::ICloudSaveRequests {
        explicit BusyCloud(std::atomic<bool>& flag) : busy(flag) {}
        void StartCloudSave() override {}
        void RequestCloudSave() override {}
        void EnableSyncOnResume() override {}
        bool SaveUnderWay() const override { return busy.load(); }
        std::atomic<bool>& busy;
    } cloud(underWay);
    // Kept in a named local so that the token passed with the raw pointer stays alive through the
    // whole quit.
    const auto cloudLife = std::make_shared<const bool>(true);
    gm->SetCloudSave(&cloud, cloudLife);
    gm->SetSaveAtExit(true);
    world.NotifyApplicationQuit();
    // Must be joined before the thread object is destroyed, or the program terminates.
    service.join();
    EXPECT_FALSE(underWay) << "the answer was run before the quit went on";
    // The stub lives on this stack frame while the manager lives until TearDown, so the pointer is
    // taken back here.
    gm->SetCloudSave(nullptr, {});

    // This condition never changes, so only the 50 ms limit can end the wait, and the result is
    // still true.
    EXPECT_TRUE(game::QuitSave::Flush(std::chrono::milliseconds(50), [] { return true; })) << "returns, bounded";
}

// A save that fails (the folder cannot be written: a full disk) stays pending,
// is retried while the game runs, and the player is told until it succeeds.
TEST_F(GameManagerTest, AFailedSaveIsRetriedAndThePlayerToldUntilItSucceeds) {
    ASSERT_TRUE(DataManager::IsValid());  // loaded while the folder was fine
    const auto blocked = std::filesystem::path(dataDir) / "blocked";
    std::ofstream(blocked) << "";  // a file where the folder should be: every write fails
    // Moves the path only after the record is loaded, so the data in memory stays valid and just
    // the writing fails.
    game::Storage::SetDataPath(blocked);
    gm->AddCoins(9500);
    DataManager::WaitForSaves();
    Step(2);
    EXPECT_TRUE(DataManager::SaveFailing());
    EXPECT_TRUE(game::SaveProblemNotice::Shown());
    ASSERT_NE(world.Find(game::SaveProblemNotice::ObjectName), nullptr);

    // Space comes back: a later retry writes the purchase and the notice goes.
    std::filesystem::remove(blocked);
    // The blocking file has to go first, as a file and a folder cannot share one name.
    std::filesystem::create_directory(blocked);
    // Each round plays 6 frames of 0.25 s, or 1.5 s of game time, so the retry has up to 240
    // rounds, 360 s, to come. Waiting for the save in each round lets the loop condition see its
    // outcome.
    for (int i = 0; i < 240 && DataManager::HasUnsavedChanges(); ++i) {
        Step(6, 0.25f);
        DataManager::WaitForSaves();
    }
    Step();
    EXPECT_FALSE(DataManager::HasUnsavedChanges());
    EXPECT_FALSE(game::SaveProblemNotice::Shown());
    const auto read = DataManager::ReadFile(blocked / DataManager::FileName);
    ASSERT_EQ(read.Status, DataManager::DataFileStatus::Valid) << read.Message;
    // The starting balance of 100 plus the 9500 added while writing failed: nothing was lost.
    EXPECT_EQ(read.State->Coins, 9600);
}

TEST_F(GameManagerTest, NewInstallationTest) {
    gm->SetPaidItemsSource([] { return GameManager::PaidItems{{"fork"}, {"comet"}}; });
    EXPECT_TRUE(gm->IsNewInstallation());
    DataManager::AddTrack("ribbon");  // free tracks do not count
    EXPECT_TRUE(gm->IsNewInstallation());
    DataManager::SetCoins(101);
    EXPECT_FALSE(gm->IsNewInstallation()) << "a balance other than 100 is progress";
    // Puts the balance back to 100, so that the paid car alone accounts for the next answer.
    DataManager::SetCoins(100);
    DataManager::AddCar("comet");
    EXPECT_FALSE(gm->IsNewInstallation());
}

TEST_F(GameManagerTest, InitializeRunsTheStepsOnceInOrder) {
    std::vector<std::string> order;
    GameManager::Action hostedDone;
    GameManager::Action configDone;
    GameManager::ServiceSteps steps;
    steps.cloudSave = [&] { order.push_back("cloud"); };
    // Keeps the completion instead of calling it, so the test decides when the step finishes and
    // can see what waits for it.
    steps.hostedServices = [&](GameManager::Action done) { order.push_back("hosted"); hostedDone = std::move(done); };
    steps.remoteConfig = [&](GameManager::Action done) { order.push_back("config"); configDone = std::move(done); };
    steps.ads = [&] { order.push_back("ads"); };
    steps.analytics = [&] { order.push_back("analytics"); };
    steps.crashReports = [&] { order.push_back("crash"); };
    gm->SetServiceSteps(steps);
    gm->Initialize();
    EXPECT_TRUE(gm->Initialized());
    gm->Initialize();
    EXPECT_TRUE(Logged("Already initialized"));
    EXPECT_EQ(order, (std::vector<std::string>{"cloud", "hosted"}));
    // A step's completion comes back through the main-thread queue, from the SDK's own thread.
    std::thread([&] { gm->AddAction(hostedDone); }).join();
    EXPECT_EQ(order.size(), 2u) << "nothing runs before the next frame";
    Step();
    // Analytics and crash reports start in the same frame as the configuration fetch and do not
    // wait for its completion; only ads do.
    EXPECT_EQ(order, (std::vector<std::string>{"cloud", "hosted", "config", "analytics", "crash"}));
    std::thread([&] { gm->AddAction(configDone); }).join();
    Step();
    EXPECT_EQ(order.back(), "ads") << "ads start only after the configuration fetch";
}

TEST_F(GameManagerTest, RunInNextFrameWaitsOneFrame) {
    int ran = 0;
    Step();
    gm->RunInNextFrame([&] { ++ran; });
    EXPECT_EQ(ran, 0);
    Step();
    EXPECT_EQ(ran, 1);
}

// Adds only a suite name of its own, by which a test filter can select the threaded test.
class GameManagerThreads : public GameManagerTest {};

TEST_F(GameManagerThreads, ActionsFromManyThreadsRunInOrderOnTheMainThread) {
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    // One list per thread, sized up front. It needs no lock as long as the actions run on the main
    // thread, which offMain checks.
    std::vector<std::vector<int>> seen(kThreads);
    const auto mainId = std::this_thread::get_id();
    std::atomic<bool> offMain{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // The thread and loop numbers are captured by value, because the action runs after
                // both loops have ended.
                gm->AddAction([&, t, i] {
                    if (std::this_thread::get_id() != mainId) offMain = true;
                    seen[static_cast<std::size_t>(t)].push_back(i);
                });
            }
        });
    }
    for (auto& th : threads) th.join();
    int chained = 0;
    // The outer action calls AddAction while the queue is being run, so running an action must not
    // block adding another.
    gm->AddAction([&] { gm->AddAction([&] { ++chained; }); });
    Step();
    EXPECT_FALSE(offMain);
    EXPECT_EQ(chained, 1) << "an action added by a running action runs in the same frame";
    for (const auto& v : seen) {
        ASSERT_EQ(v.size(), static_cast<std::size_t>(kEach));
        // Order is checked within each thread only; how the four threads interleave is left open.
        // One Step must have run all 2000 actions.
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(v[static_cast<std::size_t>(i)], i);
    }
}

}  // namespace
