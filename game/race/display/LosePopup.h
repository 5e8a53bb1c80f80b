#pragma once
// The popup that closes every race: the track's title, stars and their
// message, score, time, cars, a new-best badge, the coins counting up and
// the progress towards the next track and car (on a practice track a table
// of points by number of cars instead); restart, home, the extra-coins
// offer, and the two cloud prompts the race end may raise.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Templates.h"
#include "engine/locale/Message.h"
#include "game/ads/AdsManager.h"
#include "game/race/display/RaceServices.h"

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class Game;
class LosePopupCoins;
class LosePopupExtraCoins;
class Popup;
class PurchasableNextItem;
class Star;

class LosePopup : public engine::Component {
public:
    static constexpr int PracticeResultMaxRows = 6;

    struct Parts {
        engine::Text* headingText = nullptr;
        engine::Text* messageText = nullptr;
        engine::Text* scoreText = nullptr;
        engine::Text* timeText = nullptr;
        engine::Text* carsText = nullptr;
        engine::Text* coinsText = nullptr;
        std::vector<Star*> stars;
        engine::Animator* starsAnimator = nullptr;  // state "Pop": the stars pop in
        engine::GameObject* highscoreContainer = nullptr;
        engine::GameObject* highscoreGap = nullptr;
        engine::GameObject* coinsContainer = nullptr;
        engine::GameObject* buttonsContainer = nullptr;
        engine::GameObject* spinnerContainer = nullptr;
        engine::GameObject* normalModeContainer = nullptr;
        engine::GameObject* practiceModeContainer = nullptr;
        engine::GameObject* purchasableItemsContainer = nullptr;
        engine::GameObject* practiceResultRows = nullptr;
        engine::Animator* syncFailedAnimator = nullptr;
        engine::Animator* saveErrorAnimator = nullptr;
        Popup* conflictsPopup = nullptr;
        PurchasableNextItem* nextTrackItem = nullptr;
        PurchasableNextItem* nextCarItem = nullptr;
        LosePopupCoins* popupCoins = nullptr;
        LosePopupExtraCoins* extraCoins = nullptr;
        // Builds practice row number `index` (from 0, top first) under its parent with (cars, points).
        std::function<void(engine::GameObject& parent, int index, const std::string& cars, const std::string& points)>
            practiceRow;
        std::vector<engine::Message> messages;  // for 0, 1, 2 and 3 stars
        // The way to the main menu opened on a track, or on the garage.
        std::function<void(const std::string& trackId)> openTrack;
        std::function<void()> openGarage;
        // Sizes the window to what it shows: room for the extra-coins offer or not.
        std::function<void(bool withOffer)> fitWindow;
    };
    void SetParts(Parts p) { parts = std::move(p); }
    // Also hands them to the extra-coins offer.
    void SetServices(const RaceServices& given);
    [[nodiscard]] Game* Race() const { return services.race.Get(); }
    [[nodiscard]] const Parts& GetParts() const { return parts; }

    void Show(std::int32_t totalCoinsBefore, std::int32_t coinsEarned, bool newHighScore, AdsManager::AdAction adAction);
    void ButtonsEnabled(bool value);
    void HideSpinner();
    void CoinsDisplayed();
    void ExtraCoinsAdded();
    void RestartGame();
    void GoHome();
    void GoToTrack(const std::string& id);
    void GoToCar(const std::string& id);
    void DisplayConflictsPrompt();
    void DisplaySaveErrorPrompt();
    void ConflictsPromptVisible(bool v);
    void SaveErrorPromptVisible(bool v);
    void ResolveSyncConflicts();
    void SyncStatusUpdated();

    // The practice table's rows, lowest number of cars first: (label, points).
    [[nodiscard]] static std::vector<std::pair<std::string, std::int32_t>> PracticeRows(
        const std::map<std::int32_t, std::int32_t>& pointsByCar);
    void PracticeResults(const std::map<std::int32_t, std::int32_t>& pointsByCar);
    // Minutes, ":" and two-digit seconds: 75 → "1:15".
    [[nodiscard]] static std::string GetFormattedTime(std::int32_t seconds);

    [[nodiscard]] bool LoadedAd() const { return loadedAd; }
    [[nodiscard]] std::int32_t CoinsEarned() const { return coinsEarned; }
    [[nodiscard]] Popup* GetPopup() const { return popup; }

    void Awake() override;
    void OnDestroy() override;

private:
    void SetPromptVisible(engine::Animator* prompt, bool v);
    // The next-item rows' names, and the items they move on to at this balance.
    void UpdateNextItemLabels(std::int32_t coinsAfter);

    Parts parts;
    RaceServices services;
    Popup* popup = nullptr;
    bool loadedAd = false;
    std::int32_t coinsEarned = 0;
    std::int32_t coinsAfter = 0;  // the balance once the race (and any extra coins) is paid
    std::string nextTrackName;
    std::string nextCarName;
    engine::Subscription statusChanged;
};

}  // namespace game
