/*
 * Turns authentication result codes into names, as views of string literals that stay valid as
 * long as the program runs.
 */
#include "game/cloud/Auth.h"

namespace game {

std::string_view Auth::Name(ResultCode code) {
    switch (code) {
        case ResultCode::Success: return "Success";
        case ResultCode::GameCenterLogin: return "GameCenterLogin";
        case ResultCode::CancelledByUser: return "CancelledByUser";
        case ResultCode::NotInitialized: return "NotInitialized";
        case ResultCode::NotAvailable: return "NotAvailable";
        case ResultCode::Busy: return "Busy";
        case ResultCode::NotSignedIn: return "NotSignedIn";
        case ResultCode::ApprovalRequired: return "ApprovalRequired";
        case ResultCode::NetworkError: return "NetworkError";
        case ResultCode::UnexpectedError: return "UnexpectedError";
    }
    // The switch has no default, so compilers can warn about an enumerator left out; a value
    // outside the enum ends up here.
    return "UnexpectedError";
}

}  // namespace game
