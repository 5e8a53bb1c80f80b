/*
 * Keeps preferences in a map behind one mutex; the typed getters share Find, which tests the
 * stored kind, and the setters replace the whole variant.
 */
#include "engine/services/MemoryPreferenceStore.h"

namespace engine {

std::optional<std::int64_t> MemoryPreferenceStore::GetInt(std::string_view key) { return Find<std::int64_t>(key); }

std::optional<std::string> MemoryPreferenceStore::GetString(std::string_view key) { return Find<std::string>(key); }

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
    // The map's transparent comparator lets find take the view without building a string; a
    // missing key is simply left alone.
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

}  // namespace engine
