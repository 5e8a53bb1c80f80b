#pragma once
// The results overview of the main menu: a tile per standard track, a dot
// per car (as many lit as cars are unlocked), a bar over tracks and cars
// together, the share of cars unlocked and a nickname that grows with the
// progress. Refreshed each time it is shown and when tracks or cars change.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/progress/Car.h"
#include "game/progress/Nickname.h"
#include "game/progress/Track.h"
#include "game/ui/IDisplayable.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class ResultCarDot;
class ResultItem;

class ResultsPopup : public engine::Component, public IDisplayable {
public:
    struct Parts {
        engine::Text* nicknameText = nullptr;
        engine::RectTransform* progressFullBar = nullptr;
        engine::RectTransform* progressBar = nullptr;
        engine::RectTransform* progressCar = nullptr;
        engine::GameObject* itemsContainer = nullptr;
        engine::GameObject* dotsContainer = nullptr;
        std::function<ResultItem&(engine::GameObject& container)> resultItemPrefab;
        std::function<ResultCarDot&(engine::GameObject& container)> carDotPrefab;
        engine::Text* carsProgressText = nullptr;
        std::vector<Nickname> nicknames;
    };
    void SetParts(Parts p) { parts = std::move(p); }

    void Awake() override;
    void OnDestroy() override;
    void OnShow() override;
    void OnHide() override {}

    void UpdateStatus();
    [[nodiscard]] float GetProgress() const;
    [[nodiscard]] std::int32_t GetCarsPercentage() const;
    [[nodiscard]] std::string GetNickname(float progress) const;

    // The rules on given lists: earned stars and cars over what could be had (0 with nothing to have).
    [[nodiscard]] static float Progress(const std::vector<Track>& standardTracks, const std::vector<Car>& cars);
    [[nodiscard]] static std::int32_t CarsPercentage(const std::vector<Car>& cars);
    // The highest step reached (the later one among equals); "N/A" when none.
    [[nodiscard]] static std::string Nickname(const std::vector<game::Nickname>& ladder, float progress);

private:
    Parts parts;
    engine::Subscription tracksUpdated;
    engine::Subscription carsUpdated;
};

}  // namespace game
