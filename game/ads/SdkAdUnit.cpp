/*
 * Drives one network ad object at a time and turns its callbacks into the unit's events. Request
 * makes a numbered object, wires its handlers and starts the load. A handler that posts an event
 * first checks its number against the shared atomic word, in most cases changing the status in the
 * same step. Show acts on a ready ad alone, and the closing callback ends the cycle until the next
 * Request.
 */
#include "game/ads/SdkAdUnit.h"

namespace game {

namespace {

using platform::ads::AdFormat;
using Word = std::uint64_t;

// The object number sits in the high half and the status in the low: object 2 while Loading is
// 0x0000000200000001.
constexpr Word Pack(std::uint32_t object, SdkAdUnit::Status status) {
    return (Word{object} << 32) | static_cast<std::uint32_t>(status);
}
constexpr std::uint32_t ObjectOf(Word word) { return static_cast<std::uint32_t>(word >> 32); }
constexpr SdkAdUnit::Status StatusOf(Word word) {
    return static_cast<SdkAdUnit::Status>(static_cast<std::int32_t>(word & 0xffffffffu));
}

}  // namespace

struct SdkAdUnit::Shared {
    std::atomic<Word> word{Pack(0, Status::Idle)};
    AdUnitEvents events;
    const void* sender = nullptr;

    // Network thread: true when `object` is still the unit's current SDK object
    // (and then its status is `status`, when one is given).
    bool Current(std::uint32_t object, std::optional<Status> status = std::nullopt) {
        Word now = word.load();
        for (;;) {
            if (ObjectOf(now) != object) return false;
            if (!status) return true;
            // On failure the exchange reloads now, so the object number is checked again before
            // the retry and a replaced object can't overwrite the status of the new one.
            if (word.compare_exchange_weak(now, Pack(object, *status))) return true;
        }
    }
};

SdkAdUnit::SdkAdUnit(AdFormat format, std::string adUnitId, bool npa, const void* sender)
    : format_(format), adUnitId_(std::move(adUnitId)), npa_(npa), shared_(std::make_shared<Shared>()) {
    shared_->sender = sender;
}

SdkAdUnit::~SdkAdUnit() {
    if (ad_) ad_->Destroy();
}

AdUnitEvents& SdkAdUnit::Events() { return shared_->events; }

SdkAdUnit::Status SdkAdUnit::GetStatus() const { return StatusOf(shared_->word.load()); }

std::uint32_t SdkAdUnit::Objects() const { return ObjectOf(shared_->word.load()); }

bool SdkAdUnit::Loaded() const { return ad_ && ad_->IsLoaded(); }

bool SdkAdUnit::IsLoading() const { return GetStatus() == Status::Loading; }

bool SdkAdUnit::IsReady() const { return GetStatus() == Status::Ready && Loaded(); }

// A Ready ad that the SDK object no longer reports as loaded counts as done, like Failed and
// Shown.
bool SdkAdUnit::IsDone() const {
    const Status s = GetStatus();
    if (s == Status::Idle || (s == Status::Ready && Loaded())) return false;
    return s != Status::Loading;
}

void SdkAdUnit::Request() {
    const Status s = GetStatus();
    if (s == Status::Loading || s == Status::Ready) return;
    // The interstitial's old object is destroyed first; the rewarded one is replaced (and so destroyed too).
    if (ad_ && format_ == AdFormat::Interstitial) ad_->Destroy();
    // Numbers start at 1, since the initial word holds 0 for no object.
    const std::uint32_t object = ObjectOf(shared_->word.load()) + 1;
    ad_ = std::make_unique<platform::ads::FullScreenAd>(format_, adUnitId_);

    // Handlers hold the shared part, never the unit: they may run after it is gone.
    using platform::ads::AdError;
    using platform::ads::Reward;
    // An aliasing pointer: it points at the events but shares ownership of the whole Shared, so
    // holding it keeps both alive.
    std::shared_ptr<AdUnitEvents> events(shared_, &shared_->events);
    const std::shared_ptr<Shared> sh = shared_;
    platform::ads::FullScreenAd::Handlers h;
    h.loaded = [sh, events, object] {
        if (sh->Current(object, Status::Ready)) PostAdEvent(events, &AdUnitEvents::loaded, sh->sender);
    };
    h.failedToLoad = [sh, events, object](const AdError& error) {
        if (sh->Current(object, Status::Failed)) PostAdEvent(events, &AdUnitEvents::failedToLoad, sh->sender, {error, {}});
    };
    // A failure to show is told as a close: whoever waits for the close is released.
    h.failedToShow = [sh, events, object](const AdError& error) {
        if (sh->Current(object, Status::Failed)) PostAdEvent(events, &AdUnitEvents::closed, sh->sender, {error, {}});
    };
    h.opening = [sh, events, object] {
        // No status is passed here: opening leaves the word as it is, and the close or a show
        // failure changes it.
        if (sh->Current(object)) PostAdEvent(events, &AdUnitEvents::opened, sh->sender);
    };
    if (format_ == AdFormat::Rewarded) {
        h.earnedReward = [sh, events, object](const Reward& reward) {
            if (sh->Current(object)) PostAdEvent(events, &AdUnitEvents::rewarded, sh->sender, {{}, reward});
        };
    }
    h.closed = [sh, events, object] {
        if (sh->Current(object, Status::Shown)) PostAdEvent(events, &AdUnitEvents::closed, sh->sender);
    };
    h.impression = [] {};
    h.paid = [](std::int64_t) {};
    ad_->SetHandlers(std::move(h));

    platform::ads::AdRequest request;
    request.extras.insert_or_assign(std::string("npa"), std::string(1, npa_ ? '1' : '0'));
    // Stored before LoadAd: a callback that still found the old number would be dropped, and the
    // unit would then stay Loading.
    shared_->word.store(Pack(object, Status::Loading));
    ad_->LoadAd(request);
}

void SdkAdUnit::Show() {
    if (IsReady()) ad_->Show();
}

}  // namespace game
