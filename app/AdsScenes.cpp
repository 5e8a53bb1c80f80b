/*
 * Builds the ad scenes: one that drives AdsManager through a scripted run, and three that put a
 * single ad look over a gradient backdrop. In the run, a routine on AdsRun takes one race per
 * loop, prints what the manager answers and, when a level ad is shown, waits on the closed flag
 * that the ad's callback sets. It ends by posting a quit event, so the process stops without
 * anyone at the window. The builders call Managers::Ensure before anything else, since the
 * managers and stored data are used straight afterwards.
 */
#include "app/AdsScenes.h"

#include <SDL.h>

#include <cstdint>
#include <iostream>
#include <random>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/ads/AdPlaceholder.h"
#include "game/ads/AdsManager.h"
#include "game/ads/HouseAdInventory.h"
#include "game/ads/HouseAdPresenter.h"
#include "game/ads/HouseAdView.h"
#include "game/persistence/DataManager.h"
#include "game/progress/Catalogue.h"
#include "game/scenes/Managers.h"
#include "game/ui/PopupTemplates.h"
#include "game/ui/Widgets.h"
#include "platform/ads/HouseAds.h"

namespace app {
namespace {

using game::AdsManager;

constexpr int kRaces = 16;
constexpr const char* kTrack = "ribbon";

// A value without a case here prints as None, so a new action needs its own case to be told apart
// in the log.
const char* Name(AdsManager::AdAction a) {
    switch (a) {
        case AdsManager::AdAction::LevelAd: return "LevelAd";
        case AdsManager::AdAction::ExtraCoins: return "ExtraCoins";
        default: return "None";
    }
}

// Destroyed roots still in the list are skipped, so the closing ad of an earlier race is not taken
// for the next one.
engine::GameObject* FindRoot(const char* name) {
    for (engine::GameObject* root : engine::World::Current()->RootObjects()) {
        if (!root->IsDestroyed() && root->Name() == name) return root;
    }
    return nullptr;
}

void Backdrop() {
    auto& canvas = engine::GameObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    auto& back = game::Widgets::Stretched("Backdrop", &canvas);
    back.AddComponent<engine::Image>().SetGradient(game::Palette::Secondary, game::Palette::SecondaryDark);
}

// Plays the races one after another as the race end will: the game is
// recorded, the pacing asked, and a level ad shown and closed before the next.
class AdsRun : public engine::Component {
public:
    void Start() override { StartRoutine(Races()); }

private:
    engine::Routine Races() {
        // The fixed seed repeats the same draws on every run with the same standard library.
        std::mt19937 coinsDraw(7);
        for (int race = 1; race <= kRaces; ++race) {
            AdsManager* ads = AdsManager::Instance();
            // Leaving the loop here still reaches the done line and the quit event, so the run
            // ends by itself.
            if (ads == nullptr) break;
            ads->GameStarting();
            // The network answers on its own thread: give it a few frames, each
            // after it has answered what it was asked (frames of a still screen
            // cost next to nothing, so counting them alone gives it no time).
            for (int i = 0; i < 30; ++i) {
                platform::ads::HouseAds::WaitIdle();
                co_await engine::NextFrame();
            }
            ads = AdsManager::Instance();
            // Multiples of 5 from 0 to 50: a draw of 7 gives 35 coins.
            const std::int32_t coins = 5 * std::uniform_int_distribution<int>(0, 10)(coinsDraw);
            game::DataManager::SetTrackGames(kTrack, game::DataManager::GetTrackGames(kTrack) + 1);
            const AdsManager::AdAction action = ads->GameEnded(coins, false);
            std::cout << "ads-run: race=" << race << " games=" << game::DataManager::TotalGames() << " coins=" << coins
                      << " action=" << Name(action) << std::endl;
            if (action != AdsManager::AdAction::LevelAd) continue;
            // Still true from the previous ad. It is reset before ShowLevelAd, because a reset
            // after it could wipe out a close reported during the call.
            closed = false;
            engine::Ref<AdsRun> self(this);
            if (!ads->ShowLevelAd([] { std::cout << "ads-run: opened" << std::endl; },
                                  [self] {
                                      if (AdsRun* r = self.Get()) r->closed = true;
                                  })) {
                std::cout << "ads-run: refused" << std::endl;
                continue;
            }
            // Stays null when the ad closes before its root is seen; the card steps are then
            // skipped and the last wait ends at once.
            engine::GameObject* ad = nullptr;
            while (!closed && (ad = FindRoot(game::HouseAdPresenter::RootName)) == nullptr) co_await engine::NextFrame();
            if (ad != nullptr) {
                std::cout << "ads-run: shown HouseAd" << std::endl;
                // Real seconds, so a paused or slowed game clock does not stretch the wait; the
                // extra 0.2 puts the click just past the delay.
                co_await engine::WaitForSecondsRealtime(game::HouseAdCard::CloseDelay + 0.2f);
                if (engine::GameObject* button = ad->FindChild("closeButton")) {
                    button->GetComponent<engine::Button>()->Click();
                }
            }
            while (!closed) co_await engine::NextFrame();
            std::cout << "ads-run: closed" << std::endl;
        }
        std::cout << "ads-run: done" << std::endl;
        // The same event SDL sends when the user quits, so the main loop needs no special exit for
        // this scene.
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }

    bool closed = false;
};

}  // namespace

void BuildAdsRunScene() {
    game::Managers::Ensure();
    game::PopupTemplates::Register();
    Backdrop();
    engine::GameObject::Create("AdsRun").AddComponent<AdsRun>();
}

void BuildAdsCardScene() {
    game::Managers::Ensure();
    Backdrop();
    // With nothing to pick, the scene is the bare backdrop.
    if (const auto item = game::HouseAdInventory::Pick(game::Catalogue::Current(), game::DataManager::Coins())) {
        game::HouseAdPresenter::BuildCard(*item, nullptr);
    }
}

void BuildAdsSpotScene() {
    game::Managers::Ensure();
    Backdrop();
    if (const auto item = game::HouseAdInventory::PickTrack(game::Catalogue::Current(), game::DataManager::Coins())) {
        game::HouseAdPresenter::BuildSpot(*item, nullptr);
    }
}

void BuildAdsPlaceholderScene() {
    game::Managers::Ensure();
    Backdrop();
    game::AdPlaceholder::Build({{"Reward", {0.0f, 70.0f}, nullptr}, {"Close", {0.0f, -70.0f}, nullptr}});
}

}  // namespace app
