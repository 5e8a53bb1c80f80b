#pragma once
// A flat key/value store of integers and strings, kept between runs. A key
// holds one value; writing an integer replaces a string under the same key
// and the other way round. Implementations are safe to call from any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    // The integer under key; nullopt when missing or holding a string.
    virtual std::optional<std::int64_t> GetInt(std::string_view key) = 0;
    // The string under key; nullopt when missing or holding an integer.
    virtual std::optional<std::string> GetString(std::string_view key) = 0;
    virtual bool HasKey(std::string_view key) = 0;

    virtual void SetInt(std::string_view key, std::int64_t value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
};

}  // namespace engine
