#pragma once
// Keeps a link's underline as wide as its text: texts differ by language and
// shrink to fit, so a fixed line would stick out of short words.
#include "engine/core/Component.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class UnderlineFit : public engine::Component {
public:
    void SetParts(const engine::Text* text, engine::RectTransform* line);
    void LateUpdate() override;

private:
    const engine::Text* text_ = nullptr;
    engine::RectTransform* line_ = nullptr;
};

}  // namespace game
