/*
 * Maps each cloud failure cause to a fixed text key, with an empty view standing for no failure.
 */
#include "game/cloud/CloudFailure.h"

namespace game {

std::string_view CloudFailureMessageKey(CloudFailure failure) {
    switch (failure) {
        case CloudFailure::None: return {};
        case CloudFailure::Refused: return "cloud.failure.refused";
        case CloudFailure::ReadOnly: return "cloud.failure.readOnly";
        case CloudFailure::Unreachable: return "cloud.failure.unreachable";
        case CloudFailure::ServerError: return "cloud.failure.serverError";
    }
    // Reached only by a value outside the enumerators.
    return {};
}

}  // namespace game
