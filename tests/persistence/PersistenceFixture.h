/*
 * Gives each test built on it a world of its own: SetUp() points the static storage and path
 * settings at a new temporary directory, installs the key and then resets DataManager, and
 * TearDown() undoes this and deletes the directory. The settings are shared by the whole process,
 * so two such tests can't run side by side in one. The helpers read and write raw files, so a test
 * can inspect or plant data without going through DataManager.
 */
#pragma once
// A fresh data directory per test, a fixed key, a reset store and captured
// Dev lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "game/core/Dev.h"
#include "game/persistence/Crypto.h"
#include "game/persistence/DataManager.h"
#include "game/persistence/Storage.h"

namespace testing_persistence {

// Sixteen characters long; the save tool tests pass the same key to a separate process, so both
// sides can read each other's files.
inline constexpr const char* TestKey = "TestKey-16-chars";

inline std::filesystem::path MakeTempDir() {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() /
               ("laneloop-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    return dir;
}

// A file that can't be opened gives an empty vector, the same as an empty file.
inline std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class PersistenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = MakeTempDir();
        game::Storage::SetDataPath(dir_);
        engine::Paths::SetDataDir(dir_);
        game::Crypto::SetAesSecretKey(std::string(TestKey));
        game::DataManager::ResetForTests();
        // Lines may come from a save worker as well as the test thread, so the sink appends under
        // logMutex_. It is installed after the reset, so log_ holds nothing from before.
        game::Dev::SetSinkForTests([this](engine::LogLevel, std::string_view text) {
            std::lock_guard lock(logMutex_);
            log_.emplace_back(text);
        });
    }
    void TearDown() override {
        game::DataManager::ResetForTests();
        // The sink captures this and must not outlive the fixture.
        game::Dev::SetSinkForTests(nullptr);
        game::Crypto::SetAesSecretKey(std::nullopt);
        game::Storage::SetDataPath({});
        engine::Paths::SetDataDir({});
        // The error_code overload keeps a failed cleanup from throwing.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    [[nodiscard]] std::filesystem::path Main() const { return dir_ / game::DataManager::FileName; }
    [[nodiscard]] std::filesystem::path Backup() const { return dir_ / (std::string(game::DataManager::FileName) + ".bkp"); }
    [[nodiscard]] std::filesystem::path Temp() const { return dir_ / (std::string(game::DataManager::FileName) + ".tmp"); }

    std::vector<std::string> Log() {
        // The copy lets callers walk the lines while more are being added.
        std::lock_guard lock(logMutex_);
        return log_;
    }
    bool Logged(const std::string& prefix) {
        for (const auto& line : Log()) {
            if (line.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }

    // A state whose coins tell versions apart.
    static game::GameState StateWithCoins(int coins) {
        game::GameState state;
        state.Coins = coins;
        state.Tracks.push_back({std::string("t1"), coins, 1});
        state.Cars.push_back("car-a");
        return state;
    }
    void WriteState(const std::filesystem::path& path, const game::GameState& state) {
        WriteBytes(path, game::Serializer::Serialize(state, true));
    }

    std::filesystem::path dir_;
    std::mutex logMutex_;
    std::vector<std::string> log_;
};

}  // namespace testing_persistence
