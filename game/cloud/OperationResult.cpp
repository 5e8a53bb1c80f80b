/*
 * Builds operation results and the texts that go with their codes. The public factories all pass
 * through Make, which keeps a given message or falls back to DefaultMessage, and that in turn
 * takes its text from Name for every code but UnexpectedError.
 */
#include "game/cloud/OperationResult.h"

namespace game {
namespace {

// Only a missing message brings in the default; an empty string counts as a message and is kept.
// Busy() carries "Busy", UnexpectedError() carries "N/A", and UnexpectedError("timeout") carries
// "timeout".
OperationResult Make(OperationResult::ResultCode code, std::optional<std::string> message) {
    return {code, message ? std::move(*message) : std::string(OperationResult::DefaultMessage(code))};
}

}  // namespace

// The views point at string literals, so they stay valid for the whole run. With no default case,
// compilers can warn when a new enumerator is not handled here.
std::string_view OperationResult::Name(ResultCode code) {
    switch (code) {
        case ResultCode::Success: return "Success";
        case ResultCode::Busy: return "Busy";
        case ResultCode::NotSignedIn: return "NotSignedIn";
        case ResultCode::Outdated: return "Outdated";
        case ResultCode::Mismatch: return "Mismatch";
        case ResultCode::Conflict: return "Conflict";
        case ResultCode::InvalidTransaction: return "InvalidTransaction";
        case ResultCode::NotInitialized: return "NotInitialized";
        case ResultCode::NotAvailable: return "NotAvailable";
        case ResultCode::NetworkError: return "NetworkError";
        case ResultCode::UnexpectedError: return "UnexpectedError";
    }
    // Reached only by a value outside the enumerators, for example 11 cast to ResultCode.
    return "UnexpectedError";
}

std::string_view OperationResult::DefaultMessage(ResultCode code) {
    return code == ResultCode::UnexpectedError ? "N/A" : Name(code);
}

// A new code needs its enumerator, a case in Name and a factory like these.
OperationResult OperationResult::Success(std::optional<std::string> m) { return Make(ResultCode::Success, std::move(m)); }
OperationResult OperationResult::Busy(std::optional<std::string> m) { return Make(ResultCode::Busy, std::move(m)); }
OperationResult OperationResult::NotSignedIn(std::optional<std::string> m) {
    return Make(ResultCode::NotSignedIn, std::move(m));
}
OperationResult OperationResult::Outdated(std::optional<std::string> m) {
    return Make(ResultCode::Outdated, std::move(m));
}
OperationResult OperationResult::Mismatch(std::optional<std::string> m) {
    return Make(ResultCode::Mismatch, std::move(m));
}
OperationResult OperationResult::Conflict(std::optional<std::string> m) {
    return Make(ResultCode::Conflict, std::move(m));
}
OperationResult OperationResult::InvalidTransaction(std::optional<std::string> m) {
    return Make(ResultCode::InvalidTransaction, std::move(m));
}
OperationResult OperationResult::NotInitialized(std::optional<std::string> m) {
    return Make(ResultCode::NotInitialized, std::move(m));
}
OperationResult OperationResult::NotAvailable(std::optional<std::string> m) {
    return Make(ResultCode::NotAvailable, std::move(m));
}
OperationResult OperationResult::NetworkError(std::optional<std::string> m) {
    return Make(ResultCode::NetworkError, std::move(m));
}
OperationResult OperationResult::UnexpectedError(std::optional<std::string> m) {
    return Make(ResultCode::UnexpectedError, std::move(m));
}

}  // namespace game
