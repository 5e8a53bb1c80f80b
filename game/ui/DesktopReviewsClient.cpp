#include "game/ui/DesktopReviewsClient.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "game/core/Deployment.h"
#include "game/core/Pages.h"
#include "game/ui/MessagesManager.h"
#include "game/ui/ReviewPopup.h"

namespace game {
namespace {

// The game's one way to a browser: https:// only, nothing opened headless.
void OpenInBrowser(const std::string& url) { static_cast<void>(Pages::Open("store page", url)); }

}  // namespace

DesktopReviewsClient::DesktopReviewsClient(PageOpener pageOpener)
    : opener(pageOpener ? std::move(pageOpener) : PageOpener(OpenInBrowser)) {}

engine::Routine DesktopReviewsClient::Launch() {
    engine::GameObject* canvas = MessagesManager::FirstCanvas();
    if (canvas == nullptr) co_return;  // no screen to show it on: as if the service declined
    ReviewPopup::Register();
    engine::GameObject* root = engine::Templates::Instantiate(ReviewPopup::TemplateName, canvas);
    auto* popup = root != nullptr ? root->GetComponent<ReviewPopup>() : nullptr;
    if (popup == nullptr) co_return;
    outcome = Outcome::Open;
    // Plain captures only: the client outlives its dialog, and nothing owned rides in the wait.
    popup->Show([this](bool rated) { outcome = rated ? Outcome::Rated : Outcome::NotNow; });
    co_await engine::WaitUntil([this] { return outcome != Outcome::Open; });
    const std::string& url = Deployment::Settings().ReviewUrl;
    if (outcome == Outcome::Rated && !url.empty()) opener(url);
}

}  // namespace game
