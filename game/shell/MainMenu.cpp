#include "game/shell/MainMenu.h"

#include <SDL.h>

#include <utility>

#include "game/audio/AudioManager.h"
#include "game/core/Dev.h"
#include "game/manager/GameManager.h"
#include "game/progress/Cars.h"
#include "game/services/ReviewPrompt.h"
#include "game/privacy/LegalPages.h"
#include "game/privacy/PagePopup.h"
#include "game/ui/menus/Garage.h"
#include "game/ui/menus/TracksCarousel.h"

namespace game {
void MainMenu::SetGarage(Garage* g) { garage = g; }
void MainMenu::SetTracksCarousel(TracksCarousel* c) { tracksCarousel = c; }

void MainMenu::Awake() {
    if (!ClaimOrDestroy(*this)) return;
    Dev::Log("Scene: MainMenu");
}

void MainMenu::OnDestroy() {
    Release(*this);
}

void MainMenu::Start() {
    // 1. The race kept the screen awake.
    SDL_EnableScreenSaver();
    // 2. Music already playing goes on.
    if (AudioManager* audio = parts.audio.Get()) audio->Initialize(true);
    // 3.
    GameManager* manager = parts.game.Get();
    if (manager != nullptr) {
        manager->SetDisplayMessages(true);
        manager->SetSaveAtExit(true);
    }
    // 4., 5.
    if (ICloudSaveRequests* cloud = manager != nullptr ? manager->CloudSave() : nullptr) cloud->EnableSyncOnResume();
    if (parts.loadRewardedVideo) parts.loadRewardedVideo();
    // 6.
    const std::int32_t inSession = manager != nullptr ? manager->GamesInSession() : 0;
    // Once per installation, back from a race of this run, after enough games.
    ReviewPrompt::TryAttempt(*this, inSession);
    // 7.
    if (auto action = std::exchange(onSceneStarted, nullptr)) action();
}

std::string MainMenu::HashFavouriteCars() {
    std::string hash;
    const Cars* cars = Cars::Instance();
    if (cars == nullptr) return hash;
    for (const Car& car : cars->GetFavouriteCars()) {
        // The separator goes in only once something is there: ids a and b give "a,b". No
        // favourites give an empty string, the same as a missing Cars.
        if (!hash.empty()) hash += ",";
        hash += car.id;
    }
    return hash;
}

void MainMenu::ShowGarage() {
    // Taken before the garage opens, so that changes made inside it are measured against the state
    // on entry.
    garageCarsHash = HashFavouriteCars();
    if (Garage* g = garage.Get()) g->Show();
}

void MainMenu::HideGarage() {
    if (Garage* g = garage.Get()) g->Hide();
    if (HashFavouriteCars() != garageCarsHash) {
        Dev::Log("Favourite cars changed");
        GameManager* manager = parts.game.Get();
        if (ICloudSaveRequests* cloud = manager != nullptr ? manager->CloudSave() : nullptr) cloud->RequestCloudSave();
    }
}

void MainMenu::SetInitialTrack(const std::string& id) {
    if (TracksCarousel* c = tracksCarousel.Get()) c->SetInitialTrack(id);
}

void MainMenu::SetPagePopup(PagePopup* page) { pagePopup = engine::Ref<PagePopup>(page); }
void MainMenu::NavigateToPrivacyPolicy() { LegalPages::Open(LegalPage::Kind::PrivacyPolicy, pagePopup.Get()); }
void MainMenu::NavigateToTerms() { LegalPages::Open(LegalPage::Kind::Terms, pagePopup.Get()); }

}  // namespace game
