/*
 * Queues sign-in and saved-game operations on one worker, which calls the store and then the
 * caller's callback. Sign-in state is the player kept under the mutex: Authenticate sets it,
 * SignOut clears it, and the other operations check it when their turn comes.
 */
#include "platform/gamesservice/GamesService.h"

namespace platform {

// The description is taken once here, so Describe never has to touch the store while the worker is
// using it.
GamesService::GamesService(std::unique_ptr<SavedGameStore> store)
    : store_(std::move(store)), description_(store_ ? store_->Describe() : std::string()) {}

GamesService::~GamesService() { worker_.WaitIdle(); }

void GamesService::WaitIdle() { worker_.WaitIdle(); }

bool GamesService::SignedIn() const {
    std::lock_guard lock(mutex_);
    return player_.has_value();
}

std::optional<Player> GamesService::CurrentPlayer() const {
    std::lock_guard lock(mutex_);
    return player_;
}

// Takes effect at once rather than in the queue, so operations still waiting will find nobody
// signed in.
void GamesService::SignOut() {
    std::lock_guard lock(mutex_);
    player_.reset();
}

void GamesService::Authenticate(bool silent, std::function<void(SignInResult)> done) {
    worker_.Run([this, silent, done = std::move(done)] {
        SignInResult result = store_ ? store_->SignIn(silent)
                                     : SignInResult{SignInStatus::DeveloperError, "No saved-game store configured", {}};
        if (result.Status == SignInStatus::Success) {
            // The lock ends with this block, before the callback, so `done` may call
            // CurrentPlayer. A failed sign-in leaves an earlier player in place.
            std::lock_guard lock(mutex_);
            player_ = result.SignedIn;
        }
        if (done) done(std::move(result));
    });
}

void GamesService::Open(std::string name, VersionDate versionDate, std::function<void(OpenResult)> done) {
    worker_.Run([this, name = std::move(name), versionDate = std::move(versionDate), done = std::move(done)] {
        // Checked on the worker, so an Open queued right after Authenticate sees its outcome.
        // Without a store nobody can sign in, so `store_` is not null here.
        OpenResult result = !SignedIn() ? OpenResult{RequestStatus::AuthenticationError, "Not signed in", {}}
                                        : store_->Open(name, versionDate);
        if (done) done(std::move(result));
    });
}

void GamesService::Read(SavedGame game, std::function<void(ReadResult)> done) {
    // mutable lets the captured bytes be moved into the result instead of copied.
    worker_.Run([this, game = std::move(game), done = std::move(done)]() mutable {
        ReadResult result = !SignedIn() ? ReadResult{RequestStatus::AuthenticationError, "Not signed in", {}}
                                        : ReadResult{RequestStatus::Success, {}, std::move(game.Data)};
        if (done) done(std::move(result));
    });
}

void GamesService::Commit(SavedGame game, Bytes data, std::function<void(CommitResult)> done) {
    worker_.Run([this, game = std::move(game), data = std::move(data), done = std::move(done)] {
        CommitResult result = !SignedIn() ? CommitResult{RequestStatus::AuthenticationError, "Not signed in", {}}
                                          : store_->Commit(game, data);
        if (done) done(std::move(result));
    });
}

}  // namespace platform
