#pragma once
// Our games service: player sign-in and saved games opened by name, read and
// committed. Every operation runs on the service's own thread, in order, and
// calls back on that thread; callers move results where they need them.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "engine/core/Threads.h"
#include "platform/gamesservice/SavedGameStore.h"

namespace platform {

class GamesService {
public:
    explicit GamesService(std::unique_ptr<SavedGameStore> store);
    // Finishes the operations already asked for.
    ~GamesService();
    GamesService(const GamesService&) = delete;
    GamesService& operator=(const GamesService&) = delete;

    void Authenticate(bool silent, std::function<void(SignInResult)> done);
    // The signed-in player, if any.
    [[nodiscard]] std::optional<Player> CurrentPlayer() const;
    void SignOut();

    // Opening settles divergent versions, keeping the last known good one (see VersionDate).
    void Open(std::string name, VersionDate versionDate, std::function<void(OpenResult)> done);
    void Read(SavedGame game, std::function<void(ReadResult)> done);
    void Commit(SavedGame game, Bytes data, std::function<void(CommitResult)> done);

    // Blocks until every operation asked for so far has called back (tests, shutdown).
    void WaitIdle();
    [[nodiscard]] std::string Describe() const { return description_; }

private:
    [[nodiscard]] bool SignedIn() const;

    std::unique_ptr<SavedGameStore> store_;  // used on the worker thread only
    const std::string description_;
    mutable std::mutex mutex_;
    std::optional<Player> player_;
    engine::SerialWorker worker_;  // last: joined before the rest goes away
};

}  // namespace platform
