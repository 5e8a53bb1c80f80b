#pragma once
// The status machine shared by the units that drive the house ad network's
// SDK objects: Idle -Request-> Loading -> Ready or Failed; Ready -shown->
// Shown, or Failed when showing failed. Every Request from Idle, Failed or
// Shown makes a new SDK object. The status is written on the network's
// thread and read on the main thread, so it is one atomic word together with
// the number of the SDK object it belongs to: a late event of a replaced
// object finds another number there and is dropped.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "game/ads/AdEvent.h"
#include "platform/ads/FullScreenAd.h"

namespace game {

class SdkAdUnit {
public:
    enum class Status : std::int32_t { Idle = 0, Loading = 1, Ready = 2, Failed = 3, Shown = 4 };

    SdkAdUnit(platform::ads::AdFormat format, std::string adUnitId, bool npa, const void* sender);
    ~SdkAdUnit();
    SdkAdUnit(const SdkAdUnit&) = delete;
    SdkAdUnit& operator=(const SdkAdUnit&) = delete;

    [[nodiscard]] AdUnitEvents& Events();
    [[nodiscard]] Status GetStatus() const;
    [[nodiscard]] bool IsLoading() const;
    [[nodiscard]] bool IsReady() const;
    [[nodiscard]] bool IsDone() const;
    void Request();
    void Show();

    [[nodiscard]] const std::string& AdUnitId() const { return adUnitId_; }
    [[nodiscard]] bool Npa() const { return npa_; }
    // How many SDK objects the unit has made (tests).
    [[nodiscard]] std::uint32_t Objects() const;
    // The current SDK object, or null before the first request (tests).
    [[nodiscard]] const platform::ads::FullScreenAd* SdkObject() const { return ad_.get(); }

    struct Shared;

private:
    [[nodiscard]] bool Loaded() const;

    platform::ads::AdFormat format_;
    std::string adUnitId_;
    bool npa_;
    std::shared_ptr<Shared> shared_;
    std::unique_ptr<platform::ads::FullScreenAd> ad_;
};

}  // namespace game
