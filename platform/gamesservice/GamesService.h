#pragma once
// Our games service: player sign-in and saved games opened by name, read and
// committed. Every operation runs on the service's own thread, in order, and
// calls back on that thread; callers move results where they need them.
//
// A store call can block (a stalled network folder, a server that hangs up to
// its deadline). Leaving waits a bounded time for what is in flight and then
// goes: the game's exit never hangs on the cloud, and no callback runs after.
#include <chrono>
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
    static constexpr std::chrono::milliseconds DefaultLeaveWait{3000};

    explicit GamesService(std::unique_ptr<SavedGameStore> store,
                          std::chrono::milliseconds leaveWait = DefaultLeaveWait);
    // Leave().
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

    // Blocks until every operation asked for so far has called back (tests).
    void WaitIdle();
    // Waits up to the leave bound for the operations asked for; then no
    // callback runs any more, and a store call still blocked is left to end
    // with the process. True when everything had finished. Later operations are dropped.
    bool Leave();
    [[nodiscard]] std::string Describe() const { return description_; }

private:
    // What the service's thread works on: kept alive by the jobs, so that a
    // job left running after Leave() touches nothing that is gone.
    struct Core {
        std::unique_ptr<SavedGameStore> store;
        mutable std::mutex mutex;
        std::optional<Player> player;
        std::mutex delivery;  // held while a callback runs
        bool left = false;
        [[nodiscard]] bool SignedIn() const;
        // Calls `deliver` unless the service was left.
        void Deliver(const std::function<void()>& deliver);
    };

    void Post(std::function<void(Core&)> job);

    std::shared_ptr<Core> core_;
    const std::string description_;
    const std::chrono::milliseconds leaveWait_;
    std::unique_ptr<engine::SerialWorker> worker_;
};

}  // namespace platform
