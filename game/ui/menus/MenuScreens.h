#pragma once
// Builders of the main menu's parts (what an editor would have saved).
#include <functional>

namespace engine {
class GameObject;
}

namespace game {

class Garage;
class GetCoinsPopup;
class ITrackSlide;
class UnlockTrackPopup;

struct MenuScreens {
    // Carousel slide templates, built under the strip.
    static ITrackSlide& StandardSlide(engine::GameObject& strip);
    static ITrackSlide& PracticeSlide(engine::GameObject& strip);
    static UnlockTrackPopup& UnlockTrackPopupView(engine::GameObject& canvas);
    // The garage panel with its grid, tutorial and unlock popup; closed at first.
    // Its close button calls close (the main menu hides it).
    static Garage& GarageView(engine::GameObject& canvas, std::function<void()> close = nullptr);
    // Rewarded videos for coins, within the daily limit.
    static GetCoinsPopup& GetCoinsView(engine::GameObject& canvas);
};

}  // namespace game
