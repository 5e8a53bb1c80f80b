#pragma once
// Expands and collapses a piece of content by sliding its height between
// 0 and the height it had at creation, with an arrow animator (boolean
// "Active") showing the state. A click during a slide is ignored. Slides run
// in real time, so they finish over a paused race too.
#include "engine/anim/Curve.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class ContentToggle : public engine::Component {
public:
    ContentToggle() : animationCurve(engine::Curve::EaseInOut()) {}

    void SetTargetContent(engine::GameObject* content) { targetContent = content; }
    void SetArrowAnimator(engine::Animator* arrow) { arrowAnimator = arrow; }
    // Expanded; set before the first frame.
    void SetActive(bool expanded) { active = expanded; }
    [[nodiscard]] bool Active() const { return active; }
    void SetAnimationCurve(engine::Curve curve) { animationCurve = std::move(curve); }
    void SetSlideSpeed(float speed) { slideSpeed = speed; }

    // Bound to a button.
    void Click();
    void UpdateStatus(bool animate);
    // The content's final height at once.
    void Toggle();

    [[nodiscard]] bool Busy() const { return busy; }
    [[nodiscard]] float InitialHeight() const { return initialHeight; }

    void Awake() override;
    void Start() override;

private:
    engine::Routine Slide();
    void SetHeight(float height);

    engine::Ref<engine::GameObject> targetContent;
    engine::Animator* arrowAnimator = nullptr;
    bool active = false;
    engine::Curve animationCurve;
    engine::RectTransform* targetRectTransform = nullptr;
    float initialHeight = 0.0f;
    float slideTime = 0.0f;
    float slideSpeed = 3.0f;
    bool busy = false;
};

}  // namespace game
