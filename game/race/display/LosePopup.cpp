/*
 * Fills and runs the game-over popup: result, stars, coins earned, and either the next track and
 * car to save for or, on a practice track, a table of points by number of cars. Show takes
 * everything from the race as it ended and keeps the coins earned and the goal names, which the
 * later steps reuse. Coins reach the goal items through CoinsDisplayed, once for the race and
 * again if extra coins are granted. The cloud prompts run beside this: they are shown on request
 * and withdrawn on a sync status change, a restart or the start of conflict resolving.
 */
#include "game/race/display/LosePopup.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Text.h"
#include "game/cloud/CloudSaveManager.h"
#include "game/core/Saturate.h"
#include "game/core/Scene.h"
#include "game/progress/Cars.h"
#include "game/progress/Star.h"
#include "game/progress/Tracks.h"
#include "game/race/display/LosePopupCoins.h"
#include "game/race/display/LosePopupExtraCoins.h"
#include "game/race/display/PurchasableNextItem.h"
#include "game/race/scene/Game.h"
#include "game/race/track/TrackPrefab.h"
#include "game/services/Analytics.h"
#include "game/ui/Popup.h"

namespace game {
namespace {

// Takes null, so a popup can be built without some of its containers.
void SetActive(engine::GameObject* object, bool value) {
    if (object != nullptr) object->SetActive(value);
}

}  // namespace

void LosePopup::Awake() {
    popup = gameObject().GetComponent<Popup>();
    statusChanged = CloudSaveManager::OnStatusChanged().Subscribe([this] { SyncStatusUpdated(); });
}

// The handler holds a bare pointer to this popup, so the subscription must not outlive it.
void LosePopup::OnDestroy() { statusChanged.Reset(); }

void LosePopup::SetServices(const RaceServices& given) {
    services = given;
    // Reaches the extra coins offer only if the parts are already set.
    if (parts.extraCoins != nullptr) parts.extraCoins->SetServices(services);
}

// Expects the total from before the race and the race's earnings separately: the goals are chosen
// by the first, and the second is then added to them. Without a race the popup still opens, with
// zeros and an empty heading.
void LosePopup::Show(std::int32_t totalCoinsBefore, std::int32_t earned, bool newHighScore, AdsManager::AdAction adAction) {
    // 1. The race as it ended.
    const Game* game = services.race.Get();
    const Track* track = game != nullptr ? game->GetCurrentTrack() : nullptr;
    const std::int32_t time = game != nullptr ? game->GameTime() : 0;
    const std::int32_t score = game != nullptr ? game->TotalPoints() : 0;
    const bool practice = track != nullptr && track->IsPracticeTrack();
    // 2.
    if (parts.headingText != nullptr) parts.headingText->SetText(track != nullptr ? track->name : std::string());
    // Both are kept beyond this call: the coins are needed again by CoinsDisplayed and
    // ExtraCoinsAdded.
    loadedAd = adAction == AdsManager::AdAction::LevelAd;
    coinsEarned = earned;
    // 3.
    SetActive(parts.normalModeContainer, !practice);
    SetActive(parts.practiceModeContainer, practice);
    if (practice) {
        // 4. The table instead of the goals.
        if (parts.nextTrackItem != nullptr) parts.nextTrackItem->Active(false);
        if (parts.nextCarItem != nullptr) parts.nextCarItem->Active(false);
        SetActive(parts.highscoreGap, false);
        SetActive(parts.highscoreContainer, false);
        SetActive(parts.purchasableItemsContainer, false);
        PracticeResults(game != nullptr ? game->PointsPerCar() : std::map<std::int32_t, std::int32_t>{});
    } else {
        // 5. The numbers and the goals as they were before the race.
        if (parts.scoreText != nullptr) parts.scoreText->SetText(std::to_string(score));
        if (parts.timeText != nullptr) parts.timeText->SetText(GetFormattedTime(time));
        if (parts.carsText != nullptr) {
            const TrackPrefab* prefab = game != nullptr ? game->GetTrackPrefab() : nullptr;
            const int maxCars = prefab != nullptr ? prefab->MaxCars() : 0;
            parts.carsText->SetText(std::to_string(game != nullptr ? game->CarsCount() : 0) + "/" + std::to_string(maxCars));
        }
        SetActive(parts.highscoreContainer, newHighScore);
        SetActive(parts.highscoreGap, newHighScore);
        const Tracks* tracks = services.tracks.Get();
        const Cars* cars = services.cars.Get();
        // Chosen by the coins before the race, so a goal the race has just reached is still the
        // one shown, and the player sees it being reached.
        const Track* nextTrack = tracks != nullptr ? tracks->GetNextPurchasable(totalCoinsBefore) : nullptr;
        const Car* nextCar = cars != nullptr ? cars->GetNextPurchasable(totalCoinsBefore) : nullptr;
        SetActive(parts.purchasableItemsContainer, nextTrack != nullptr || nextCar != nullptr);
        // The names are kept because the labels are written again when extra coins arrive. An
        // empty name means there is no such goal, and its labels are left alone.
        nextTrackName = nextTrack != nullptr ? nextTrack->name : std::string();
        nextCarName = nextCar != nullptr ? nextCar->name : std::string();
        engine::Ref<LosePopup> self(this);
        if (PurchasableNextItem* item = parts.nextTrackItem) {
            item->Active(nextTrack != nullptr);
            if (nextTrack != nullptr) {
                // The button may be pressed much later, so it keeps a copy of the id and a checked
                // reference to the popup rather than bare pointers.
                item->SetData(totalCoinsBefore, nextTrack->price, [self, id = nextTrack->id] {
                    if (LosePopup* p = self.Get()) p->GoToTrack(id);
                });
            }
        }
        if (PurchasableNextItem* item = parts.nextCarItem) {
            item->Active(nextCar != nullptr);
            if (nextCar != nullptr) {
                item->SetData(totalCoinsBefore, nextCar->price, [self, id = nextCar->id] {
                    if (LosePopup* p = self.Get()) p->GoToCar(id);
                });
            }
        }
        // With 80 coins before and 30 earned the labels are written for 110. Negative earnings
        // count as 0, and the sum stops at the type's limit instead of wrapping.
        UpdateNextItemLabels(SaturatingAdd(totalCoinsBefore, std::max(earned, 0)));
    }
    // 6-7. Stars, on practice tracks too.
    const int stars = track != nullptr ? std::clamp(track->GetStars(score), 0, 3) : 0;
    // With 2 stars, slots 0 and 1 are filled and slot 2 is empty. The star count is held to 0 to
    // 3, whatever the track returns.
    for (std::size_t i = 0; i < parts.stars.size(); ++i) {
        if (parts.stars[i] != nullptr) parts.stars[i]->Filled(static_cast<int>(i) < stars);
    }
    if (parts.starsAnimator != nullptr) parts.starsAnimator->Play("Pop");
    if (parts.messageText != nullptr) {
        const std::size_t index = static_cast<std::size_t>(stars);
        // The messages are indexed by the star count, so the first is for no stars. One that is
        // missing or unset leaves the text empty.
        parts.messageText->SetText(index < parts.messages.size() && parts.messages[index].IsSet()
                                       ? parts.messages[index].LocalizedText()
                                       : std::string());
    }
    // The window is told whether the extra coins offer is coming before the popup opens, so the
    // room for it can be settled beforehand.
    if (parts.fitWindow) parts.fitWindow(adAction == AdsManager::AdAction::ExtraCoins);
    // 8. A level ad on its way: the spinner instead of the buttons.
    ButtonsEnabled(!loadedAd);
    // 9. The coins.
    const bool anyCoins = earned > 0;
    SetActive(parts.coinsContainer, anyCoins);
    if (anyCoins && parts.coinsText != nullptr) parts.coinsText->SetText(engine::Localization::FormatN0(earned));
    // 10-11.
    if (popup != nullptr) {
        engine::Ref<LosePopup> self(this);
        // The offer waits for the popup's callback instead of appearing at once, and only the
        // extra coins action brings it up.
        popup->ShowWithCallback([self, adAction, earned] {
            LosePopup* p = self.Get();
            if (p == nullptr || adAction != AdsManager::AdAction::ExtraCoins || p->parts.extraCoins == nullptr) return;
            p->parts.extraCoins->gameObject().SetActive(true);
            p->parts.extraCoins->Offer(earned);
        });
    }
    // The goal items get their coins directly only when there is nothing to show or no coin
    // display. With a display, DisplayCoins starts instead and CoinsDisplayed is not called from
    // here.
    if (!anyCoins) {
        CoinsDisplayed();
    } else if (parts.popupCoins != nullptr) {
        parts.popupCoins->DisplayCoins(earned);
    } else {
        CoinsDisplayed();
    }
}

// Expects the total including the race's coins, and remembers it so that ExtraCoinsAdded can build
// on it.
void LosePopup::UpdateNextItemLabels(std::int32_t after) {
    coinsAfter = after;
    using engine::Localization;
    // Generic over the last argument, because the following item is a track in one call and a car
    // in the other. It is the next one still out of reach at the new total: if 110 coins reach a
    // goal at 100, the note names what comes after 110, or says that all is in reach.
    const auto labels = [after](const char* titleKey, const std::string& name, const auto* following) {
        PurchasableNextItem::Labels l;
        l.title = Localization::Text(titleKey);
        l.name = name;
        l.reachedTitle = Localization::Text("lose.readyToUnlock");
        l.reachedNote = following != nullptr ? Localization::Fill(Localization::Text("lose.upNext"), "{name}", following->name)
                                             : Localization::Text("lose.allInReach");
        return l;
    };
    const Tracks* tracks = services.tracks.Get();
    const Cars* cars = services.cars.Get();
    if (parts.nextTrackItem != nullptr && !nextTrackName.empty()) {
        parts.nextTrackItem->SetLabels(
            labels("lose.nextTrack", nextTrackName, tracks != nullptr ? tracks->GetNextPurchasable(after) : nullptr));
    }
    if (parts.nextCarItem != nullptr && !nextCarName.empty()) {
        parts.nextCarItem->SetLabels(
            labels("lose.nextCar", nextCarName, cars != nullptr ? cars->GetNextPurchasable(after) : nullptr));
    }
}

// Buttons and spinner are opposites here. The goal items can be pressed too, so they are locked
// along with the buttons while a level ad is on its way.
void LosePopup::ButtonsEnabled(bool value) {
    SetActive(parts.buttonsContainer, value);
    SetActive(parts.spinnerContainer, !value);
    if (parts.nextTrackItem != nullptr) parts.nextTrackItem->Interactable(value);
    if (parts.nextCarItem != nullptr) parts.nextCarItem->Interactable(value);
}

void LosePopup::HideSpinner() { SetActive(parts.spinnerContainer, false); }

// Each call adds the race's coins once more, so it must run exactly once per payout. Items that
// are switched off, as for a goal that does not exist, are passed over.
void LosePopup::CoinsDisplayed() {
    for (PurchasableNextItem* item : {parts.nextTrackItem, parts.nextCarItem}) {
        if (item != nullptr && item->gameObject().ActiveSelf()) item->AddCoins(coinsEarned);
    }
}

void LosePopup::ExtraCoinsAdded() {
    if (AdsManager* ads = services.ads.Get()) ads->ExtraCoinsAdSeen();
    // Doubled in 64 bits, since twice a large 32-bit amount may not fit: 1,500,000,000 becomes
    // 3,000,000,000.
    const std::int64_t doubled = static_cast<std::int64_t>(coinsEarned) * 2;
    if (parts.popupCoins != nullptr) {
        parts.popupCoins->ExtraCoinsAdded(coinsEarned);
    } else if (parts.coinsText != nullptr) {
        parts.coinsText->SetText(engine::Localization::FormatN0(doubled));
    }
    // The bonus equals the race's coins: a total of 110 after earning 30 becomes 140. The stored
    // earnings stay at 30, so the call below adds just the second 30 to the goal items.
    UpdateNextItemLabels(SaturatingAdd(coinsAfter, std::max(coinsEarned, 0)));
    CoinsDisplayed();
}

void LosePopup::RestartGame() {
    if (popup != nullptr) {
        engine::Ref<LosePopup> self(this);
        // The prompts and the offer are cleared in the popup's callback, which checks that the
        // popup still exists.
        popup->HideWithCallback([self] {
            LosePopup* p = self.Get();
            if (p == nullptr) return;
            p->ConflictsPromptVisible(false);
            p->SaveErrorPromptVisible(false);
            if (p->parts.extraCoins != nullptr) p->parts.extraCoins->Visible(false);
        });
    }
    // Kept out of the callback, so the race restarts even when there is no popup component to
    // hide.
    if (Game* game = services.race.Get()) game->Restart();
}

void LosePopup::GoHome() { Scene::LoadScene("MainMenu"); }

void LosePopup::GoToTrack(const std::string& id) {
    Analytics::ButtonPressed("lose_popup_buy_new_track");
    if (parts.openTrack) parts.openTrack(id);
}

// The garage opens without a particular car selected, so the id is not passed on.
void LosePopup::GoToCar(const std::string& /*id*/) {
    Analytics::ButtonPressed("lose_popup_buy_new_car");
    if (parts.openGarage) parts.openGarage();
}

void LosePopup::DisplayConflictsPrompt() { ConflictsPromptVisible(true); }

void LosePopup::DisplaySaveErrorPrompt() {
    if (parts.saveErrorAnimator != nullptr) parts.saveErrorAnimator->gameObject().SetActive(true);
    SaveErrorPromptVisible(true);
}

// To show, the prompt is switched on first, because its animator flag is set only while it is
// active in the scene. To hide, an inactive prompt is left alone rather than woken.
void LosePopup::SetPromptVisible(engine::Animator* prompt, bool v) {
    if (prompt == nullptr) return;
    if (v) prompt->gameObject().SetActive(true);
    if (prompt->gameObject().ActiveInHierarchy()) prompt->SetBool("Visible", v);
}

void LosePopup::ConflictsPromptVisible(bool v) { SetPromptVisible(parts.syncFailedAnimator, v); }

void LosePopup::SaveErrorPromptVisible(bool v) { SetPromptVisible(parts.saveErrorAnimator, v); }

void LosePopup::ResolveSyncConflicts() {
    // The versions take over from the prompt (and open above this popup).
    ConflictsPromptVisible(false);
    if (CloudSaveManager* cloud = services.cloud.Get()) cloud->LoadAndResolveConflicts(parts.conflictsPopup, &gameObject());
}

// Can only withdraw the prompt; showing it is left to DisplayConflictsPrompt. Without a cloud
// manager there is nothing to resolve, so the prompt goes as well.
void LosePopup::SyncStatusUpdated() {
    const CloudSaveManager* cloud = services.cloud.Get();
    if (cloud == nullptr || !cloud->HasConflicts()) ConflictsPromptVisible(false);
}

// Gives one row per number of cars, lowest first, with the lowest numbers merged when there are
// too many. With keys 1 to 8 and a limit of 5 rows, low is 2 and first is 4, giving "2-4", "5",
// "6", "7" and "8". Points made with one car are left out, so a race with only those gives an
// empty table.
std::vector<std::pair<std::string, std::int32_t>> LosePopup::PracticeRows(const std::map<std::int32_t, std::int32_t>& pointsByCar) {
    std::vector<std::pair<std::string, std::int32_t>> list;
    if (pointsByCar.empty()) return list;  // no race yet: an empty table
    // The map is sorted by number of cars, so its ends are the highest and the lowest.
    const std::int32_t max = pointsByCar.rbegin()->first;
    const std::int32_t low = std::max(pointsByCar.begin()->first, 2);
    const std::int32_t first = std::max(low, max - PracticeResultMaxRows + 1);
    const auto pointsOf = [&](std::int32_t n) {
        const auto it = pointsByCar.find(n);
        // A number of cars without an entry still gets its row, with 0 points.
        return it != pointsByCar.end() ? it->second : 0;
    };
    for (std::int32_t n = max; n >= first; --n) {
        std::string label = std::to_string(n);
        std::int64_t points = pointsOf(n);
        // Only the last row handled can be a merged one, and only if numbers were cut off below
        // it; it then takes their points as well.
        if (low < first && n == first) {
            label = std::to_string(low) + "-" + std::to_string(first);
            for (std::int32_t k = first - 1; k >= low; --k) points += pointsOf(k);
        }
        // The loop runs from the highest number down, so inserting at the front puts the rows in
        // rising order. The 64-bit sum is capped to fit the result.
        list.insert(list.begin(), {label, static_cast<std::int32_t>(std::min<std::int64_t>(points, INT32_MAX))});
    }
    return list;
}

void LosePopup::PracticeResults(const std::map<std::int32_t, std::int32_t>& pointsByCar) {
    if (parts.practiceResultRows == nullptr) return;
    // The list is copied first, so that destroying rows cannot disturb the loop over them.
    const std::vector<engine::Transform*> old = parts.practiceResultRows->transform().Children();
    for (engine::Transform* row : old) engine::GameObject::Destroy(row->gameObject());
    // Checked only after the clearing, so old rows go even when there is nothing to build new ones
    // with.
    if (!parts.practiceRow) return;
    int index = 0;
    for (const auto& [label, points] : PracticeRows(pointsByCar)) {
        parts.practiceRow(*parts.practiceResultRows, index++, label, std::to_string(points));
    }
}

// 125 seconds gives "2:05" and a negative time "0:00". There is no hours part, so 3600 gives
// "60:00".
std::string LosePopup::GetFormattedTime(std::int32_t seconds) {
    seconds = std::max(seconds, 0);
    const std::int32_t minutes = seconds / 60;
    const std::int32_t rest = seconds % 60;
    return std::to_string(minutes) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

}  // namespace game
