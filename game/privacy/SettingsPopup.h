#pragma once
// The settings popup: music and sounds (their own switches), the
// personalised-ads choice (only for a player who has made one on the consent
// screen), clearing the analytics data, and close.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/ui/Message.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Toggle;
}  // namespace engine

namespace game {

class SettingsPopup : public engine::Component {
public:
    struct Parts {
        engine::GameObject* personalisedAdsContainer = nullptr;
        engine::Toggle* personalisedAdsCheckbox = nullptr;
        engine::Button* clearDataButton = nullptr;
        Message analyticsClearedMessage;
        // Without the container these move up by its height and the card shrinks.
        engine::RectTransform* window = nullptr;
        std::vector<engine::RectTransform*> below;
        float containerHeight = 0.0f;
    };
    void SetParts(Parts parts);

    void Start() override;
    void PersonalisedAdsChanged(bool value);
    void ClearAnalyticsData();

private:
    Parts parts;
    engine::Subscription checkboxChanges;
    engine::Subscription clearClicks;
};

}  // namespace game
