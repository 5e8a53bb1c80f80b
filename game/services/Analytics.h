#pragma once
// The only way to report an analytics event: one operation per game event,
// so callers never build names or parameters. Each operation reads the game
// values it needs on the calling thread and hands the event to the services'
// background sender; it never waits. Whether anything is kept or sent is
// decided by the collection switch that Initialize sets from the privacy answers.
#include <cstdint>
#include <optional>
#include <string>

namespace game {

class Analytics {
public:
    static constexpr const char* eventRewardedVideoAd = "rewarded_video_ad";
    static constexpr const char* eventExtraCoinsOffered = "extra_coins_offered";
    static constexpr const char* eventSettingMusic = "setting_music";
    static constexpr const char* eventSettingSounds = "setting_sounds";
    static constexpr const char* eventSettingPersonalisedAds = "personalised_ads";
    static constexpr const char* eventPurchasedTrack = "purchased_track";
    static constexpr const char* eventPurchasedCar = "purchased_car";
    static constexpr const char* eventCarFavourited = "car_favourited";
    static constexpr const char* eventButtonPressed = "button_pressed";
    static constexpr const char* eventCloudSaveEnabled = "cloud_save_enabled";
    static constexpr const char* eventCloudSaveConflict = "cloud_save_conflict";
    static constexpr const char* eventUserCoins = "user_coins";
    static constexpr const char* eventReviewAttempted = "review_attempted";
    static constexpr const char* parameterVideosWatchToday = "videos_watched_today";
    static constexpr const char* parameterRemainingCoins = "remaining_coins";
    static constexpr const char* parameterCoins = "coins";
    static constexpr const char* parameterTime = "time";
    static constexpr const char* parameterGamesPlayed = "games_played";
    static constexpr const char* parameterTracks = "tracks";
    static constexpr const char* parameterCars = "cars";
    static constexpr const char* parameterUserAge = "user_age";
    static constexpr const char* parameterUserPersonalizedAds = "user_personalized_ads";
    static constexpr const char* parameterUserUnderConsentAge = "user_under_consent_age";

    // The services' own standard names.
    static constexpr const char* eventLevelEnd = "level_end";
    static constexpr const char* eventEarnVirtualCurrency = "earn_virtual_currency";
    static constexpr const char* parameterLevelName = "level_name";
    static constexpr const char* parameterScore = "score";
    static constexpr const char* parameterContent = "content";
    static constexpr const char* parameterItemId = "item_id";
    static constexpr const char* parameterValue = "value";
    static constexpr const char* parameterVirtualCurrencyName = "virtual_currency_name";

    // Once during start-up, after the services' start.
    static void Initialize();

    static void LevelFinished(const std::string& levelId, std::int32_t score, std::int32_t coins, std::int32_t time,
                              std::int32_t cars);
    static void CoinsEarned(std::int32_t amount);
    // location: "GetCoinsPopup" or "LosePopup".
    static void RewardedVideoWatched(const std::string& location);
    static void ExtraCoinsOffered();
    static void SettingMusic(bool value);
    static void SettingSounds(bool value);
    static void SettingPersonalisedAds(bool value);
    static void PurchasedTrack(const std::string& trackId);
    static void PurchasedCar(const std::string& carId);
    static void CarFavourited(const std::string& carId);
    static void ButtonPressed(const std::string& buttonName);
    static void UserCoins(std::int32_t coins);
    static void UserAge(std::int32_t age);
    static void UserPersonalizedAds(std::optional<bool> value);
    static void CloudSaveEnabled();
    static void CloudSaveConflict();
    static void ReviewAttempted();
    // Empties what is queued and kept, and gives the installation a fresh analytics id.
    static void DeleteData();
};

}  // namespace game
