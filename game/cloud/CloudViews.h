#pragma once
// Builders of the cloud save's screens (what an editor would have saved):
// the sync popup and the conflicts popup, closed at first, and the cloud
// button of the main menu's top row with its waiting-choice mark.
namespace engine {
class GameObject;
}

namespace game {

class CloudSyncButton;
class CloudSyncPopup;
class ConflictsPopup;
class Popup;

struct CloudViews {
    static CloudSyncPopup& CloudSyncPopupView(engine::GameObject& canvas);
    static ConflictsPopup& ConflictsPopupView(engine::GameObject& canvas);
    static CloudSyncButton& CloudButton(engine::GameObject& row, Popup& cloudSyncPopup, Popup& conflictsPopup);
};

}  // namespace game
