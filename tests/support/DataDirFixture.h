/*
 * Points the process-wide paths, save store, preferences and log sink at the running test and sets
 * them back afterwards. Derived tests step the inherited world and read `logLines` or the files in
 * `dataDir`. TearDown has a fixed order: objects go first, then pending saves are awaited, then
 * the shared state is reset, and the folder is deleted last.
 */
#pragma once
// A world with its own empty data directory, fresh game state and in-memory preferences.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Paths.h"
#include "engine/services/MemoryPreferenceStore.h"
#include "game/core/Dev.h"
#include "game/persistence/DataManager.h"
#include "game/persistence/PreferencesManager.h"
#include "game/persistence/Storage.h"
#include "tests/support/Process.h"
#include "tests/support/WorldFixture.h"

namespace testsupport {

class GameTest : public WorldTest {
protected:
    void SetUp() override {
        dataDir = MakeTempDir("laneloop-test");
        engine::Paths::SetDataDir(dataDir);
        game::Storage::SetDataPath(dataDir);  // the store keeps the first folder it saw
        game::DataManager::ResetForTests();
        game::PreferencesManager::SetStore(std::make_unique<engine::MemoryPreferenceStore>());
        game::Dev::SetSinkForTests([this](engine::LogLevel, std::string_view text) { logLines.emplace_back(text); });
    }
    void TearDown() override {
        world.DestroyAll();
        // A save still being written would otherwise race with the reset and the removal of its
        // folder.
        game::DataManager::WaitForSaves();
        game::DataManager::ResetForTests();
        game::PreferencesManager::SetStore(nullptr);
        // The sink captures this fixture, so it must not stay installed after the test.
        game::Dev::SetSinkForTests(nullptr);
        engine::Paths::SetDataDir({});
        game::Storage::SetDataPath({});
        // With an error code a failed removal is ignored instead of throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    [[nodiscard]] bool Logged(const std::string& text) const {
        for (const auto& l : logLines) {
            if (l == text) return true;
        }
        return false;
    }

    std::string dataDir;
    std::vector<std::string> logLines;
};

}  // namespace testsupport
