#pragma once
// Preferences in one SQLite database file (table prefs: key, value). Every
// statement is prepared with bound parameters. Writes never wait on the
// caller: they are held in memory (read back at once) and committed by a
// writer thread with its own connection, in WAL mode without a sync per
// write: a power loss may drop the latest settings, never the database. A
// database locked by another process delays a write, never drops it; one that
// cannot be opened for writing (a full disk) is read read-only, so the
// stored answers still count, and the writes are tried again.
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "engine/services/PreferenceStore.h"
#include "engine/services/PreferenceWriteBehind.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePreferenceStore : public PreferenceStore {
public:
    // Opens or creates the database. A file that is not a usable database is
    // moved aside to "<file>.corrupt" and a new one is created. A database
    // that cannot be written now is opened read-only. nullptr (with the reason
    // in *error) when it can be neither read nor created.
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

    // Tests and tools: until every write so far is on disk, or the timeout; true when it is.
    bool WaitForWrites(std::chrono::milliseconds timeout);
    // Opened read-only (writes wait in memory until the file can be written).
    [[nodiscard]] bool ReadOnly() const { return readOnly_; }

private:
    SqlitePreferenceStore(std::filesystem::path file, sqlite3* db, bool readOnly);
    static sqlite3* OpenDatabase(const std::filesystem::path& file, std::string& error, bool& damaged);
    static sqlite3* OpenReadOnly(const std::filesystem::path& file, std::string& error);
    bool Prepare(std::string& error);
    void Report(const char* what);
    // Steps the select for key (the caller holds the lock and resets it): true with
    // the key's row current; false when there is none or the read failed (reported).
    bool SelectRow(std::string_view key);
    // On the writer thread: the changes in one transaction on the writer's connection.
    bool Write(const PreferenceWriteBehind::Changes& changes);

    std::filesystem::path file_;
    bool readOnly_ = false;
    std::mutex mutex_;  // the reading connection
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3* writer_ = nullptr;  // writer thread only; opened when first needed
    bool writeFailureReported_ = false;
    // Last: stopped (and its last writes tried) before the connections close.
    std::unique_ptr<PreferenceWriteBehind> writes_;
};

}  // namespace engine
