/*
 * Plays an ad cycle without a network: a random draw decides whether a request yields an ad, and
 * showing one opens a panel whose buttons end the cycle. The status and the open flag live in
 * shared parts that the unit and the panel's actions both hold. Request must have left the unit
 * Ready before Show does anything.
 */
#include "game/ads/PlaceholderUnit.h"

#include <random>

#include "game/ads/AdPlaceholder.h"

namespace game {
namespace {

PlaceholderUnit::Draw& DrawForTests() {
    static PlaceholderUnit::Draw draw;
    return draw;
}

int DrawOne() {
    if (const auto& draw = DrawForTests()) return draw();
    std::mt19937 fresh(std::random_device{}());
    return std::uniform_int_distribution<int>(0, 9)(fresh);
}

}  // namespace

PlaceholderUnit::PlaceholderUnit(bool rewarded, const void* sender)
    : rewarded_(rewarded), sender_(sender), events_(std::make_shared<AdUnitEvents>()) {}

void PlaceholderUnit::SetDrawForTests(Draw draw) { DrawForTests() = std::move(draw); }

void PlaceholderUnit::Request() {
    if (GetStatus() == Status::Ready) return;
    // Three chances in ten of no ad.
    *status_ = DrawOne() < 3 ? Status::Done : Status::Ready;
}

void PlaceholderUnit::Show() {
    // The status stays Ready while the panel is up, so the open flag is what stops a second one.
    if (GetStatus() != Status::Ready || *panelOpen_) return;
    *panelOpen_ = true;
    PostAdEvent(events_, &AdUnitEvents::opened, sender_);
    // The panel may outlive the unit: its actions hold only shared parts.
    std::shared_ptr<AdUnitEvents> events = events_;
    const void* sender = sender_;
    std::shared_ptr<std::atomic<Status>> status = status_;
    std::shared_ptr<bool> open = panelOpen_;
    auto close = [events, sender, status, open] {
        *open = false;
        *status = Status::Done;
        PostAdEvent(events, &AdUnitEvents::closed, sender);
    };
    if (!rewarded_) {
        AdPlaceholder::Build({{"Close", {0.0f, 0.0f}, close}}, close);
        return;
    }
    // One press ends the cycle and posts both events, the reward first, so that it comes before
    // the close.
    auto reward = [events, sender, status, open] {
        *open = false;
        *status = Status::Done;
        PostAdEvent(events, &AdUnitEvents::rewarded, sender);
        PostAdEvent(events, &AdUnitEvents::closed, sender);
    };
    // Gone without a press (the scene left): told as a close.
    AdPlaceholder::Build({{"Reward", {0.0f, 70.0f}, reward}, {"Close", {0.0f, -70.0f}, close}}, close);
}

}  // namespace game
