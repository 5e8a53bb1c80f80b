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

class AudioManager;
class Garage;
class GameManager;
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

    // What the menu works with, from the scene's builder: the game manager
    // (messages, saving, games in session, and its cloud save for the sync
    // on resume and a save after the favourites changed), the music, and the
    // ads' rewarded video preload. A missing one is skipped. The review
    // prompt is ReviewPrompt's.
    struct Parts {
        engine::Ref<GameManager> game;
        engine::Ref<AudioManager> audio;
        Action loadRewardedVideo;
    };
    void SetParts(Parts p) { parts = std::move(p); }

private:
    engine::Ref<Garage> garage;
    engine::Ref<TracksCarousel> tracksCarousel;
    engine::Ref<PagePopup> pagePopup;
    std::string garageCarsHash;
    Action onSceneStarted;
    Parts parts;
};

}  // namespace game
