#pragma once
// One version in the conflicts popup: its coins, tracks and cars, its
// favourite cars (versions often differ only there) and when it was written,
// or the corrupt look when it could not be read. A tap keeps it.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class ConflictsPopup;

class ConflictItem : public engine::Component {
public:
    struct Parts {
        engine::Text* coinsText = nullptr;
        engine::Text* tracksText = nullptr;
        engine::Text* carsText = nullptr;
        engine::Text* dateText = nullptr;
        engine::Text* favouritesText = nullptr;
        engine::GameObject* goodGroup = nullptr;
        engine::GameObject* corruptGroup = nullptr;
    };
    void SetParts(Parts p);

    void Awake() override;

    // The version's position in CloudSaveManager::GetConflicts; "N/A" without a date.
    void SetInfo(std::int32_t index, const std::optional<std::string>& info);
    void SetData(std::int32_t coins, std::int32_t tracks, std::int32_t cars);
    // The favourite cars' names, as one line (empty: none).
    void SetFavourites(const std::string& names);
    void Select();

    [[nodiscard]] std::int32_t Index() const { return index; }

private:
    Parts parts;
    std::int32_t index = 0;
    engine::Ref<ConflictsPopup> conflictsPopup;
};

}  // namespace game
