#pragma once
// A preference store that lives in memory only (tests, and the fallback when
// the database cannot be opened).
#include <map>
#include <mutex>
#include <variant>

#include "engine/services/PreferenceStore.h"

namespace engine {

class MemoryPreferenceStore : public PreferenceStore {
public:
    std::optional<std::int64_t> GetInt(std::string_view key) override;
    std::optional<std::string> GetString(std::string_view key) override;
    bool HasKey(std::string_view key) override;
    void SetInt(std::string_view key, std::int64_t value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;

private:
    // The value under key when it holds a T; a key of the other kind reads as missing.
    template <typename T>
    std::optional<T> Find(std::string_view key) {
        std::lock_guard lock(mutex_);
        const auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        if (const auto* v = std::get_if<T>(&it->second)) return *v;
        return std::nullopt;
    }

    std::mutex mutex_;
    std::map<std::string, std::variant<std::int64_t, std::string>, std::less<>> values_;
};

}  // namespace engine
