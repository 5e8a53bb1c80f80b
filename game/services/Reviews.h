#pragma once
// The process's review client, chosen once on first use.
#include <functional>
#include <memory>

#include "engine/core/Routine.h"
#include "game/services/IReviewsClient.h"

namespace game {

class Reviews {
public:
    static Reviews& Instance();
    engine::Routine Launch();
    [[nodiscard]] IReviewsClient& Client() { return *client; }

    // How the client is made on first use (the executable sets the desktop one); none: DummyReviewsClient.
    using ClientFactory = std::function<std::unique_ptr<IReviewsClient>()>;
    static void SetClientFactory(ClientFactory factory);
    // Tests: the client the next Launch uses (null: built again on next use).
    static void SetClientForTests(std::unique_ptr<IReviewsClient> client);

private:
    static std::unique_ptr<IReviewsClient> BuildClient();
    std::unique_ptr<IReviewsClient> client;
};

}  // namespace game
