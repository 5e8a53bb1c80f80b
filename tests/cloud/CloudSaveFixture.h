#pragma once
// Installations of the whole game on one machine: each its own data folder
// (save file, preferences) and games-service connection, all sharing one
// cloud folder. One runs at a time, as after a restart: Start() switches the
// store to its folder and brings up a fresh cloud save manager on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CloudFixture.h"
#include "HookedStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/services/SqlitePreferenceStore.h"
#include "game/cloud/CloudSaveManager.h"
#include "game/manager/GameManager.h"
#include "game/persistence/DataManager.h"
#include "game/persistence/PreferencesManager.h"
#include "game/persistence/Storage.h"
#include "game/progress/Catalogue.h"
#include "game/progress/Purchases.h"
#include "game/services/MainThread.h"
#include "tests/support/WorldFixture.h"

namespace cloudtest {

using Result = game::CloudSaveManager::OperationResult;
using Status = game::CloudSaveManager::SyncStatus;

// ribbon and pebble are free; the rest cost coins. practice-eight is a practice track.
inline std::shared_ptr<const game::Catalogue> SmallCatalogue() {
    auto c = std::make_shared<game::Catalogue>();
    for (auto [id, price] : std::vector<std::pair<const char*, int>>{{"ribbon", 0}, {"pretzel", 400}, {"fork", 800}}) {
        game::Track t;
        t.id = id;
        t.price = price;
        c->standardTracks.push_back(t);
    }
    game::Track practice;
    practice.id = "practice-eight";
    c->practiceTracks.push_back(practice);
    for (auto [id, price] : std::vector<std::pair<const char*, int>>{{"pebble", 0}, {"mule", 300}, {"comet", 550}}) {
        game::Car car;
        car.id = id;
        car.price = price;
        c->cars.push_back(car);
    }
    return c;
}

struct Device {
    std::string Id;
    std::filesystem::path DataDir;
    std::shared_ptr<HookedStore::Hooks> Hooks = std::make_shared<HookedStore::Hooks>();
    std::shared_ptr<platform::GamesService> Service;
    std::unique_ptr<game::GameServices> Services;
};

class CloudSaveTest : public CloudTest {
protected:
    void SetUp() override {
        CloudTest::SetUp();
        root = MakeTempDir("laneloop-cloudsave-test");
        game::Catalogue::SetCurrent(SmallCatalogue());
        auto& managers = engine::GameObject::Create("Managers");
        gameManager = &managers.AddComponent<game::GameManager>();
        gameManager->SetPaidItemsSource(&game::Purchases::PaidItems);
        world.Step(1.0f / 60.0f);
    }
    void TearDown() override {
        Stop();
        world.DestroyAll();
        game::DataManager::WaitForSaves();
        game::DataManager::ResetForTests();
        game::PreferencesManager::SetStore(nullptr);
        engine::Paths::SetDataDir({});
        game::Storage::SetDataPath({});
        devices.clear();
        game::Catalogue::SetCurrent(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
        CloudTest::TearDown();
    }

    Device& Make(const std::string& id) {
        auto& d = devices[id];
        d.Id = id;
        d.DataDir = root / id;
        std::filesystem::create_directories(d.DataDir);
        d.Service = std::make_shared<platform::GamesService>(std::make_unique<HookedStore>(MakeStore(d), d.Hooks));
        d.Services = std::make_unique<game::GameServices>(d.Service);
        return d;
    }

    // The shared store as one device sees it (default: the cloud folder).
    virtual std::unique_ptr<platform::SavedGameStore> MakeStore(const Device& /*device*/) {
        return std::make_unique<platform::FolderSavedGameStore>(folder, false, "Ann");
    }

    // Stops the running installation (if any) and runs `id` (made on first use) with a fresh manager.
    game::CloudSaveManager& Start(const std::string& id, bool initialize = true) {
        Stop();
        if (!devices.contains(id)) Make(id);
        Device& d = devices[id];
        engine::Paths::SetDataDir(d.DataDir);
        game::Storage::SetDataPath(d.DataDir);
        game::DataManager::ResetForTests();
        game::PreferencesManager::SetStore(engine::SqlitePreferenceStore::Open(d.DataDir / "prefs.db"));
        if (!game::DataManager::InstallationId()) {
            game::DataManager::SetInstallationId(id);
            game::DataManager::SaveData();
        }
        running = &d;
        cloudObject = &engine::GameObject::Create("Cloud");
        manager = &cloudObject->AddComponent<game::CloudSaveManager>();
        manager->SetGameServicesForTests(d.Services.get());
        manager->SetGameManager(gameManager);
        ManagerStarted(*manager);
        world.Step(1.0f / 60.0f);
        if (initialize) {
            manager->Initialize();
            Settle();
        }
        return *manager;
    }

    // A fresh manager runs: what the test built around it is wired to it here.
    virtual void ManagerStarted(game::CloudSaveManager& /*started*/) {}

    void Stop() {
        if (running == nullptr) return;
        Settle();
        game::DataManager::SaveData();
        game::DataManager::WaitForSaves();
        engine::GameObject::Destroy(*cloudObject);
        world.Step(1.0f / 60.0f);
        manager = nullptr;
        cloudObject = nullptr;
        running = nullptr;
    }

    // Until the running installation's service is idle and nothing waits for the main thread.
    void Settle() {
        for (int i = 0; i < 100; ++i) {
            if (running) running->Service->WaitIdle();
            if (game::MainThread::Pending() == 0) return;
            world.Step(1.0f / 60.0f);  // the game manager runs the queue
        }
        FAIL() << "cloud operations did not settle";
    }

    // Calls `op` with a callback, settles, and gives what it was told (nullopt: never called).
    template <typename Op>
    std::optional<Result> Told(Op op) {
        auto told = std::make_shared<std::optional<Result>>();
        op([told](Result r) { *told = r; });
        Settle();
        return *told;
    }

    [[nodiscard]] bool Logged(const std::string& text) {
        std::lock_guard lock(logMutex);
        return std::find(logLines.begin(), logLines.end(), text) != logLines.end();
    }

    // Progress bought on the running installation: coins, a paid track with a score, a paid favourite car.
    static void Buy(int coins, const std::string& track, int score, const std::string& car) {
        game::DataManager::SetCoins(coins);
        game::DataManager::AddTrack(track);
        game::DataManager::SetTrackScore(track, score);
        game::DataManager::SetTrackGames(track, 3);
        game::DataManager::AddCar(car);
        game::PreferencesManager::SetCarFavourite(car, true);
        game::DataManager::SaveDataAsync();
    }

    std::filesystem::path root;
    std::map<std::string, Device> devices;
    Device* running = nullptr;
    engine::GameObject* cloudObject = nullptr;
    game::CloudSaveManager* manager = nullptr;
    game::GameManager* gameManager = nullptr;
    engine::World world;
};

}  // namespace cloudtest
