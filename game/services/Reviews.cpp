#include "game/services/Reviews.h"

#include "game/services/DummyReviewsClient.h"

namespace game {

Reviews& Reviews::Instance() {
    static Reviews reviews;
    if (!reviews.client) reviews.client = BuildClient();
    return reviews;
}

engine::Routine Reviews::Launch() { return client->Launch(); }

std::unique_ptr<IReviewsClient> Reviews::BuildClient() {
    if (IReviewsClientMaker* maker = ReviewsClientMaker::Instance()) {
        if (auto client = maker->MakeReviewsClient()) return client;
    }
    return std::make_unique<DummyReviewsClient>();
}

void Reviews::SetClientForTests(std::unique_ptr<IReviewsClient> c) {
    static_cast<void>(Instance());
    Instance().client = std::move(c);
}

}  // namespace game
