/*
 * Lets a test play several installations against one shared folder and read each cloud call's
 * answer as a return value. CloudTest::Install builds a service over a store, puts the game's
 * clients on top and keeps the result; the Installation's methods then call a client and block
 * until its callback has answered. Slot reads the stored file directly, past the clients, so a
 * test can compare what they report with what was written. The encryption key and log sink are
 * process-wide, set before each test and cleared after it.
 */
#pragma once
// Installations of the game sharing one cloud folder through the real
// Laneloop Cloud clients, and blocking helpers around their callbacks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "game/cloud/FetchedSnapshot.h"
#include "game/cloud/Fingerprint.h"
#include "game/cloud/GameServices.h"
#include "game/cloud/LaneloopCloudSavedGamesClient.h"
#include "game/cloud/Snapshot.h"
#include "game/core/Dev.h"
#include "game/persistence/Crypto.h"
#include "platform/gamesservice/FolderSavedGameStore.h"
#include "platform/gamesservice/GamesService.h"

namespace cloudtest {

inline constexpr const char* TestKey = "CloudTestKey-016";
// Both the default name given to Install and the file ReadSlotBytes opens. An installation made
// with another name writes where Slot does not look.
inline constexpr const char* SlotName = "savedgame";

inline game::Bytes B(std::string_view text) { return {text.begin(), text.end()}; }
inline std::string H(std::string_view text) { return game::Crypto::HashData(B(text)); }

// Process id and random number keep test programs running side by side out of each other's
// folders. The caller removes the folder.
inline std::filesystem::path MakeTempDir(const std::string& prefix) {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() /
               (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

struct SyncOutcome {
    game::OperationResult Result;
    std::optional<game::SnapshotList> Snapshots;
    // The fetched version (first snapshot), or null.
    [[nodiscard]] std::shared_ptr<const game::FetchedSnapshot> Fetched() const {
        if (!Snapshots || Snapshots->empty()) return nullptr;
        // Also null when the first snapshot is of another type.
        return std::dynamic_pointer_cast<const game::FetchedSnapshot>(Snapshots->front());
    }
};

struct ResolveOutcome {
    game::OperationResult Result;
    game::SnapshotPtr Written;
};

// One installation: its own service connection and clients over a shared store.
struct Installation {
    std::string Id;
    std::shared_ptr<platform::GamesService> Service;
    std::unique_ptr<game::GameServices> Services;

    // Throws std::bad_cast if the services run on another kind of client.
    game::LaneloopCloudSavedGamesClient& Client() {
        return dynamic_cast<game::LaneloopCloudSavedGamesClient&>(Services->SavedGames());
    }

    // The callback fills a promise on this stack and get() waits for it, as in the three methods
    // below. It must therefore run inside the call or on another thread: if it needed this thread,
    // or never came, the test would hang. A second call would throw, as a promise takes one value.
    game::Auth::ResultCode SignIn() {
        std::promise<game::Auth::ResultCode> done;
        Services->Auth().SignIn(true, [&](game::Auth::ResultCode code) { done.set_value(code); });
        return done.get_future().get();
    }
    SyncOutcome Sync(const game::Snapshot& local) {
        std::promise<SyncOutcome> done;
        Services->SavedGames().Sync(local, [&](game::OperationResult r, std::optional<game::SnapshotList> s) {
            done.set_value({std::move(r), std::move(s)});
        });
        return done.get_future().get();
    }
    game::OperationResult Save(const game::Snapshot& local) {
        std::promise<game::OperationResult> done;
        Services->SavedGames().Save(local, [&](game::OperationResult r) { done.set_value(std::move(r)); });
        return done.get_future().get();
    }
    ResolveOutcome ResolveMismatch(const game::Snapshot& selected, const game::Snapshot& rejected) {
        std::promise<ResolveOutcome> done;
        Services->SavedGames().ResolveMismatch(selected, rejected, [&](game::OperationResult r, game::SnapshotPtr s) {
            done.set_value({std::move(r), std::move(s)});
        });
        return done.get_future().get();
    }
};

class CloudTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = MakeTempDir("laneloop-cloud-test");
        game::Crypto::SetAesSecretKey(std::string(TestKey));
        // Lines may arrive from other threads, hence the lock; the text is only a view, so it is
        // copied.
        game::Dev::SetSinkForTests([this](engine::LogLevel, std::string_view text) {
            std::lock_guard lock(logMutex);
            logLines.emplace_back(text);
        });
    }
    void TearDown() override {
        // Installations go first, while the folder, key and log sink they work with are still
        // there. The sink refers to this fixture and must be gone before it.
        installations.clear();
        game::Dev::SetSinkForTests(nullptr);
        game::Crypto::SetAesSecretKey(std::nullopt);
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // A signed-in installation over `store` (default: the shared folder).
    Installation& Install(const std::string& id, std::unique_ptr<platform::SavedGameStore> store = nullptr,
                          const std::string& fileName = SlotName) {
        if (!store) store = std::make_unique<platform::FolderSavedGameStore>(folder, false, "Ann");
        auto inst = std::make_unique<Installation>();
        inst->Id = id;
        inst->Service = std::make_shared<platform::GamesService>(std::move(store));
        inst->Services = std::make_unique<game::GameServices>(inst->Service);
        inst->Services->SavedGames().Init(id, fileName);
        installations.push_back(std::move(inst));
        // The reference stays good when more are installed: the vector moves its pointers, not the
        // installations.
        return *installations.back();
    }

    // The envelope in the slot right now, or null.
    [[nodiscard]] std::optional<game::SavedState> Slot() const {
        game::FetchedSnapshot fetched(ReadSlotBytes());
        return fetched.State;
    }
    // The slot's bytes on the shared store (a test over another store reads its own).
    [[nodiscard]] virtual game::Bytes ReadSlotBytes() const {
        // A missing file gives empty bytes, not an error.
        std::ifstream in(folder / SlotName, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path folder;
    std::vector<std::unique_ptr<Installation>> installations;
    std::mutex logMutex;
    std::vector<std::string> logLines;
};

}  // namespace cloudtest
