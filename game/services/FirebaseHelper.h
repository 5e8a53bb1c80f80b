#pragma once
// Start of the hosted services: one dependency check, after which the
// remote configuration, analytics and crash reports may be used.
#include <functional>

namespace game {

class FirebaseHelper {
public:
    using Action = std::function<void()>;
    // Starts the services; onComplete (may be empty) runs on the main thread
    // afterwards, exactly once, whether or not the start succeeded.
    static void InitializeAsync(Action onComplete);
    // True once the check reported every dependency available; written on the
    // services' thread, read anywhere.
    [[nodiscard]] static bool Initialized();

    static void ResetForTests();
};

}  // namespace game
