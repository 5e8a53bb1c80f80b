/*
 * Folds the enabled CanvasGroups on an object and its ancestors into one state: alphas multiply
 * (0.5 under 0.5 gives 0.25), and a single false switches that flag off.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

GroupState GroupStateOf(const GameObject& object) {
    GroupState state;
    for (const Transform* t = &object.transform(); t != nullptr; t = t->Parent()) {
        for (const auto* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            state.alpha *= g->Alpha();
            state.interactable = state.interactable && g->Interactable();
            state.blocksRaycasts = state.blocksRaycasts && g->BlocksRaycasts();
        }
    }
    return state;
}

}  // namespace engine
