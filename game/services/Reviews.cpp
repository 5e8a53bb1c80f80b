/*
 * Picks the review client and forwards Launch to it. The shared instance and a null constructor
 * argument both go through BuildClient, which falls back to the dummy, so Launch needs no null
 * check.
 */
#include "game/services/Reviews.h"

#include "game/services/DummyReviewsClient.h"

namespace game {

Reviews& Reviews::Instance() {
    return Slot<Reviews>::GetOrMake([] { return std::make_unique<Reviews>(BuildClient()); });
}

Reviews::Reviews(std::unique_ptr<IReviewsClient> c) : client(c ? std::move(c) : BuildClient()) {}

engine::Routine Reviews::Launch() { return client->Launch(); }

std::unique_ptr<IReviewsClient> Reviews::BuildClient() {
    if (IReviewsClientMaker* maker = ReviewsClientMaker::Instance()) {
        // A maker may itself return null; the dummy serves then too.
        if (auto client = maker->MakeReviewsClient()) return client;
    }
    return std::make_unique<DummyReviewsClient>();
}

}  // namespace game
