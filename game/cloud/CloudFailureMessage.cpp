/*
 * Wraps the same keys as CloudFailureMessageKey in a Message, so renaming a key means changing
 * both switches.
 */
#include "game/cloud/CloudFailureMessage.h"

namespace game {

Message CloudFailureMessage(CloudFailure cause, const Message& fallback) {
    switch (cause) {
        case CloudFailure::None: break;
        case CloudFailure::Refused: return Message("cloud.failure.refused");
        case CloudFailure::ReadOnly: return Message("cloud.failure.readOnly");
        case CloudFailure::Unreachable: return Message("cloud.failure.unreachable");
        case CloudFailure::ServerError: return Message("cloud.failure.serverError");
    }
    // None and values outside the enumerators end here, copying the caller's message.
    return fallback;
}

}  // namespace game
