/*
 * Paces and shows ads around a race. GameStarting loads units ahead, and GameEnded raises two
 * counters and answers with what may follow. An accepted show request stores the callbacks and
 * starts a routine that waits, pauses the music and shows the unit; the unit's events then bring
 * control back to release the caller. A unit can stop being ready meanwhile, so readiness is asked
 * again after the wait and after the fade, and a showing that falls through still clears its flag
 * and callbacks. Handlers that run later hold a Ref to the manager and check it first.
 */
#include "game/ads/AdsManager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "game/ads/AdmobInterstitial.h"
#include "game/ads/AdmobRewardedVideo.h"
#include "game/ads/DummyInterstitial.h"
#include "game/ads/DummyRewardedVideo.h"
#include "game/ads/HouseAdNetworkSettings.h"
#include "game/ads/HouseAdPresenter.h"
#include "game/audio/AudioManager.h"
#include "game/core/Deployment.h"
#include "game/core/Dev.h"
#include "game/persistence/DataManager.h"
#include "game/services/Config.h"
#include "game/privacy/PrivacyManager.h"
#include "game/ui/MessagesManager.h"
#include "platform/ads/HouseAds.h"

namespace game {
namespace {

const char* Bool(bool value) { return value ? "True" : "False"; }

// Runs a one-shot callback once and clears it first (a callback may start another showing).
void RunOnce(AdsManager::Callback& callback) {
    if (AdsManager::Callback c = std::exchange(callback, nullptr)) c();
}

// The index only grows and is wrapped here, so units take turns: with 2 units, index 3 gives unit
// 1. The empty list returns first, since a modulo by zero is undefined.
template <typename Unit>
Unit* Current(const std::vector<std::unique_ptr<Unit>>& units, std::int32_t index) {
    if (units.empty()) return nullptr;
    return units[static_cast<std::size_t>(index) % units.size()].get();
}

}  // namespace

void AdsManager::Awake() { ClaimOrDestroy(*this); }

void AdsManager::OnDestroy() { Release(*this); }

void AdsManager::Initialize() {
    if (initialized) return;
    // Stays true even when the networks hold no Admob and the lists stay empty. LevelAd() and
    // RewardedVideo() are then null, so a video request gets the unavailable message and not the
    // one for missing initialization.
    initialized = true;
    levelAds.clear();
    rewardedVideos.clear();
    const std::vector<AdNetwork> networks = Config::GetAdNetworks();
    if (std::find(networks.begin(), networks.end(), AdNetwork::Admob) == networks.end()) return;
    // The deployment picks which units the network entry makes.
    if (Deployment::Settings().AdsSdk == "placeholder") {
        InitializeDummyAds();
        levelAds.push_back(CreateDummyLevelAd());
        rewardedVideos.push_back(CreateDummyRewardedVideo());
    } else {
        InitializeAdmob();
        levelAds.push_back(CreateAdmobLevelAd());
        rewardedVideos.push_back(CreateAdmobRewardedVideo());
    }
}

void AdsManager::InitializeAdmob() {
    const bool underAge = PrivacyManager::IsUnderAgeForCoppa();
    const bool personalized = PrivacyManager::EnablePersonalizedAds();
    Dev::Log(std::string("Ads: Admob initialized. Child directed: ") + Bool(underAge) +
             ", Personalized: " + Bool(personalized));
    platform::ads::HouseAds::Configure(HouseAdNetworkSettings());
    HouseAdPresenter::Install();
    const platform::ads::RequestConfiguration configuration{underAge ? platform::ads::ChildDirected::True
                                                                     : platform::ads::ChildDirected::False};
    // Installed before the start, not in its completion: the units request at once,
    // and no request may leave without the child-directed tag.
    platform::ads::HouseAds::SetRequestConfiguration(configuration);
    platform::ads::HouseAds::Initialize(
        [configuration] { platform::ads::HouseAds::SetRequestConfiguration(configuration); });
}

void AdsManager::InitializeDummyAds() {
    Dev::Log(std::string("Ads: Dummy ads initialized. Under COPPA age: ") + Bool(PrivacyManager::IsUnderAgeForCoppa()) +
             ", Personalized: " + Bool(PrivacyManager::EnablePersonalizedAds()));
}

std::unique_ptr<IAdInterstitial> AdsManager::CreateAdmobLevelAd() {
    auto unit = std::make_unique<AdmobInterstitial>(Deployment::Settings().AdmobLevelAdId,
                                                    !PrivacyManager::EnablePersonalizedAds());
    WireLevelAd(*unit);
    return unit;
}

std::unique_ptr<IAdRewardedVideo> AdsManager::CreateAdmobRewardedVideo() {
    auto unit = std::make_unique<AdmobRewardedVideo>(Deployment::Settings().AdmobRewardedAdId,
                                                     !PrivacyManager::EnablePersonalizedAds());
    WireRewardedVideo(*unit);
    return unit;
}

std::unique_ptr<IAdInterstitial> AdsManager::CreateDummyLevelAd() {
    auto unit = std::make_unique<DummyInterstitial>();
    WireLevelAd(*unit);
    return unit;
}

std::unique_ptr<IAdRewardedVideo> AdsManager::CreateDummyRewardedVideo() {
    auto unit = std::make_unique<DummyRewardedVideo>();
    WireRewardedVideo(*unit);
    return unit;
}

void AdsManager::WireLevelAd(IAdInterstitial& unit) {
    engine::Ref<AdsManager> self(this);
    unit.OnAdOpened().Add([self](const void*, const AdEventArgs&) {
        if (AdsManager* m = self.Get()) m->OnLevelAdOpened();
    });
    unit.OnAdClosed().Add([self](const void*, const AdEventArgs&) {
        if (AdsManager* m = self.Get()) m->OnLevelAdClosed();
    });
}

void AdsManager::WireRewardedVideo(IAdRewardedVideo& unit) {
    engine::Ref<AdsManager> self(this);
    unit.OnAdRewarded().Add([self](const void*, const AdEventArgs&) {
        if (AdsManager* m = self.Get()) m->OnRewardedVideoAdRewarded();
    });
    unit.OnAdClosed().Add([self](const void*, const AdEventArgs&) {
        if (AdsManager* m = self.Get()) m->OnRewardedVideoAdClosed();
    });
}

void AdsManager::UseUnitsForTests(std::vector<std::unique_ptr<IAdInterstitial>> levelUnits,
                                  std::vector<std::unique_ptr<IAdRewardedVideo>> rewardedUnits) {
    // Without this the next GameStarting or GameEnded would call Initialize, which clears both
    // lists and builds the configured units.
    initialized = true;
    levelAds = std::move(levelUnits);
    rewardedVideos = std::move(rewardedUnits);
    for (auto& unit : levelAds) WireLevelAd(*unit);
    for (auto& unit : rewardedVideos) WireRewardedVideo(*unit);
}

std::int32_t AdsManager::ScaleCoins(std::int32_t coins) {
    // A multiplier of 5 leaves the amount as it is; with 10, 25 coins become 50 and 150 become
    // 300. The cast before the division keeps the fraction: 7 gives a factor of 1.4, not 1.
    const float scaled = static_cast<float>(Config::GetCoinsMultiplier()) / 5.0f * static_cast<float>(coins);
    return static_cast<std::int32_t>(std::nearbyint(scaled));
}

AdsManager::AdAction AdsManager::GameEnded(std::int32_t coinsEarned, bool goalAchieved) {
    if (!initialized) Initialize();
    // A race that achieved the goal leaves before the counters: it brings no ad and does not
    // hasten the next one.
    if (goalAchieved) return AdAction::None;
    const std::int32_t low = ScaleCoins(25);
    const std::int32_t high = ScaleCoins(150);
    // A race below the low mark counts as 0.4 of a game. With a multiplier of 5 the marks are 25
    // and 150, so three races of 10 coins and one of 40 bring the offer counter to 0.4 * 3 + 1 =
    // 2.2, and the offer comes after the fourth if a video is ready.
    const float inc = coinsEarned < low ? 0.4f : 1.0f;
    gamesWithoutAd += inc;
    gamesWithoutOffer += inc;
    // The offer comes first and ignores Premium and the games played.
    if (IAdRewardedVideo* video = RewardedVideo();
        video != nullptr && video->IsReady() && gamesWithoutOffer >= 2.0f && coinsEarned >= low && coinsEarned <= high) {
        // Only the offer counter restarts. The level-ad counter waits for ExtraCoinsAdSeen, so an
        // offer the player declines does not put off the level ad.
        gamesWithoutOffer = 0.0f;
        return AdAction::ExtraCoins;
    }
    if (DataManager::Premium() || !initialized) return AdAction::None;
    if (DataManager::TotalGames() < Config::GetGamesBeforeStartingAds()) return AdAction::None;
    IAdInterstitial* ad = LevelAd();
    // The counter was raised above and is not reset on this path, so an ad that is due but not
    // ready stays due for the next race.
    if (ad == nullptr || !ad->IsReady()) return AdAction::None;
    if (gamesWithoutAd < static_cast<float>(Config::GetGamesBeforeAd())) return AdAction::None;
    gamesWithoutAd = 0.0f;
    return AdAction::LevelAd;
}

void AdsManager::GameStarting() {
    if (!initialized) Initialize();
    // The margin of 2 loads the ad early, as a race adds at most 1: when an ad is due at 4 games,
    // loading starts at a count of 2, about two full races ahead.
    if (!DataManager::Premium() && initialized && DataManager::TotalGames() >= Config::GetGamesBeforeStartingAds() &&
        gamesWithoutAd + 2.0f >= static_cast<float>(Config::GetGamesBeforeAd())) {
        LoadLevelAd();
    }
    // Loaded for Premium players too, because the offer in GameEnded does not look at Premium.
    LoadRewardedVideo();
}

void AdsManager::ExtraCoinsAdSeen() { gamesWithoutAd = 0.0f; }

void AdsManager::LoadLevelAd() {
    if (!initialized || DataManager::Premium() || LevelAd() == nullptr) return;
    // A unit that is done hands over to the next. LevelAd() is evaluated again after the step, so
    // the request goes to the new unit, or to the same one when the list holds just one.
    if (LevelAd()->IsDone()) ++levelAdIndex;
    LevelAd()->Request();
}

void AdsManager::LoadRewardedVideo() {
    if (!initialized || RewardedVideo() == nullptr) return;
    if (RewardedVideo()->IsDone()) ++rewardedVideoIndex;
    RewardedVideo()->Request();
}

bool AdsManager::AdsFree() const { return DataManager::Premium() || !initialized; }

IAdInterstitial* AdsManager::LevelAd() const { return Current(levelAds, levelAdIndex); }

IAdRewardedVideo* AdsManager::RewardedVideo() const { return Current(rewardedVideos, rewardedVideoIndex); }

bool AdsManager::ShowLevelAd(Callback onOpened, Callback onClosed) {
    if (!initialized || DataManager::Premium() || LevelAd() == nullptr || !LevelAd()->IsReady()) return false;
    // One showing at a time: the first caller keeps its callbacks.
    if (levelAdShowing) return false;
    levelAdShowing = true;
    onLevelAdOpened = std::move(onOpened);
    onLevelAdClosed = std::move(onClosed);
    StartRoutine(DisplayLevelAd());
    return true;
}

engine::Routine AdsManager::DisplayLevelAd() {
    co_await engine::WaitForSeconds(2.0f);
    // The ad may have expired during the wait: the caller is released all the same.
    if (LevelAd() == nullptr || !LevelAd()->IsReady()) {
        ReleaseLevelAdCaller();
        co_return;
    }
    engine::Ref<AdsManager> self(this);
    PauseMusicThen([self] {
        if (AdsManager* m = self.Get()) m->ShowLevelAdAfterFade();
    });
}

void AdsManager::ShowLevelAdAfterFade() {
    if (LevelAd() != nullptr && LevelAd()->IsReady()) {
        LevelAd()->Show();
        return;
    }
    ReleaseLevelAdCaller();
}

// Plays the part of an ad that opened and closed at once: both callbacks run in their usual order,
// so a caller waiting for either goes on. The flag falls first, so the callbacks no longer see a
// showing.
void AdsManager::ReleaseLevelAdCaller() {
    Dev::LogWarning("Ads: level ad no longer ready");
    levelAdShowing = false;
    ResumeMusic();
    RunOnce(onLevelAdOpened);
    RunOnce(onLevelAdClosed);
}

bool AdsManager::ShowRewardedVideo(Callback onRewarded, Callback onClosed, Callback onFailed) {
    if (!initialized) {
        ShowMessage(notInitializedMessage);
        return false;
    }
    // One showing at a time, refused without a message: the first caller keeps its state.
    if (rewardedVideoShowing) return false;
    IAdRewardedVideo* video = RewardedVideo();
    // A video still loading is accepted as well, unlike a level ad, because DisplayRewardedVideo
    // can wait for it.
    if (video != nullptr && (video->IsReady() || video->IsLoading())) {
        rewardedVideoShowing = true;
        onRewardedVideoRewarded = std::move(onRewarded);
        onRewardedVideoClosed = std::move(onClosed);
        onRewardedVideoFailed = std::move(onFailed);
        StartRoutine(DisplayRewardedVideo());
        return true;
    }
    ShowMessage(videoUnavailableMessage);
    return false;
}

engine::Routine AdsManager::DisplayRewardedVideo() {
    bool waiting = false;
    // Cleared for each showing; a stop left over from an earlier wait would end this one.
    rewardedWaitStopped = false;
    MessagesManager* messages = messages_.Get();
    if (RewardedVideo() != nullptr && RewardedVideo()->IsLoading()) {
        waiting = true;
        if (messages != nullptr) {
            engine::Ref<AdsManager> self(this);
            messages->ShowWaiting(videoLoadingMessage, [self] {
                if (AdsManager* m = self.Get()) m->rewardedWaitStopped = true;
            });
        }
        // The wait lasts at least two seconds even if the video arrives sooner, and a stop in that
        // time takes effect only afterwards. The loop then polls once a frame, with no time limit,
        // until loading ends or the player stops it.
        co_await engine::WaitForSeconds(2.0f);
        while (RewardedVideo() != nullptr && RewardedVideo()->IsLoading() && !rewardedWaitStopped) {
            co_await engine::NextFrame();
        }
        if (rewardedWaitStopped) {
            // The player gave up waiting: no message, but the caller learns it is over.
            ReleaseRewardedVideoCaller(true);
            co_return;
        }
    }
    // Fetched again, as the display may have been destroyed while the routine was suspended.
    messages = messages_.Get();
    if (RewardedVideo() != nullptr && RewardedVideo()->IsReady()) {
        if (waiting && messages != nullptr) messages->StopWaiting();
        engine::Ref<AdsManager> self(this);
        PauseMusicThen([self] {
            if (AdsManager* m = self.Get()) m->ShowRewardedVideoAfterFade();
        });
        co_return;
    }
    if (waiting && messages != nullptr) {
        messages->FinishWaiting(videoUnavailableMessage);
    } else {
        ShowMessage(videoUnavailableMessage);
    }
    ReleaseRewardedVideoCaller(true);
}

void AdsManager::ShowRewardedVideoAfterFade() {
    if (RewardedVideo() != nullptr && RewardedVideo()->IsReady()) {
        RewardedVideo()->Show();
        return;
    }
    // Expired during the fade: released as after a close.
    Dev::LogWarning("Ads: rewarded video no longer ready");
    ResumeMusic();
    ReleaseRewardedVideoCaller(false);
}

// Runs at most one callback: fail for a failure, closed otherwise, and never the reward. With
// failed set and no fail callback, closed is not run in its place. All three members are emptied
// before the call, so a callback that starts a new showing does not lose what it stored.
void AdsManager::ReleaseRewardedVideoCaller(bool failed) {
    rewardedVideoShowing = false;
    Callback closed = std::exchange(onRewardedVideoClosed, nullptr);
    Callback fail = std::exchange(onRewardedVideoFailed, nullptr);
    onRewardedVideoRewarded = nullptr;
    if (failed) {
        if (fail) fail();
    } else if (closed) {
        closed();
    }
}

void AdsManager::OnLevelAdOpened() { RunOnce(onLevelAdOpened); }

void AdsManager::OnLevelAdClosed() {
    levelAdShowing = false;
    ResumeMusic();
    RunOnce(onLevelAdClosed);
}

// A second reward event of the same showing finds the callback gone and pays nothing.
void AdsManager::OnRewardedVideoAdRewarded() { RunOnce(onRewardedVideoRewarded); }

void AdsManager::OnRewardedVideoAdClosed() {
    rewardedVideoShowing = false;
    ResumeMusic();
    onRewardedVideoFailed = nullptr;
    RunOnce(onRewardedVideoClosed);
}

void AdsManager::SetManagers(AudioManager* audio, MessagesManager* messages) {
    audio_ = audio;
    messages_ = messages;
}

// With no audio manager the next step runs at once, so a showing does not depend on music.
void AdsManager::PauseMusicThen(Callback then) {
    if (AudioManager* audio = audio_.Get()) {
        audio->PauseMusic(std::move(then));
    } else if (then) {
        then();
    }
}

void AdsManager::ResumeMusic() {
    if (AudioManager* audio = audio_.Get()) audio->ResumeMusic();
}

void AdsManager::ShowMessage(const Message& message) {
    if (MessagesManager* messages = messages_.Get()) {
        messages->ShowMessage(message);
    } else {
        Dev::LogWarning("Ads: no message display for " + message.Key());
    }
}

}  // namespace game
