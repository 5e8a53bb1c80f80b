/*
 * Fills the two service slots with the executable's own implementations for as long as an
 * AppContext lives. The constructor builds the objects and then claims the slots with references
 * to them.
 */
#include "app/AppContext.h"

#include "game/privacy/PrivacyManager.h"
#include "game/services/PrivacyAnswers.h"
#include "game/services/Reviews.h"
#include "game/ui/DesktopReviewsClient.h"

namespace app {
namespace {

class PrivacyManagerAnswers : public game::IPrivacyAnswers {
public:
    [[nodiscard]] bool EnableDataCollection() const override { return game::PrivacyManager::EnableDataCollection(); }
    [[nodiscard]] std::optional<bool> IsUnderConsentAge() const override {
        return game::PrivacyManager::IsUnderConsentAge();
    }
};

class DesktopReviews : public game::IReviewsClientMaker {
public:
    [[nodiscard]] std::unique_ptr<game::IReviewsClient> MakeReviewsClient() override {
        return std::make_unique<game::DesktopReviewsClient>();
    }
};

}  // namespace

// Held on the heap behind parts_, so the addresses given to the slots stay fixed.
struct AppContext::Parts {
    PrivacyManagerAnswers privacyAnswers;
    DesktopReviews reviews;
};

AppContext::AppContext() : parts_(std::make_unique<Parts>()) {
    game::PrivacyAnswers::Claim(parts_->privacyAnswers);
    game::ReviewsClientMaker::Claim(parts_->reviews);
}

// The body runs before parts_ is destroyed, so the slots let go of the objects while they still
// exist.
AppContext::~AppContext() {
    game::ReviewsClientMaker::Release(parts_->reviews);
    game::PrivacyAnswers::Release(parts_->privacyAnswers);
}

}  // namespace app
