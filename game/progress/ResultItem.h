#pragma once
// One track tile of the results overview: the track's picture, and its best
// score with stars, or a lock.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/progress/Picture.h"

namespace engine {
class GameObject;
class Graphic;
class Text;
}  // namespace engine

namespace game {

class PictureImage;

class ResultItem : public engine::Component {
public:
    struct Parts {
        PictureImage* trackImage = nullptr;
        engine::Text* scoreText = nullptr;
        std::vector<engine::Graphic*> starsImages;  // images or star glyphs
        engine::Color starActiveColor = engine::Color::Hex(0xFFB020);
        engine::GameObject* starsContainer = nullptr;
        engine::GameObject* lockImage = nullptr;
    };
    // The stars' colour as built is the colour of a star not earned.
    void SetParts(Parts p);
    void Awake() override;
    void SetData(PicturePtr image, std::int32_t score, int stars, bool unlocked);

private:
    Parts parts;
    engine::Color starInactiveColor{};
};

}  // namespace game
