#pragma once
// Why a cloud operation failed, inside the result codes: the cloud popup and
// the conflicts popup tell the player which, and an unreachable server is
// normal offline play (no crash report, not counted as a failing save).
namespace game {

enum class CloudFailure {
    None = 0,
    Refused,      // the user name or password was refused
    ReadOnly,     // the share does not take writes
    Unreachable,  // the server or folder cannot be reached (offline)
    ServerError,  // the server answered with an error
};

}  // namespace game
