#pragma once
// The review client of the desktop game: shows our own ReviewPopup and, on a
// good rating, opens the store page of the deployment setting ReviewUrl (when
// one is set). What the player chose is not reported to anyone.
#include <functional>
#include <memory>
#include <string>

#include "game/services/IReviewsClient.h"

namespace game {

class DesktopReviewsClient : public IReviewsClient {
public:
    using PageOpener = std::function<void(const std::string& url)>;
    // opener: how a page is opened (default: Pages, the system browser for https:// addresses).
    explicit DesktopReviewsClient(PageOpener opener = nullptr);
    engine::Routine Launch() override;

private:
    enum class Outcome { Open, NotNow, Rated };
    PageOpener opener;
    Outcome outcome = Outcome::Open;
};

}  // namespace game
