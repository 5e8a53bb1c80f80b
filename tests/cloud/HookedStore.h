/*
 * Wraps another saved-game store and runs a test's hooks ahead of sign-in, open and commit before
 * passing the call on. The test and the store share one Hooks object, so hooks can be changed
 * after the store has been handed over. Each call copies what it needs under the mutex and runs
 * the hook after unlocking, so a hook can block without keeping the test from changing the others.
 */
#pragma once
// A folder store with hooks on the service's thread: to hold an operation in
// flight, or to make it fail as a service would.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/gamesservice/FolderSavedGameStore.h"

namespace cloudtest {

class HookedStore : public platform::SavedGameStore {
public:
    // The store reads these fields under the mutex, so whoever changes them while it is in use
    // must hold the mutex too.
    struct Hooks {
        std::mutex mutex;
        std::function<void()> beforeSignIn, beforeOpen, beforeCommit;
        // When empty, Open goes through to the inner store. A value stays in force for each later
        // Open until it is cleared.
        std::optional<platform::RequestStatus> failOpen;
        std::string failText = "service says no";
    };

    HookedStore(std::unique_ptr<platform::SavedGameStore> inner, std::shared_ptr<Hooks> hooks)
        : inner_(std::move(inner)), hooks_(std::move(hooks)) {}

    platform::SignInResult SignIn(bool silent) override {
        std::function<void()> before;
        {
            std::lock_guard lock(hooks_->mutex);
            before = hooks_->beforeSignIn;
        }
        if (before) before();
        return inner_->SignIn(silent);
    }
    platform::OpenResult Open(const std::string& name, const platform::VersionDate& date) override {
        std::function<void()> before;
        std::optional<platform::RequestStatus> fail;
        std::string text;
        {
            std::lock_guard lock(hooks_->mutex);
            before = hooks_->beforeOpen;
            fail = hooks_->failOpen;
            text = hooks_->failText;
        }
        if (before) before();
        // The hook runs first even when the open is to fail. The failure was copied before the
        // hook, so a change made while the hook holds the call counts from the next Open.
        if (fail) return {*fail, text, {}};
        return inner_->Open(name, date);
    }
    platform::CommitResult Commit(const platform::SavedGame& game, const platform::Bytes& data) override {
        std::function<void()> before;
        {
            std::lock_guard lock(hooks_->mutex);
            before = hooks_->beforeCommit;
        }
        if (before) before();
        return inner_->Commit(game, data);
    }
    [[nodiscard]] std::string Describe() const override { return inner_->Describe(); }

private:
    std::unique_ptr<platform::SavedGameStore> inner_;
    std::shared_ptr<Hooks> hooks_;
};

}  // namespace cloudtest
