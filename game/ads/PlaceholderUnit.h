#pragma once
// The status machine of the placeholder units, which need no ad network:
// Idle -Request-> Ready (7 in 10) or Done (3 in 10); Ready -Show, a button
// pressed-> Done. When shown they draw the plain "AdPlaceholder" panel.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "game/ads/AdEvent.h"

namespace game {

class PlaceholderUnit {
public:
    enum class Status : std::int32_t { Idle = 0, Ready = 1, Done = 2 };
    // Draws an integer from 0 to 9.
    using Draw = std::function<int()>;

    PlaceholderUnit(bool rewarded, const void* sender);

    [[nodiscard]] AdUnitEvents& Events() { return *events_; }
    [[nodiscard]] Status GetStatus() const { return status_->load(); }
    [[nodiscard]] bool IsReady() const { return GetStatus() == Status::Ready; }
    [[nodiscard]] bool IsDone() const { return GetStatus() == Status::Done; }
    void Request();
    void Show();

    // Tests: draw from this source instead of a freshly seeded generator (null: back to that).
    static void SetDrawForTests(Draw draw);

private:
    bool rewarded_;
    const void* sender_;
    // Shared with the panel's buttons, which may outlive the unit.
    std::shared_ptr<std::atomic<Status>> status_ = std::make_shared<std::atomic<Status>>(Status::Idle);
    // A shown panel stays until a button is pressed: a second Show meanwhile adds none.
    std::shared_ptr<bool> panelOpen_ = std::make_shared<bool>(false);
    std::shared_ptr<AdUnitEvents> events_;
};

}  // namespace game
