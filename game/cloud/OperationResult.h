#pragma once
// The outcome of every saved-games operation: a code and a message (the
// service's error text for NotSignedIn and UnexpectedError).
#include <optional>
#include <string>
#include <string_view>

#include "game/cloud/CloudFailure.h"

namespace game {

class OperationResult {
public:
    enum class ResultCode {
        Success = 0,
        Busy = 1,
        NotSignedIn = 2,
        Outdated = 3,
        Mismatch = 4,
        Conflict = 5,
        InvalidTransaction = 6,
        NotInitialized = 7,
        NotAvailable = 8,
        NetworkError = 9,
        UnexpectedError = 10,
    };

    OperationResult(ResultCode code, std::string message) : Code(code), Message(std::move(message)) {}

    // One factory per code; without a message the code's default text is used.
    static OperationResult Success(std::optional<std::string> message = std::nullopt);
    static OperationResult Busy(std::optional<std::string> message = std::nullopt);
    static OperationResult NotSignedIn(std::optional<std::string> message = std::nullopt);
    static OperationResult Outdated(std::optional<std::string> message = std::nullopt);
    static OperationResult Mismatch(std::optional<std::string> message = std::nullopt);
    static OperationResult Conflict(std::optional<std::string> message = std::nullopt);
    static OperationResult InvalidTransaction(std::optional<std::string> message = std::nullopt);
    static OperationResult NotInitialized(std::optional<std::string> message = std::nullopt);
    static OperationResult NotAvailable(std::optional<std::string> message = std::nullopt);
    static OperationResult NetworkError(std::optional<std::string> message = std::nullopt);
    static OperationResult UnexpectedError(std::optional<std::string> message = std::nullopt);

    // "Success", "Busy", … and "N/A" for UnexpectedError.
    static std::string_view DefaultMessage(ResultCode code);
    // The enumerator's name, for log lines.
    static std::string_view Name(ResultCode code);

    // The same result, telling why it failed.
    [[nodiscard]] OperationResult Because(CloudFailure cause) && {
        Cause = cause;
        return std::move(*this);
    }

    ResultCode Code;
    std::string Message;
    CloudFailure Cause = CloudFailure::None;
};

}  // namespace game
