/*
 * Computes the player's overall progress and rebuilds the results overview from it. Showing the
 * popup, or a track or car event, leads to UpdateStatus, which reads the current tracks, cars and
 * scores afresh and fills whichever parts were set. The static functions hold the rules and work
 * on the lists they are given; the member functions feed them the live ones.
 */
#include "game/progress/ResultsPopup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/manager/GameManager.h"
#include "game/persistence/DataManager.h"
#include "game/progress/Cars.h"
#include "game/progress/ResultCarDot.h"
#include "game/progress/ResultItem.h"
#include "game/progress/Tracks.h"
#include "game/services/Analytics.h"

namespace game {
namespace {

// Without a Tracks instance the list is empty, so the callers need no null test of their own.
std::vector<Track> StandardTracks() {
    const Tracks* tracks = Tracks::Instance();
    return tracks != nullptr ? tracks->GetStandardTracks() : std::vector<Track>{};
}

std::vector<Car> AllCars() {
    const Cars* cars = Cars::Instance();
    return cars != nullptr ? cars->GetAll() : std::vector<Car>{};
}

void ClearChildren(engine::GameObject* container) {
    if (container == nullptr) return;
    for (engine::Transform* child : container->transform().Children()) engine::GameObject::Destroy(child->gameObject());
}

}  // namespace

void ResultsPopup::Awake() {
    // The callbacks hold a Ref instead of a bare pointer, so one that runs after the popup is gone
    // finds null and does nothing.
    engine::Ref<ResultsPopup> self(this);
    auto refresh = [self] {
        if (ResultsPopup* p = self.Get()) p->UpdateStatus();
    };
    tracksUpdated = GameManager::OnTracksUpdated().Subscribe(refresh);
    carsUpdated = GameManager::OnCarsUpdated().Subscribe(refresh);
}

void ResultsPopup::OnDestroy() {
    tracksUpdated.Reset();
    carsUpdated.Reset();
}

void ResultsPopup::OnShow() {
    UpdateStatus();
    Analytics::ButtonPressed("results_popup");
}

// A track counts for up to three points and a car for one. One track with 2 stars, one locked
// track and two unlocked cars give (2 + 0 + 1 + 1) / (3 + 3 + 1 + 1) = 0.5. A locked track adds to
// what is possible but earns nothing, whatever its score.
float ResultsPopup::Progress(const std::vector<Track>& standardTracks, const std::vector<Car>& cars) {
    float earned = 0.0f;
    float possible = 0.0f;
    for (const Track& track : standardTracks) {
        possible += 3.0f;
        if (track.IsUnlocked(true)) earned += static_cast<float>(track.GetStars(DataManager::GetTrackScore(track.id)));
    }
    for (const Car& car : cars) {
        possible += 1.0f;
        if (car.IsUnlocked(true)) earned += 1.0f;
    }
    // An empty catalogue has nothing to show, not a division by zero.
    return possible > 0.0f ? earned / possible : 0.0f;
}

std::int32_t ResultsPopup::CarsPercentage(const std::vector<Car>& cars) {
    if (cars.empty()) return 0;
    float unlocked = 0.0f;
    for (const Car& car : cars) {
        if (car.IsUnlocked(true)) unlocked += 1.0f;
    }
    // Halves go to the even neighbour.
    return static_cast<std::int32_t>(std::nearbyint(unlocked / static_cast<float>(cars.size()) * 100.0f));
}

std::string ResultsPopup::Nickname(const std::vector<game::Nickname>& ladder, float progress) {
    std::string result = "N/A";
    // Below any step of the ladder, so a step at 0 can win. The comparison with best means the
    // ladder need not be sorted: progress 0.42 passes 0, 10, 25 and 40, and 40 wins in any order.
    std::int32_t best = -1;
    for (const game::Nickname& n : ladder) {
        if (n.fromPercentage >= best && static_cast<float>(n.fromPercentage) <= progress * 100.0f) {
            result = n.message.LocalizedText();
            best = n.fromPercentage;
        }
    }
    return result;
}

float ResultsPopup::GetProgress() const { return Progress(StandardTracks(), AllCars()); }
std::int32_t ResultsPopup::GetCarsPercentage() const { return CarsPercentage(AllCars()); }
std::string ResultsPopup::GetNickname(float progress) const { return Nickname(parts.nicknames, progress); }

// Tiles and dots are thrown away and built anew, so each container must be cleared first or every
// refresh would add a second set. A missing part skips its own step and leaves the others working.
void ResultsPopup::UpdateStatus() {
    // 1.
    const float progress = GetProgress();
    if (parts.nicknameText != nullptr) parts.nicknameText->SetText(GetNickname(progress));
    // 2.
    ClearChildren(parts.itemsContainer);
    if (parts.itemsContainer != nullptr && parts.resultItemPrefab) {
        for (const Track& track : StandardTracks()) {
            const std::int32_t score = DataManager::GetTrackScore(track.id);
            parts.resultItemPrefab(*parts.itemsContainer).SetData(track.thumbnail, score, track.GetStars(score), track.IsUnlocked(true));
        }
    }
    // 3.
    ClearChildren(parts.dotsContainer);
    if (parts.dotsContainer != nullptr && parts.carDotPrefab) {
        const std::vector<Car> cars = AllCars();
        std::vector<ResultCarDot*> dots;
        for (std::size_t i = 0; i < cars.size(); ++i) dots.push_back(&parts.carDotPrefab(*parts.dotsContainer));
        std::size_t lit = 0;
        // Dots show a count, not particular cars: with the second and fifth of five cars unlocked,
        // the first two dots light up.
        for (const Car& car : cars) lit += car.IsUnlocked(true) ? 1 : 0;
        for (std::size_t i = 0; i < lit && i < dots.size(); ++i) dots[i]->SetActive(true);
    }
    // 4.
    if (parts.progressBar != nullptr && parts.progressFullBar != nullptr && parts.progressCar != nullptr) {
        // Fixed-size parts: their sizes hold before the first layout too.
        const float icon = parts.progressCar->SizeDelta().x;
        const float full = parts.progressFullBar->SizeDelta().x;
        // The bar starts as wide as the icon, so the icon fits even at 0. With an icon of 64 and a
        // full width of 780, half progress gives 64 + 716 * 0.5 = 422.
        parts.progressBar->SetSizeDelta({icon + (full - icon) * progress, parts.progressBar->SizeDelta().y});
    }
    // 5.
    if (parts.carsProgressText != nullptr) parts.carsProgressText->SetText(std::to_string(GetCarsPercentage()) + "%");
}

}  // namespace game
