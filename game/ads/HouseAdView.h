#pragma once
// The on-screen part of one house ad: it holds the network's session and
// tells it once that the ad is gone, whether the player closed it or the
// scene went away under it.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "platform/ads/AdPresenter.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class HouseAdView : public engine::Component {
public:
    void SetSession(std::shared_ptr<platform::ads::AdSession> session) { session_ = std::move(session); }
    // Removes the ad and reports it dismissed.
    void Close();
    void OnDestroy() override;

protected:
    std::shared_ptr<platform::ads::AdSession> session_;
};

// The level ad: a card promoting one locked track or car, closable after CloseDelay seconds.
class HouseAdCard : public HouseAdView {
public:
    static constexpr float CloseDelay = 3.0f;
    void SetParts(engine::Button* close, engine::Text* closeLabel) { close_ = close; closeLabel_ = closeLabel; }
    void Update() override;
    [[nodiscard]] bool Closable() const { return elapsed_ >= CloseDelay; }

private:
    engine::Button* close_ = nullptr;
    engine::Text* closeLabel_ = nullptr;
    float elapsed_ = 0.0f;
    int shownSecond_ = -1;
};

// The rewarded spot: SpotSeconds with a visible countdown; the reward only when it ran to the end.
class HouseAdSpot : public HouseAdView {
public:
    static constexpr float SpotSeconds = 15.0f;
    struct Parts {
        engine::GameObject* countdown;
        engine::Text* countdownLabel;
        std::function<void()> makeCloseButton;  // at the end of the countdown
        engine::GameObject* skipButton;
        engine::RectTransform* progress;
        engine::Text* caption;
        engine::GameObject* picture;  // drifts slowly while the spot runs
    };
    void SetParts(const Parts& parts) { parts_ = parts; }
    void Update() override;
    [[nodiscard]] bool Finished() const { return finished_; }

private:
    Parts parts_{};
    float elapsed_ = 0.0f;
    int shownSecond_ = -1;
    bool finished_ = false;
};

}  // namespace game
