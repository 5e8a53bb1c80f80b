/*
 * Runs the popup's opening and closing through an animator. Show and Hide set the boolean
 * "Visible"; the state behaviours report back through Opened and Closed as the animation leaves a
 * state. Input follows a different rhythm from the open flag: it comes on in Show, but goes off in
 * Closed.
 */
#include "app/GalleryPopup.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/FadeAnimation.h"

namespace app::gallery {
namespace {

// Behaviours belong to the shared controller, not to one popup, so they hold no state and find the
// popup on the animator's own object.
class OnOpen : public engine::StateBehaviour {
public:
    void OnStateExit(engine::Animator& a) override {
        if (auto* p = a.gameObject().GetComponent<GalleryPopup>()) p->Opened();
    }
};

class OnClose : public engine::StateBehaviour {
public:
    void OnStateExit(engine::Animator& a) override {
        if (auto* p = a.gameObject().GetComponent<GalleryPopup>()) p->Closed();
    }
};

}  // namespace

std::shared_ptr<const engine::AnimatorController> GalleryPopup::Controller() {
    // Built on the first call and shared by every popup that asks for it.
    static const auto controller = [] {
        using engine::AnimProperty;
        using engine::Curve;
        game::FadeStates states;
        auto c = game::FadeController({.hidden = "Closed",
                                       .showing = "Opening",
                                       .shown = "Open",
                                       .hiding = "Closing",
                                       .inSeconds = 0.35f,
                                       .alphaInSeconds = 0.2f,
                                       .outSeconds = 0.22f,
                                       .scaled = "Window",
                                       .hiddenScale = 0.6f,
                                       .outScale = 0.85f},
                                      &states);
        states.showing->Behaviour(std::make_shared<OnOpen>());
        // Keeps the window at full size while open, after it has grown from 0.6.
        states.shown->Hold("Window", AnimProperty::Scale, 1.0f);
        states.hiding->Behaviour(std::make_shared<OnClose>());
        return std::shared_ptr<const engine::AnimatorController>(c);
    }();
    return controller;
}

// A popup that has not been shown must not catch taps meant for the screen beneath it.
void GalleryPopup::Awake() { SetInput(false); }

void GalleryPopup::SetInput(bool on) {
    if (auto* g = gameObject().GetComponent<engine::CanvasGroup>()) {
        g->SetInteractable(on);
        g->SetBlocksRaycasts(on);
    }
}

void GalleryPopup::Show() {
    if (!gameObject().ActiveSelf()) gameObject().SetActive(true);
    // Visible and taking input from now until the closing animation has ended.
    SetInput(true);
    if (auto* a = gameObject().GetComponent<engine::Animator>()) a->SetBool("Visible", true);
}

// Input and IsOpen are left alone here; both change in Closed, once the fade has finished.
void GalleryPopup::Hide() {
    if (auto* a = gameObject().GetComponent<engine::Animator>()) a->SetBool("Visible", false);
}

void GalleryPopup::Closed() {
    open_ = false;
    SetInput(false);
}

}  // namespace app::gallery
