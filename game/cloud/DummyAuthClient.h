#pragma once
// Sign-in for builds without a games service: every sign-in and sign-out
// succeeds after a second, called back from a worker thread.
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "game/cloud/IAuthClient.h"

namespace game {

class DummyAuthClient : public IAuthClient {
public:
    explicit DummyAuthClient(std::chrono::milliseconds workerDelay = std::chrono::milliseconds(1000))
        : delay(workerDelay) {}
    ~DummyAuthClient() override;

    engine::EventSink<const AuthEventArgs&>& OnAuthChanged() override { return onAuthChanged; }
    void Init() override { initialized = true; }
    [[nodiscard]] bool SignedIn() const override { return signedIn; }
    [[nodiscard]] std::optional<std::string> PlayerName() const override;
    void SignIn(bool silent, Callback callback) override;
    void SignOut(Callback callback) override;

private:
    void Run(bool signIn, Callback callback);

    std::chrono::milliseconds delay;
    engine::Event<const AuthEventArgs&> onAuthChanged;
    std::atomic<bool> initialized{false};
    std::atomic<bool> busy{false};
    std::atomic<bool> signedIn{false};
    std::mutex workerMutex;
    std::thread worker;
};

}  // namespace game
