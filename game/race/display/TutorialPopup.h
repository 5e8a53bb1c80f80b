#pragma once
// The two pages shown before the very first race: how to slow a car, and how
// points and crashes work. Closing it starts the race.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class Game;
class Popup;

class TutorialPopup : public engine::Component {
public:
    void SetSteps(engine::GameObject* first, engine::GameObject* second) {
        step1 = first;
        step2 = second;
    }
    void SetPopup(Popup* p) { popup = p; }
    // The race that starts when the lesson closes.
    void SetRace(Game* race);
    void NextStep();
    void CloseAndStartGame();
    [[nodiscard]] Popup* GetPopup() const { return popup; }

    void OnEnable() override;

private:
    engine::GameObject* step1 = nullptr;
    engine::GameObject* step2 = nullptr;
    Popup* popup = nullptr;
    engine::Ref<Game> game;
};

}  // namespace game
