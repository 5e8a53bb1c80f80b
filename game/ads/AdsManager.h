#pragma once
// The ad pacing: when a level ad follows a race, when the extra-coins video is
// offered instead, and the showing of both kinds: units loaded ahead, the
// waits, the music paused around the ad and the caller's callbacks run once.
// A single scene component reached through Instance().
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/ads/IAdInterstitial.h"
#include "game/ads/IAdRewardedVideo.h"
#include "game/core/SingleInstance.h"
#include "game/services/AdNetwork.h"
#include "game/ui/Message.h"

namespace game {

class AudioManager;
class MessagesManager;

class AdsManager : public engine::Component, public SingleInstance<AdsManager> {
public:
    // The music a full-screen ad pauses, and where the ads' messages show;
    // none: no fade, and the message is logged instead.
    void SetManagers(AudioManager* audio, MessagesManager* messages);
    enum class AdAction : std::int32_t { None = 0, LevelAd = 1, ExtraCoins = 2 };
    using Callback = std::function<void()>;

    Message notInitializedMessage{"ads.notInitialized"};
    Message videoLoadingMessage{"ads.videoLoading"};
    Message videoUnavailableMessage{"ads.videoUnavailable"};

    void Awake() override;
    void OnDestroy() override;

    // Builds the unit lists once (after the remote configuration has started).
    void Initialize();
    // A race starts: loads the level ad shortly before it may be due, and a rewarded video.
    void GameStarting();
    // A race ended: what follows it.
    AdAction GameEnded(std::int32_t coinsEarned, bool goalAchieved);
    // The player was paid for an extra-coins video: the level-ad count starts again.
    void ExtraCoinsAdSeen();
    void LoadLevelAd();
    void LoadRewardedVideo();
    // False when no level ad can be shown, or one is being shown already.
    bool ShowLevelAd(Callback onOpened, Callback onClosed);
    // False (with a message) when no video can be shown; false without one
    // while a video is being shown already. onFailed may be empty.
    bool ShowRewardedVideo(Callback onRewarded, Callback onClosed, Callback onFailed);

    [[nodiscard]] bool AdsFree() const;
    [[nodiscard]] IAdInterstitial* LevelAd() const;
    [[nodiscard]] IAdRewardedVideo* RewardedVideo() const;

    std::unique_ptr<IAdInterstitial> CreateAdmobLevelAd();
    std::unique_ptr<IAdRewardedVideo> CreateAdmobRewardedVideo();
    std::unique_ptr<IAdInterstitial> CreateDummyLevelAd();
    std::unique_ptr<IAdRewardedVideo> CreateDummyRewardedVideo();
    void InitializeAdmob();
    void InitializeDummyAds();

    // round(multiplier / 5 * coins) in single precision, halves to even.
    [[nodiscard]] static std::int32_t ScaleCoins(std::int32_t coins);

    [[nodiscard]] bool Initialized() const { return initialized; }
    [[nodiscard]] float GamesWithoutAd() const { return gamesWithoutAd; }
    [[nodiscard]] float GamesWithoutOffer() const { return gamesWithoutOffer; }
    [[nodiscard]] bool ShowingLevelAd() const { return levelAdShowing; }
    [[nodiscard]] bool ShowingRewardedVideo() const { return rewardedVideoShowing; }
    [[nodiscard]] std::size_t LevelAdCount() const { return levelAds.size(); }
    [[nodiscard]] std::size_t RewardedVideoCount() const { return rewardedVideos.size(); }
    // Tests: these units instead of the configured ones (wired as the factories wire theirs); initialised.
    void UseUnitsForTests(std::vector<std::unique_ptr<IAdInterstitial>> levelUnits,
                          std::vector<std::unique_ptr<IAdRewardedVideo>> rewardedUnits);

private:
    engine::Ref<AudioManager> audio_;
    engine::Ref<MessagesManager> messages_;
    void WireLevelAd(IAdInterstitial& unit);
    void WireRewardedVideo(IAdRewardedVideo& unit);
    void OnLevelAdOpened();
    void OnLevelAdClosed();
    void OnRewardedVideoAdRewarded();
    void OnRewardedVideoAdClosed();

    engine::Routine DisplayLevelAd();
    engine::Routine DisplayRewardedVideo();
    void ShowLevelAdAfterFade();
    void ShowRewardedVideoAfterFade();
    void ReleaseLevelAdCaller();
    void ReleaseRewardedVideoCaller(bool failed);
    void PauseMusicThen(Callback then);
    void ResumeMusic();
    void ShowMessage(const Message& message);

    std::vector<std::unique_ptr<IAdInterstitial>> levelAds;
    std::vector<std::unique_ptr<IAdRewardedVideo>> rewardedVideos;
    std::int32_t levelAdIndex = 0;
    std::int32_t rewardedVideoIndex = 0;
    Callback onLevelAdOpened;
    Callback onLevelAdClosed;
    Callback onRewardedVideoRewarded;
    Callback onRewardedVideoClosed;
    Callback onRewardedVideoFailed;
    bool initialized = false;
    float gamesWithoutAd = 0.0f;
    float gamesWithoutOffer = 0.0f;
    // A showing runs from the accepted show request until the caller is released.
    bool levelAdShowing = false;
    bool rewardedVideoShowing = false;
    bool rewardedWaitStopped = false;
};

}  // namespace game
