#include "game/ui/DesktopReviewsClient.h"

#include <SDL.h>

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/ui/Canvas.h"
#include "game/core/Deployment.h"
#include "game/core/Dev.h"
#include "game/ui/ReviewPopup.h"

namespace game {
namespace {

engine::GameObject* FirstCanvas() {
    engine::World* world = engine::World::Current();
    if (world == nullptr) return nullptr;
    for (engine::GameObject* root : world->RootObjects()) {
        if (root->IsDestroyed()) continue;
        if (auto* canvas = root->GetComponentInChildren<engine::Canvas>()) return &canvas->gameObject();
    }
    return nullptr;
}

void OpenInBrowser(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) Dev::LogWarning("Review: could not open the store page");
}

}  // namespace

DesktopReviewsClient::DesktopReviewsClient(PageOpener pageOpener)
    : opener(pageOpener ? std::move(pageOpener) : PageOpener(OpenInBrowser)) {}

engine::Routine DesktopReviewsClient::Launch() {
    engine::GameObject* canvas = FirstCanvas();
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
    // Only an address the deployment chose, and only one the HTTP rules allow.
    if (outcome == Outcome::Rated && !url.empty() && engine::net::IsAllowedUrl(url)) opener(url);
}

}  // namespace game
