/*
 * Runs the popup as a loop of four animator states, with input handled apart from the picture.
 * Show and Hide set the boolean "Visible"; the transitions do the rest, and behaviours on the two
 * moving states call back into GalleryPopup when those states are left. The open flag therefore
 * follows the end of an animation, not the request.
 */
#include "app/GalleryPopup.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/StateBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace app::gallery {
namespace {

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
    static const auto controller = [] {
        using engine::AnimProperty;
        using engine::Curve;
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddBool("Visible");
        // An empty path addresses the animator's own object, while "Window" must match the name of
        // its child.
        c->AddState("Closed").Hold("", AnimProperty::Alpha, 0.0f).Hold("Window", AnimProperty::Scale, 0.6f);
        // The fade is over after 0.2 seconds while the window goes on growing until 0.35.
        c->AddState("Opening", 0.35f)
            .Tween("", AnimProperty::Alpha, 0.0f, 1.0f, Curve::EaseOut(), 0.0f, 0.2f)
            .Tween("Window", AnimProperty::Scale, 0.6f, 1.0f, Curve::BackOut())
            .Behaviour(std::make_shared<OnOpen>());
        c->AddState("Open").Hold("", AnimProperty::Alpha, 1.0f).Hold("Window", AnimProperty::Scale, 1.0f);
        c->AddState("Closing", 0.22f)
            .Tween("", AnimProperty::Alpha, 1.0f, 0.0f, Curve::EaseIn())
            .Tween("Window", AnimProperty::Scale, 1.0f, 0.85f, Curve::EaseIn())
            .Behaviour(std::make_shared<OnClose>());
        c->AddTransition("Closed", "Opening").When("Visible");
        c->AddTransition("Opening", "Open").AtEnd();
        // Checked only in "Open", so a Hide during the opening takes effect once that animation
        // has ended.
        c->AddTransition("Open", "Closing").When("Visible", false);
        c->AddTransition("Closing", "Closed").AtEnd();
        return c;
    }();
    return controller;
}

// The popup starts transparent; without this its unseen backdrop would still catch taps meant for
// the screen below.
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

// Input is left on here, so the fading popup keeps covering the screen; Closed turns it off.
void GalleryPopup::Hide() {
    if (auto* a = gameObject().GetComponent<engine::Animator>()) a->SetBool("Visible", false);
}

void GalleryPopup::Closed() {
    open_ = false;
    SetInput(false);
}

}  // namespace app::gallery
