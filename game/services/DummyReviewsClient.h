#pragma once
// The review client of tests and of builds without a review service: ends at once.
#include "game/services/IReviewsClient.h"

namespace game {

class DummyReviewsClient : public IReviewsClient {
public:
    engine::Routine Launch() override;
    [[nodiscard]] int Launches() const { return launches; }

private:
    int launches = 0;
};

}  // namespace game
