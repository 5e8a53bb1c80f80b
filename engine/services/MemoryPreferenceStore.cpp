#include "engine/services/MemoryPreferenceStore.h"

namespace engine {

std::optional<std::int64_t> MemoryPreferenceStore::GetInt(std::string_view key) {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const auto* v = std::get_if<std::int64_t>(&it->second)) return *v;
    return std::nullopt;
}

std::optional<std::string> MemoryPreferenceStore::GetString(std::string_view key) {
    std::lock_guard lock(mutex_);
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::nullopt;
}

bool MemoryPreferenceStore::HasKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

void MemoryPreferenceStore::SetInt(std::string_view key, std::int64_t value) {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), value);
}

void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), std::string(value));
}

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

}  // namespace engine
