#pragma once
// Transparency and input for a whole subtree: alphas multiply down the tree;
// a group that is not interactable makes every control below it inert; one
// that does not block input lets pointers pass through its subtree. A subtree
// whose combined alpha is 0 takes no input either: what the player cannot see
// cannot catch a tap.
#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/LayoutVersion.h"
#include "engine/ui/UiKinds.h"

namespace engine {

class CanvasGroup : public Component {
public:
    CanvasGroup() { AddKindBits(UiKinds::CanvasGroup); }
    [[nodiscard]] float Alpha() const { return alpha_; }
    void SetAlpha(float alpha) { LayoutVersion::Set(alpha_, std::clamp(alpha, 0.0f, 1.0f)); }
    [[nodiscard]] bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { LayoutVersion::Set(interactable_, v); }
    [[nodiscard]] bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { LayoutVersion::Set(blocksRaycasts_, v); }

private:

    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

class GameObject;
// The combined state of the groups above an object (its own included).
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
[[nodiscard]] GroupState GroupStateOf(const GameObject& object);

}  // namespace engine
