#pragma once
// An overlay screen: animated opening and closing through the shared popup
// controller (see PopupAnimation.h), one-shot callbacks run when it has
// opened and when it has closed, a dimming background, and stacking on top
// of the popup it was opened from (that one is pushed back until this one
// hides). From Show until the closing animation has ended the popup is
// visible and takes input; only Closed makes it invisible and inert.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace game {

class Panel;

class Popup : public engine::Component {
public:
    using Callback = std::function<void()>;

    // The dimming backdrop behind the popup.
    void SetBackground(engine::GameObject* backdrop) { background = backdrop; }
    [[nodiscard]] engine::GameObject* Background() const { return background.Get(); }

    // popupFrom: an object carrying the Popup this one is opened from, or null.
    void Show(engine::GameObject* popupFrom = nullptr);
    void Show(Popup& popupFrom);
    void ShowWithCallback(Callback callback);
    void Hide();
    void HideWithCallback(Callback callback);
    void Minimise();
    void Maximise();

    // Called by the animation-state behaviours when the opening / closing animation ends.
    void Opened();
    void Closed();

    // A pending closed callback is dropped (a popup taken back into use while it closes).
    void CancelClosedCallback() { onPopupClosed = nullptr; }

    [[nodiscard]] Popup* ReturnToPopup() const { return returnToPopup.Get(); }
    [[nodiscard]] engine::Animator* GetAnimator() const { return animator; }
    [[nodiscard]] Panel* GetPanel() const { return panel; }
    // "Visible" is set: opening or open (not closing or closed).
    [[nodiscard]] bool IsShown() const;

    void Awake() override;

private:
    void Find();

    engine::Ref<engine::GameObject> background;
    engine::Animator* animator = nullptr;
    Panel* panel = nullptr;
    engine::Ref<Popup> returnToPopup;
    Callback onPopupClosed;
    Callback onPopupOpened;
};

}  // namespace game
