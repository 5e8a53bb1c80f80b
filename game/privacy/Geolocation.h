#pragma once
// The country rules, fetched once per installation: the first launch asks the
// geo service and stores the answer in the preferences; later launches use
// what is stored. A failed fetch stores nothing, so the next launch tries again.
// Without a configured service the bundled table answers at every launch,
// through the same storing, and nothing is marked as fetched.
#include <cstdint>
#include <string>

namespace game {

struct GeoCountryData;

class Geolocation {
public:
    enum class Status : std::int32_t { NotInitialized = 0, Loading = 1, Fetched = 2, Failed = 3 };

    // One attempt per launch; a stored earlier success makes no request.
    static void Initialize();
    [[nodiscard]] static Status GetStatus() { return status; }
    [[nodiscard]] static bool IsLoading() { return status == Status::Loading; }
    [[nodiscard]] static bool IsFetched() { return status == Status::Fetched; }

    // Tests: a new launch.
    static void ResetForTests() { status = Status::NotInitialized; }

private:
    static void Loaded(const GeoCountryData* data, bool fromService);
    static void Failed(const std::string& error);

    static inline Status status = Status::NotInitialized;
};

}  // namespace game
