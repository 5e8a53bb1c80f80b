#pragma once
// The process's review client, chosen once on first use.
#include <memory>

#include "engine/core/Routine.h"
#include "game/core/SingleInstance.h"
#include "game/services/IReviewsClient.h"

namespace game {

// Makes the review client on first use; the executable fills the slot with
// the desktop one (a floor above). None: DummyReviewsClient.
class IReviewsClientMaker {
public:
    virtual ~IReviewsClientMaker() = default;
    [[nodiscard]] virtual std::unique_ptr<IReviewsClient> MakeReviewsClient() = 0;
};
using ReviewsClientMaker = SingleInstance<IReviewsClientMaker>;

class Reviews {
public:
    // Made on first use with the client the maker slot gives (Slot<Reviews>:
    // a test may Set one with its own client, or Reset it).
    static Reviews& Instance();
    explicit Reviews(std::unique_ptr<IReviewsClient> client);
    engine::Routine Launch();
    [[nodiscard]] IReviewsClient& Client() { return *client; }


private:
    static std::unique_ptr<IReviewsClient> BuildClient();
    std::unique_ptr<IReviewsClient> client;
};

}  // namespace game
