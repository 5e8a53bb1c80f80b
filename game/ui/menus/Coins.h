#pragma once
// The coins counter of the menu screens: the balance, redrawn on every change.
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Text;
}

namespace game {

class Coins : public engine::Component {
public:
    void SetCoinsText(engine::Text* text) { coinsText = text; }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void UpdateCoins();

private:
    engine::Text* coinsText = nullptr;
    engine::Subscription coinsUpdated;
};

}  // namespace game
