#pragma once
// Where a games service keeps its saved games (a folder, a WebDAV server).
// Blocking calls, made on the service's own thread.
#include <string>

#include "platform/gamesservice/SavedGameTypes.h"

namespace platform {

class SavedGameStore {
public:
    virtual ~SavedGameStore() = default;

    // Checks that the store is reachable and the player may use it.
    virtual SignInResult SignIn(bool silent) = 0;
    // Opens a saved game by name, settling divergent versions with `versionDate`.
    virtual OpenResult Open(const std::string& name, const VersionDate& versionDate) = 0;
    // Replaces the saved game's bytes, atomically; refused when it changed since `game` was opened.
    virtual CommitResult Commit(const SavedGame& game, const Bytes& data) = 0;
    // For logs and tools: where the saved games live (no credentials).
    [[nodiscard]] virtual std::string Describe() const = 0;
};

// A saved game's name: letters, digits, '.', '_' and '-', not starting with '.'.
bool IsValidSavedGameName(const std::string& name);

}  // namespace platform
