#pragma once
// The cloud popup: switches cloud save on (sign-in) or off (sign-out), and
// while it is on shows the player's account and when the progress was last
// synchronised. The platform name is the games service's own.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/cloud/CloudScreenManagers.h"
#include "game/persistence/DateTime.h"
#include "game/ui/IDisplayable.h"
#include "game/ui/Message.h"

namespace engine {
class Culture;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class CloudSyncPopup : public engine::Component, public IDisplayable {
public:
    void SetManagers(CloudScreenManagers m) { managers = std::move(m); }
    struct Parts {
        engine::GameObject* disabledGroup = nullptr;
        engine::GameObject* enabledGroup = nullptr;
        engine::GameObject* lastSyncedGroup = nullptr;
        engine::Text* introText = nullptr;
        std::string introTemplate;  // with "{platform}"
        engine::Text* platformText = nullptr;
        engine::Text* usernameText = nullptr;
        engine::Text* lastSyncedText = nullptr;
        Message signInFailedMessage;
        Message signOutFailedMessage;
    };
    void SetParts(Parts p) { parts = std::move(p); }

    void OnShow() override;
    void OnHide() override;
    void OnDestroy() override;
    // A sync that changes no status raises nothing: the line follows the time itself.
    void Update() override;

    void Refresh();
    void EnableSync();
    void DisableSync();

    // The last-sync line: "a minute ago" style when the game speaks English,
    // otherwise "HH:mm" today and "dd MMM HH:mm" before, in `culture`; upper case.
    [[nodiscard]] static std::string LastSyncedText(const DateTime& lastSync, const DateTime& now,
                                                    bool english, const engine::Culture& culture);

private:
    CloudScreenManagers managers;
    void OnAnswer(bool failed, const Message& failure);

    Parts parts;
    engine::Subscription statusChanged;
    bool shown = false;
    std::optional<DateTime> shownSync;  // the sync the line was last set for
};

}  // namespace game
