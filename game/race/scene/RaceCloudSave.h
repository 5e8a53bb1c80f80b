#pragma once
// The race end's one door to the cloud save: the save request after a race
// and what a failed save asks of the game-over popup. Tests put a fake
// behind it to deliver results when they choose.
#include <cstdint>
#include <functional>
#include <optional>

#include "game/cloud/CloudSaveManager.h"

namespace game {

class RaceCloudSave {
public:
    using Result = CloudSaveManager::OperationResult;
    enum class Prompt { None, Conflicts, SaveError };

    struct Access {
        std::function<void(CloudSaveManager::Callback)> save;
        std::function<bool()> hasConflicts;
        std::function<std::int32_t()> unexpectedSavingErrors;
    };

    // Asks the cloud save manager (or the test's access) to save; no manager: nothing.
    static void Save(CloudSaveManager::Callback callback);
    // What a finished save shows: only an error matters; waiting conflicts
    // come first, then five or more failures in a row.
    [[nodiscard]] static Prompt PromptFor(Result result);
    [[nodiscard]] static Prompt PromptFor(Result result, bool hasConflicts, std::int32_t unexpectedSavingErrors);

    static void SetForTests(std::optional<Access> access);
};

}  // namespace game
