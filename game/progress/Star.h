#pragma once
// One star icon of a rating: `body` is the object that shows the filled star.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class Star : public engine::Component {
public:
    engine::Ref<engine::GameObject> body;

    // Shows or hides the filled star.
    void Filled(bool value);

    // A star icon of `size` reference units under parent: the empty star with
    // the filled one (its body) on top, filled at first.
    static Star& Create(engine::GameObject* parent, float size);
};

}  // namespace game
