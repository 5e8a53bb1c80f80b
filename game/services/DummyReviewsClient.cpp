/*
 * Counts the launch, then finishes without waiting for anything.
 */
#include "game/services/DummyReviewsClient.h"

namespace game {

engine::Routine DummyReviewsClient::Launch() {
    ++launches;
    co_return;
}

}  // namespace game
