#pragma once
// What the games service speaks: sign-in and request statuses, the player,
// and an opened saved game. Saved games are plain bytes here; what they hold
// is the game's business.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;

enum class SignInStatus {
    Success,
    SignInRequired,  // an interactive sign-in is needed (no credentials, or asked silently)
    DeveloperError,
    NetworkError,
    InternalError,
    Canceled,
    AlreadyInProgress,
    Failed,  // refused by the service (wrong user or password); the error text says why
    NotAuthenticated,
};

enum class RequestStatus {
    Success,
    TimeoutError,  // the store cannot be reached (offline, server down)
    InternalError,
    AuthenticationError,
    BadInputError,
    ReadOnlyError,  // the store refuses writes (a read-only share)
    ChangedError,   // the saved game changed since it was opened: nothing was written
};

struct Player {
    std::string Id;
    std::string Name;
};

struct SignInResult {
    SignInStatus Status = SignInStatus::Failed;
    std::string ErrorText;
    Player SignedIn;  // when Status is Success
    bool ReadOnly = false;  // signed in, but the store refuses writes (a read-only share)
};

// An opened saved game: its name, the bytes it held when opened (empty for a
// new one) and the back-end's version tag of those bytes.
struct SavedGame {
    std::string Name;
    Bytes Data;
    std::string Version;
};

struct OpenResult {
    RequestStatus Status = RequestStatus::InternalError;
    std::string ErrorText;
    std::optional<SavedGame> Game;
};

struct ReadResult {
    RequestStatus Status = RequestStatus::InternalError;
    std::string ErrorText;
    Bytes Data;
};

struct CommitResult {
    RequestStatus Status = RequestStatus::InternalError;
    std::string ErrorText;
    std::optional<SavedGame> Game;  // the updated saved game
};

// Keep-last-known-good: when the back-end finds several versions of one saved
// game, the caller tells which are valid and when each was saved (an instant);
// the latest valid one wins.
// In 100 ns steps, the precision saved games are stamped with: nanoseconds would
// overflow after the year 2262, and a version dated later must still win.
using SavedAt = std::chrono::sys_time<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>;
using VersionDate = std::function<std::optional<SavedAt>(std::span<const std::uint8_t> bytes)>;

const char* ToString(SignInStatus status);
const char* ToString(RequestStatus status);

}  // namespace platform
