#pragma once
// Outcomes of the authentication client's sign-in and sign-out.
#include <string_view>

namespace game {

struct Auth {
    enum class ResultCode {
        Success = 0,
        GameCenterLogin = 1,
        CancelledByUser = 2,
        NotInitialized = 3,
        NotAvailable = 4,
        Busy = 5,
        NotSignedIn = 6,
        ApprovalRequired = 7,
        NetworkError = 8,
        UnexpectedError = 9,
    };
    // The enumerator's name, for log lines.
    static std::string_view Name(ResultCode code);
};

}  // namespace game
