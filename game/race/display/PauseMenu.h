#pragma once
// The pause popup's content: title, sound switches, resume and restart. Once
// the race is over there is nothing to resume: the resume button goes, the
// restart button takes its place, the window shrinks by one row and the
// title says the race is over.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class PauseMenu : public engine::Component {
public:
    struct Parts {
        engine::RectTransform* window = nullptr;
        engine::Text* title = nullptr;
        engine::GameObject* resume = nullptr;
        engine::RectTransform* restart = nullptr;
        std::string pausedTitle;
        std::string overTitle;
    };
    void SetParts(Parts p);
    void SetRaceOver(bool over);
    [[nodiscard]] bool RaceOver() const { return raceOver; }

private:
    Parts parts;
    float fullHeight = 0.0f;
    float restartY = 0.0f;
    float resumeY = 0.0f;
    bool raceOver = false;
};

}  // namespace game
