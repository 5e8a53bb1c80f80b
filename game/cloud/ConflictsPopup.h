#pragma once
// The conflicts popup: one row per version (this device's first, then the
// cloud's), each with its coins, tracks, cars, favourites and date; tapping a row keeps
// that version. No automatic sync runs while it is open, and taps on rows
// are ignored while a choice is being applied.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/cloud/CloudScreenManagers.h"
#include "game/persistence/DateTime.h"
#include "game/ui/IDisplayable.h"
#include "game/ui/Message.h"

namespace engine {
class Culture;
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class ConflictItem;
class Popup;
struct Catalogue;
struct CloudSaveData;

class ConflictsPopup : public engine::Component, public IDisplayable {
public:
    void SetManagers(CloudScreenManagers m) { managers = std::move(m); }
    struct Parts {
        engine::GameObject* conflictsGroup = nullptr;
        std::function<ConflictItem&(engine::GameObject& group)> conflictItemPrefab;
        engine::RectTransform* conflictsBox = nullptr;
        float boxLongerHeight = 0.0f;
        Message workingMessage;
        Message resolvingWarningMessage;
        Message resolvingErrorMessage;
    };
    // Reads the box height as laid out.
    void SetParts(Parts p);

    void Awake() override;
    void OnShow() override;
    void OnHide() override;

    void Refresh();
    void Select(std::int32_t index);

    [[nodiscard]] bool ChoicePending() const { return choicePending; }
    // The favourite cars of a version by their catalogue names (ids the catalogue lacks as they are).
    [[nodiscard]] static std::string FavouriteNames(const CloudSaveData& data, const Catalogue& catalogue);
    // A cloud version's date: "dd MMM yyyy H:mm" in the game's language, upper case.
    [[nodiscard]] static std::string VersionDate(const DateTime& savedAt, const engine::Culture& culture);

private:
    CloudScreenManagers managers;
    void OnResolved(int result);

    Parts parts;
    engine::Ref<Popup> popup;
    float boxOriginalHeight = 0.0f;
    bool choicePending = false;
};

}  // namespace game
