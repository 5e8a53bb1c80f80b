#pragma once
// The main menu scene's component: its start (music, messages, saving on
// pause, then what a returning race asked for), the garage's show and hide
// with the favourites check, and the menu's page links.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/core/SingleInstance.h"
#include "engine/core/Object.h"

namespace game {

class Garage;
class PagePopup;
class TracksCarousel;

class MainMenu : public engine::Component, public SingleInstance<MainMenu> {
public:
    using Action = std::function<void()>;


    void SetGarage(Garage* g);
    void SetTracksCarousel(TracksCarousel* c);
    [[nodiscard]] TracksCarousel* GetTracksCarousel() const { return tracksCarousel.Get(); }
    [[nodiscard]] Garage* GetGarage() const { return garage.Get(); }
    // Run once at the end of the menu's start (a returning race opens the garage, say).
    void SetOnSceneStarted(Action action) { onSceneStarted = std::move(action); }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowGarage();
    void HideGarage();
    void SetInitialTrack(const std::string& id);
    // Ids of the favourite unlocked cars, in catalogue order, joined with ",".
    [[nodiscard]] static std::string HashFavouriteCars();
    // The configured page in the browser, else the game's own page in this popup.
    void SetPagePopup(PagePopup* page);
    void NavigateToPrivacyPolicy();
    void NavigateToTerms();

    // What the menu's start asks of the ads (the scene's builder sets it):
    // the rewarded video preload. Empty: nothing. The cloud save (sync on
    // resume, a save after the favourites changed) is the game manager's;
    // the review prompt is ReviewPrompt's.
    void SetRewardedVideoPreload(Action preload) { loadRewardedVideo = std::move(preload); }

private:
    engine::Ref<Garage> garage;
    engine::Ref<TracksCarousel> tracksCarousel;
    engine::Ref<PagePopup> pagePopup;
    std::string garageCarsHash;
    Action onSceneStarted;
    Action loadRewardedVideo;
};

}  // namespace game
