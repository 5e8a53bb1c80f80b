/*
 * Turns sign-in, open, read and commit requests into jobs for one worker thread, where the store's
 * blocking calls run in the order they were posted. The jobs share a Core, which holds the store,
 * the signed-in player and the left flag. Authenticate must succeed before the other jobs get past
 * their SignedIn check. Results go back through Core::Deliver, which Leave shuts for good.
 */
#include "platform/gamesservice/GamesService.h"

#include <future>

namespace platform {

// The description is copied here, before the store moves into the Core, so Describe never touches
// a store that the worker may be using.
GamesService::GamesService(std::unique_ptr<SavedGameStore> store, std::chrono::milliseconds leaveWait)
    : core_(std::make_shared<Core>()),
      description_(store ? store->Describe() : std::string()),
      leaveWait_(leaveWait),
      worker_(std::make_unique<engine::SerialWorker>()) {
    core_->store = std::move(store);
}

GamesService::~GamesService() { Leave(); }

void GamesService::WaitIdle() {
    if (worker_) worker_->WaitIdle();
}

bool GamesService::Leave() {
    if (!worker_) return true;
    // A marker job goes to the end of the queue: once it runs, the jobs posted before it have
    // finished. The promise is shared because the marker may run after this wait has given up.
    auto reached = std::make_shared<std::promise<void>>();
    std::future<void> finished = reached->get_future();
    worker_->Run([reached] { reached->set_value(); });
    const bool idle = finished.wait_for(leaveWait_) == std::future_status::ready;
    {
        // Deliver holds the same mutex during a callback, so this waits for one already running
        // and stops later ones. Calling Leave from inside a callback would therefore lock against
        // itself.
        std::lock_guard lock(core_->delivery);
        core_->left = true;
    }
    if (idle) {
        worker_.reset();
    } else {
        // Its thread is blocked in the store: it ends with the process.
        (void)worker_.release();
    }
    return idle;
}

bool GamesService::Core::SignedIn() const {
    std::lock_guard lock(mutex);
    return player.has_value();
}

void GamesService::Core::Deliver(const std::function<void()>& deliver) {
    std::lock_guard lock(delivery);
    if (!left) deliver();
}

void GamesService::Post(std::function<void(Core&)> job) {
    if (!worker_) return;
    worker_->Run([core = core_, job = std::move(job)] { job(*core); });
}

std::optional<Player> GamesService::CurrentPlayer() const {
    std::lock_guard lock(core_->mutex);
    return core_->player;
}

void GamesService::SignOut() {
    // Takes effect at once, not in queue order: jobs still waiting will find no player, while a
    // queued Authenticate can sign in again.
    std::lock_guard lock(core_->mutex);
    core_->player.reset();
}

void GamesService::Authenticate(bool silent, std::function<void(SignInResult)> done) {
    Post([silent, done = std::move(done)](Core& core) {
        SignInResult result = core.store ? core.store->SignIn(silent)
                                         : SignInResult{SignInStatus::DeveloperError, "No saved-game store configured", {}};
        if (result.Status == SignInStatus::Success) {
            std::lock_guard lock(core.mutex);
            core.player = result.SignedIn;
        }
        if (done) core.Deliver([&] { done(std::move(result)); });
    });
}

void GamesService::Open(std::string name, VersionDate versionDate, std::function<void(OpenResult)> done) {
    Post([name = std::move(name), versionDate = std::move(versionDate), done = std::move(done)](Core& core) {
        // A player is set only after a store's SignIn succeeded, so SignedIn also guarantees that
        // the store is not null.
        OpenResult result = !core.SignedIn() ? OpenResult{RequestStatus::AuthenticationError, "Not signed in", {}}
                                             : core.store->Open(name, versionDate);
        if (done) core.Deliver([&] { done(std::move(result)); });
    });
}

void GamesService::Read(SavedGame game, std::function<void(ReadResult)> done) {
    Post([game = std::move(game), done = std::move(done)](Core& core) mutable {
        // The bytes come from the opened game, not from the store, so this shows the version seen
        // at open.
        ReadResult result = !core.SignedIn() ? ReadResult{RequestStatus::AuthenticationError, "Not signed in", {}}
                                             : ReadResult{RequestStatus::Success, {}, std::move(game.Data)};
        if (done) core.Deliver([&] { done(std::move(result)); });
    });
}

void GamesService::Commit(SavedGame game, Bytes data, std::function<void(CommitResult)> done) {
    Post([game = std::move(game), data = std::move(data), done = std::move(done)](Core& core) {
        CommitResult result = !core.SignedIn()
                                  ? CommitResult{RequestStatus::AuthenticationError, "Not signed in", {}}
                                  : core.store->Commit(game, data);
        if (done) core.Deliver([&] { done(std::move(result)); });
    });
}

}  // namespace platform
