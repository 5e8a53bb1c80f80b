#pragma once
// Preferences in one SQLite database file (table prefs: key, value). Every
// statement is prepared with bound parameters. Writes commit at once in WAL
// mode without a sync per write: a power loss may drop the latest settings,
// never the database.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "engine/services/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePreferenceStore : public PreferenceStore {
public:
    // Opens or creates the database. A file that is not a usable database is
    // moved aside to "<file>.corrupt" and a new one is created. nullptr (with
    // the reason in *error) when neither works.
    static std::unique_ptr<SqlitePreferenceStore> Open(const std::filesystem::path& file, std::string* error = nullptr);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    std::optional<std::int64_t> GetInt(std::string_view key) override;
    std::optional<std::string> GetString(std::string_view key) override;
    bool HasKey(std::string_view key) override;
    void SetInt(std::string_view key, std::int64_t value) override;
    void SetString(std::string_view key, std::string_view value) override;
    void DeleteKey(std::string_view key) override;

private:
    explicit SqlitePreferenceStore(sqlite3* db);
    static sqlite3* OpenDatabase(const std::filesystem::path& file, std::string& error, bool& damaged);
    bool Prepare(std::string& error);
    void Report(const char* what);
    // Steps the select for key (the caller holds the lock and resets it): true with
    // the key's row current; false when there is none or the read failed (reported).
    bool SelectRow(std::string_view key);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
};

}  // namespace engine
