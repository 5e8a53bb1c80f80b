/*
 * Gives each sign-in and request status its enumerator's name as a string literal, so callers need
 * not free it or copy it to keep it.
 */
#include "platform/gamesservice/SavedGameTypes.h"

namespace platform {

const char* ToString(SignInStatus status) {
    switch (status) {
        case SignInStatus::Success: return "Success";
        case SignInStatus::SignInRequired: return "SignInRequired";
        case SignInStatus::DeveloperError: return "DeveloperError";
        case SignInStatus::NetworkError: return "NetworkError";
        case SignInStatus::InternalError: return "InternalError";
        case SignInStatus::Canceled: return "Canceled";
        case SignInStatus::AlreadyInProgress: return "AlreadyInProgress";
        case SignInStatus::Failed: return "Failed";
        case SignInStatus::NotAuthenticated: return "NotAuthenticated";
    }
    // Reached only by a value outside the enumerators, such as a cast integer. With no default
    // case, compilers can warn when a new status is not handled.
    return "Failed";
}

const char* ToString(RequestStatus status) {
    switch (status) {
        case RequestStatus::Success: return "Success";
        case RequestStatus::TimeoutError: return "TimeoutError";
        case RequestStatus::InternalError: return "InternalError";
        case RequestStatus::AuthenticationError: return "AuthenticationError";
        case RequestStatus::BadInputError: return "BadInputError";
        case RequestStatus::ReadOnlyError: return "ReadOnlyError";
        case RequestStatus::ChangedError: return "ChangedError";
    }
    // As above, an unlisted value reads as a general failure and never as Success.
    return "InternalError";
}

}  // namespace platform
