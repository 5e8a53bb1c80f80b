/*
 * Steps through the lesson's two pages and, once the popup has hidden, prepares the race; the
 * frame rate raised on enabling is put back at that same moment.
 */
#include "game/race/display/TutorialPopup.h"

#include "engine/core/GameObject.h"
#include "engine/render/TrailRenderer.h"
#include "game/core/App.h"
#include "game/race/scene/Game.h"
#include "game/ui/Popup.h"

namespace game {

void TutorialPopup::OnEnable() { App::IncreasedFPS(); }

void TutorialPopup::NextStep() {
    if (step1 != nullptr) step1->SetActive(false);
    if (step2 != nullptr) step2->SetActive(true);
}

void TutorialPopup::CloseAndStartGame() {
    for (engine::TrailRenderer* trail : gameObject().GetComponentsInChildren<engine::TrailRenderer>(true)) {
        engine::GameObject::Destroy(trail->gameObject());
    }
    if (popup == nullptr) return;
    engine::Ref<TutorialPopup> self(this);
    // The callback runs later, so it holds Refs and checks both, as the race or this component may
    // be gone by then.
    popup->HideWithCallback([self, race = game] {
        if (Game* g = race.Get()) g->PrepareGame();
        App::NormalFPS();
        if (TutorialPopup* t = self.Get()) t->gameObject().SetActive(false);
    });
}

void TutorialPopup::SetRace(Game* race) { game = race; }

}  // namespace game
