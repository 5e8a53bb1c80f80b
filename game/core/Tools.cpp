/*
 * Draws random numbers from one shared, mutex-guarded source and turns positions and times into an
 * angle or a phrase. RandomString and Random128 both take their bits from RandomSource::Next, so
 * after SetSeed their results repeat in call order; without a seed the bits come from the system
 * device.
 */
#include "game/core/Tools.h"

#include <cmath>
#include <mutex>
#include <random>
#include <string_view>

namespace game {
namespace {

struct RandomSource {
    std::mutex mutex;
    std::optional<std::mt19937_64> seeded;  // set only by SetSeed
    std::random_device device;

    std::uint64_t Next() {
        std::lock_guard lock(mutex);
        if (seeded) return (*seeded)();
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }
};

RandomSource& Source() {
    static RandomSource source;
    return source;
}

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace

std::array<std::uint64_t, 2> Tools::Random128() { return {Source().Next(), Source().Next()}; }

void Tools::SetSeed(std::optional<std::uint64_t> seed) {
    auto& source = Source();
    std::lock_guard lock(source.mutex);
    if (seed) {
        source.seeded.emplace(*seed);
    } else {
        source.seeded.reset();
    }
}

std::string Tools::RandomString(int length) {
    std::string out;
    if (length <= 0) return out;
    // One locked draw seeds a local generator, so the loop runs without the mutex. pick includes
    // both ends, 0 to 61.
    std::mt19937_64 generator(Source().Next());
    std::uniform_int_distribution<std::size_t> pick(0, Alphabet.size() - 1);
    out.reserve(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) out.push_back(Alphabet[pick(generator)]);
    return out;
}

float Tools::LookFromTo(engine::Vec2 from, engine::Vec2 to) {
    const engine::Vec2 dir = (to - from).Normalized();
    // 57.29578 turns radians into degrees. Up is 90 degrees for atan2, so a target straight up
    // gives 0 and one to the right gives -90.
    return std::atan2(dir.y, dir.x) * 57.29578f - 90.0f;
}

std::string Tools::TimeAgo(TimePoint from, std::optional<TimePoint> to) {
    using namespace std::chrono;
    // Whole seconds, cut towards zero. The tests run from short to long: 150 seconds falls through
    // to the hour test and gives "2 minutes ago". A `from` later than `to` makes the span negative
    // and reads as "a second ago".
    const auto span = duration_cast<seconds>(to.value_or(system_clock::now()) - from);
    const auto total = span.count();
    const long long days = total / 86400;
    if (span < seconds(2)) return "a second ago";
    if (span < minutes(1)) return std::to_string(total % 60) + " seconds ago";
    if (span < minutes(2)) return "a minute ago";
    if (span < hours(1)) return std::to_string((total / 60) % 60) + " minutes ago";
    if (span < hours(2)) return "an hour ago";
    if (span < hours(24)) return std::to_string((total / 3600) % 24) + " hours ago";
    if (span < hours(48)) return "yesterday";
    if (days < 30) return std::to_string(days) + " days ago";
    if (days < 55) return "a month ago";
    if (days < 365) return std::to_string(days / 30) + " months ago";
    if (days / 365 < 2) return "a year ago";
    return std::to_string(days / 365) + " years ago";
}

}  // namespace game
