/*
 * Stores preferences in SQLite through three statements that are prepared once and reused for
 * every call. Open creates the connection and the table, replaces a damaged file once, then
 * prepares the statements; it returns a store only when all of that worked. Each later call takes
 * the mutex, binds the key, steps one statement and lets Use reset it. Failures after opening are
 * logged, and reads then answer as if the key were missing.
 */
#include "engine/services/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The value column has no declared type, so integers and text keep the kind they were bound with,
// which the getters test.
constexpr const char* Schema =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

// Resets a statement and clears its bindings on every way out.
class Use {
public:
    explicit Use(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~Use() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

private:
    sqlite3_stmt* stmt_;
};

// An empty view may have no data pointer, which SQLite would bind as NULL.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive this call; the
    // explicit size means it needs no terminator.
    sqlite3_bind_text(stmt, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void BindKey(sqlite3_stmt* stmt, std::string_view key) { BindText(stmt, 1, key); }

}  // namespace

sqlite3* SqlitePreferenceStore::OpenDatabase(const std::filesystem::path& file, std::string& error, bool& damaged) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 1000);
        // Opening alone does not read the file, so a file that is not a database first shows up
        // here.
        rc = sqlite3_exec(db, Schema, nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        // The message belongs to the connection and must be copied before the close below.
        error = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        // The low byte holds the primary code: the extended code 267 (SQLITE_CORRUPT_VTAB) gives
        // 11, SQLITE_CORRUPT.
        const int primary = (db != nullptr ? sqlite3_errcode(db) : rc) & 0xff;
        damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::Open(const std::filesystem::path& file,
                                                                   std::string* error) {
    std::string reason;
    bool damaged = false;
    sqlite3* db = OpenDatabase(file, reason, damaged);
    if (db == nullptr && damaged) {
        // Keep the unreadable file for inspection and start a new database.
        // (A busy or unwritable database is left alone.)
        std::error_code ec;
        if (std::filesystem::exists(file, ec)) {
            auto aside = file;
            aside += ".corrupt";
            std::filesystem::rename(file, aside, ec);
            // These side files belong to the old database and must not lie beside the new one
            // under the same name.
            for (const char* suffix : {"-wal", "-shm"}) {
                auto extra = file;
                extra += suffix;
                std::filesystem::remove(extra, ec);
            }
            Log::Error("Preferences database unreadable (" + reason + "), moved aside to " + aside.string());
            db = OpenDatabase(file, reason, damaged);
        }
    }
    if (db == nullptr) {
        if (error != nullptr) *error = reason;
        return nullptr;
    }
    // From here the store owns the connection, so a failed Prepare closes it through the
    // destructor.
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(db));
    if (!store->Prepare(reason)) {
        if (error != nullptr) *error = reason;
        return nullptr;
    }
    return store;
}

SqlitePreferenceStore::SqlitePreferenceStore(sqlite3* db) : db_(db) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // Statements go first because sqlite3_close refuses a connection that still has some;
    // finalizing null, as after a partial Prepare, does nothing.
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_close(db_);
}

bool SqlitePreferenceStore::Prepare(std::string& error) {
    const auto prepare = [&](const char* sql, sqlite3_stmt** stmt) {
        if (sqlite3_prepare_v2(db_, sql, -1, stmt, nullptr) == SQLITE_OK) return true;
        error = sqlite3_errmsg(db_);
        return false;
    };
    // The chain stops at the first failure, so error describes that statement.
    return prepare("SELECT value FROM prefs WHERE key = ?1", &select_) &&
           prepare("INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                   "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                   &upsert_) &&
           prepare("DELETE FROM prefs WHERE key = ?1", &delete_);
}

void SqlitePreferenceStore::Report(const char* what) {
    Log::Error(std::string("Preferences: ") + what + " failed: " + sqlite3_errmsg(db_));
}

bool SqlitePreferenceStore::SelectRow(std::string_view key) {
    BindKey(select_, key);
    const int rc = sqlite3_step(select_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Report("read");
    return rc == SQLITE_ROW;
}

std::optional<std::int64_t> SqlitePreferenceStore::GetInt(std::string_view key) {
    std::lock_guard lock(mutex_);
    // Declared after the lock, so it is destroyed first: the statement is reset while the mutex is
    // still held.
    Use use(select_);
    if (!SelectRow(key)) return std::nullopt;
    // Without this test SQLite would convert, and a stored text "12" would read as the integer 12.
    if (sqlite3_column_type(select_, 0) == SQLITE_INTEGER) return sqlite3_column_int64(select_, 0);
    return std::nullopt;
}

std::optional<std::string> SqlitePreferenceStore::GetString(std::string_view key) {
    std::lock_guard lock(mutex_);
    Use use(select_);
    if (!SelectRow(key)) return std::nullopt;
    if (sqlite3_column_type(select_, 0) != SQLITE_TEXT) return std::nullopt;
    const auto* text = sqlite3_column_text(select_, 0);
    // The size is asked for after the text, so it counts the UTF-8 bytes just returned, embedded
    // zeros included. The string is copied before Use resets the statement, which would invalidate
    // the pointer.
    const int size = sqlite3_column_bytes(select_, 0);
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

bool SqlitePreferenceStore::HasKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    Use use(select_);
    return SelectRow(key);
}

void SqlitePreferenceStore::SetInt(std::string_view key, std::int64_t value) {
    std::lock_guard lock(mutex_);
    Use use(upsert_);
    BindKey(upsert_, key);
    sqlite3_bind_int64(upsert_, 2, value);
    if (sqlite3_step(upsert_) != SQLITE_DONE) Report("write");
}

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    Use use(upsert_);
    BindKey(upsert_, key);
    BindText(upsert_, 2, value);
    if (sqlite3_step(upsert_) != SQLITE_DONE) Report("write");
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    Use use(delete_);
    BindKey(delete_, key);
    // Deleting a key that does not exist also ends in SQLITE_DONE, so it is not reported.
    if (sqlite3_step(delete_) != SQLITE_DONE) Report("delete");
}

}  // namespace engine
