#pragma once
// Builders of the main menu's parts (what an editor would have saved).
namespace engine {
class GameObject;
}

namespace game {

class CloudSyncButton;
class CloudSyncPopup;
class ConflictsPopup;
class Garage;
class GetCoinsPopup;
class ITrackSlide;
class ResultsPopup;
class Popup;
class UnlockTrackPopup;

struct MenuScreens {
    // Carousel slide templates, built under the strip.
    static ITrackSlide& StandardSlide(engine::GameObject& strip);
    static ITrackSlide& PracticeSlide(engine::GameObject& strip);
    static UnlockTrackPopup& UnlockTrackPopupView(engine::GameObject& canvas);
    // The garage panel with its grid, tutorial and unlock popup; closed at first.
    static Garage& GarageView(engine::GameObject& canvas);
    static ResultsPopup& ResultsView(engine::GameObject& canvas);
    // Rewarded videos for coins, within the daily limit.
    static GetCoinsPopup& GetCoinsView(engine::GameObject& canvas);
    // The cloud popups, closed at first, and the cloud button in the top row.
    static CloudSyncPopup& CloudSyncPopupView(engine::GameObject& canvas);
    static ConflictsPopup& ConflictsPopupView(engine::GameObject& canvas);
    static CloudSyncButton& CloudButton(engine::GameObject& row, Popup& cloudSyncPopup, Popup& conflictsPopup);
};

}  // namespace game
