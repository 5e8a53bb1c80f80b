/*
 * Keeps preferences in one SQLite table, with reads and writes on separate connections. Setters
 * and DeleteKey queue a change in writes_, whose thread calls Write to commit a batch through
 * writer_. Getters ask writes_ for a pending change first and otherwise run the prepared select_
 * on db_ under mutex_. Open sets a damaged file aside and starts a new one, or falls back to a
 * read-only connection when the database cannot be opened for writing just now.
 */
#include "engine/services/SqlitePreferenceStore.h"

#include <sqlite3.h>

#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The value column has no declared type, so SQLite stores integers and text as they were bound;
// GetInt and GetString tell them apart by that stored type. WAL lets db_ go on reading while
// writer_ commits.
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
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the view need not outlive the call.
    sqlite3_bind_text(stmt, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

void BindKey(sqlite3_stmt* stmt, std::string_view key) { BindText(stmt, 1, key); }

// The main thread reads; it never waits long on another process's lock.
constexpr int ReaderBusyMs = 20;
// The writer thread may wait a little; longer locks are waited out by retrying.
constexpr int WriterBusyMs = 100;

// A file name as a URI path: what would end or change the path is escaped.
std::string UriPath(const std::filesystem::path& file) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out = "file:";
    for (const char c : std::filesystem::absolute(file).string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '?' || c == '#' || c == '%' || byte < 0x21 || byte >= 0x7F) {
            out += '%';
            // The high four bits give the first digit, the low four the second: '?' is 0x3F and
            // becomes %3F, a space becomes %20.
            out += Hex[byte >> 4];
            out += Hex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

// A statement prepared on a connection, finalized on every way out.
class Statement {
public:
    // A failed prepare leaves stmt_ null, which callers test through Get; finalizing null does
    // nothing.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    [[nodiscard]] sqlite3_stmt* Get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

// Returns an open connection the caller must close, or null with error filled in. damaged becomes
// true only when the file's content is at fault, not when it is locked or cannot be written; Open
// moves the file aside on that flag alone.
sqlite3* SqlitePreferenceStore::OpenDatabase(const std::filesystem::path& file, std::string& error, bool& damaged) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    if (rc == SQLITE_OK) {
        // Set before the schema runs, as changing the journal mode or creating the table can
        // already meet another process's lock.
        sqlite3_busy_timeout(db, ReaderBusyMs);
        rc = sqlite3_exec(db, Schema, nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        // A file whose schema reads but whose pages are damaged (or whose keys are
        // out of order, which a quick check misses) would fail or lose later reads
        // and writes, so the player's settings would never be kept.
        std::string check;
        rc = sqlite3_exec(
            db, "PRAGMA integrity_check(1);",
            [](void* out, int, char** values, char**) {
                auto& first = *static_cast<std::string*>(out);
                // An intact database gives the single row "ok"; otherwise the first row describes
                // a problem and is kept for the error text.
                if (first.empty() && values[0] != nullptr) first = values[0];
                return 0;
            },
            &check, nullptr);
        if (rc == SQLITE_OK && check != "ok") {
            error = "damaged database (" + check + ")";
            damaged = true;
            sqlite3_close(db);
            return nullptr;
        }
    }
    if (rc != SQLITE_OK) {
        error = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        // The low byte is the primary result code; an extended one such as 779 (a corrupt index)
        // reduces to 11, SQLITE_CORRUPT.
        const int primary = (db != nullptr ? sqlite3_errcode(db) : rc) & 0xff;
        damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
        // A failed open usually still hands out a connection that has to be closed; closing null
        // does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

sqlite3* SqlitePreferenceStore::OpenReadOnly(const std::filesystem::path& file, std::string& error) {
    // Only an existing regular file: never create one, never block on a FIFO.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    // Plain read-only first; a WAL database in a folder that cannot take its
    // index file then reads as immutable (the last clean close left it whole).
    for (const bool immutable : {false, true}) {
        sqlite3* db = nullptr;
        const std::string name = immutable ? UriPath(file) + "?immutable=1" : file.string();
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX | (immutable ? SQLITE_OPEN_URI : 0);
        if (sqlite3_open_v2(name.c_str(), &db, flags, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, ReaderBusyMs);
            // Preparing makes SQLite read the schema, so an unreadable file or a missing table
            // shows up here. The key is left unbound, thus NULL, and matches no row. The probe is
            // finalized at the end of this block, before the close below, which would refuse while
            // a statement is open.
            Statement probe(db, "SELECT value FROM prefs WHERE key = ?1");
            if (probe.Get() != nullptr && sqlite3_step(probe.Get()) != SQLITE_ERROR) return db;
            error = sqlite3_errmsg(db);
        }
        sqlite3_close(db);
    }
    return nullptr;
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
            // The log and index files belong to the old database; left in place they could be
            // taken for the new one's.
            for (const char* suffix : {"-wal", "-shm"}) {
                auto extra = file;
                extra += suffix;
                std::filesystem::remove(extra, ec);
            }
            Log::Error("Preferences database unreadable (" + reason + "), moved aside to " + aside.string());
            db = OpenDatabase(file, reason, damaged);
        }
    }
    bool readOnly = false;
    // A file still damaged after the second attempt is not tried read-only; Open then fails with
    // the reason.
    if (db == nullptr && !damaged) {
        // Locked, or not writable now: what is stored still counts.
        std::string readReason;
        db = OpenReadOnly(file, readReason);
        readOnly = db != nullptr;
        if (readOnly) Log::Warning("Preferences opened read-only (" + reason + "); changes are kept until they can be written");
    }
    if (db == nullptr) {
        if (error != nullptr) *error = reason;
        return nullptr;
    }
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file, db, readOnly));
    // On failure the store's destructor stops the writer thread and closes db.
    if (!store->Prepare(reason)) {
        if (error != nullptr) *error = reason;
        return nullptr;
    }
    return store;
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, sqlite3* db, bool readOnly)
    : file_(std::move(file)), readOnly_(readOnly), db_(db) {
    // Created in the body, once the members set above are ready, because it starts the thread that
    // calls Write on this object. Nothing is written before the first Put.
    writes_ = std::make_unique<PreferenceWriteBehind>(
        [this](const PreferenceWriteBehind::Changes& changes) { return Write(changes); });
}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    writes_.reset();  // its last writes use the writer's connection
    sqlite3_close(writer_);
    // The statement goes before its connection: sqlite3_close refuses with SQLITE_BUSY while one
    // is unfinalized, and db_ would leak.
    sqlite3_finalize(select_);
    sqlite3_close(db_);
}

bool SqlitePreferenceStore::Prepare(std::string& error) {
    if (sqlite3_prepare_v2(db_, "SELECT value FROM prefs WHERE key = ?1", -1, &select_, nullptr) == SQLITE_OK) {
        return true;
    }
    error = sqlite3_errmsg(db_);
    return false;
}

// Reads the latest error of db_, so it has to run right after the failing call, with mutex_ still
// held.
void SqlitePreferenceStore::Report(const char* what) {
    Log::Error(std::string("Preferences: ") + what + " failed: " + sqlite3_errmsg(db_));
}

// Runs on the writer thread, which is why writer_ and writeFailureReported_ are used without
// mutex_; the destructor touches writer_ only after that thread has been joined. The batch goes in
// as one transaction, so false means the whole of it is to be tried again.
bool SqlitePreferenceStore::Write(const PreferenceWriteBehind::Changes& changes) {
    if (writer_ == nullptr) {
        std::string reason;
        bool damaged = false;
        writer_ = OpenDatabase(file_, reason, damaged);
        if (writer_ == nullptr) {
            if (!writeFailureReported_) Log::Warning("Preferences cannot be written yet: " + reason);
            writeFailureReported_ = true;
            return false;
        }
        sqlite3_busy_timeout(writer_, WriterBusyMs);
    }
    // IMMEDIATE takes the write lock at once, so another process's lock is met here and not
    // halfway through the batch.
    bool ok = sqlite3_exec(writer_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (ok) {
        // Both statements live inside this block and are finalized before the failure path below
        // closes writer_.
        Statement upsert(writer_, "INSERT INTO prefs (key, value) VALUES (?1, ?2) "
                                  "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
        Statement remove(writer_, "DELETE FROM prefs WHERE key = ?1");
        ok = upsert.Get() != nullptr && remove.Get() != nullptr;
        for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
            const auto& [key, value] = *it;
            // A deletion binds the key alone, as monostate matches neither get_if below. Deleting
            // a key that has no row also ends in SQLITE_DONE, so it counts as written.
            sqlite3_stmt* stmt = std::holds_alternative<std::monostate>(value) ? remove.Get() : upsert.Get();
            Use use(stmt);
            BindKey(stmt, key);
            if (const auto* number = std::get_if<std::int64_t>(&value)) sqlite3_bind_int64(stmt, 2, *number);
            if (const auto* text = std::get_if<std::string>(&value)) BindText(stmt, 2, *text);
            ok = sqlite3_step(stmt) == SQLITE_DONE;
        }
        ok = ok && sqlite3_exec(writer_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok) sqlite3_exec(writer_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    if (!ok) {
        // Busy, read-only or full: the changes stay pending; a fresh connection next time.
        if (!writeFailureReported_) {
            Log::Warning(std::string("Preferences not written yet, will retry: ") + sqlite3_errmsg(writer_));
        }
        // Keeps a run of failed tries to one warning; the next successful write clears it, so a
        // later failure is logged again.
        writeFailureReported_ = true;
        sqlite3_close(writer_);
        writer_ = nullptr;
        return false;
    }
    writeFailureReported_ = false;
    return true;
}

// The caller holds mutex_ and has a Use on select_: the row found stays current until that Use
// resets the statement, so columns must be read before then. A failed read is logged and looks
// like a missing key.
bool SqlitePreferenceStore::SelectRow(std::string_view key) {
    BindKey(select_, key);
    const int rc = sqlite3_step(select_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Report("read");
    return rc == SQLITE_ROW;
}

std::optional<std::int64_t> SqlitePreferenceStore::GetInt(std::string_view key) {
    // A pending change outranks the stored row, even one of the other kind: with 5 stored and a
    // string pending, this gives nullopt. Changes leave the pending set only after their commit,
    // so asking here first leaves no gap between the two places.
    if (const auto pending = writes_->Pending(key)) {
        if (const auto* number = std::get_if<std::int64_t>(&*pending)) return *number;
        return std::nullopt;
    }
    std::lock_guard lock(mutex_);
    Use use(select_);
    if (!SelectRow(key)) return std::nullopt;
    if (sqlite3_column_type(select_, 0) == SQLITE_INTEGER) return sqlite3_column_int64(select_, 0);
    return std::nullopt;
}

std::optional<std::string> SqlitePreferenceStore::GetString(std::string_view key) {
    if (const auto pending = writes_->Pending(key)) {
        if (const auto* text = std::get_if<std::string>(&*pending)) return *text;
        return std::nullopt;
    }
    std::lock_guard lock(mutex_);
    Use use(select_);
    if (!SelectRow(key)) return std::nullopt;
    // Checked before sqlite3_column_text, which would turn a stored integer 5 into the text "5".
    if (sqlite3_column_type(select_, 0) != SQLITE_TEXT) return std::nullopt;
    const auto* text = sqlite3_column_text(select_, 0);
    // Asked after the text call, so it is the length of that UTF-8 text in bytes; using it keeps
    // zero bytes inside a string. The copy is made before Use resets the statement and the pointer
    // goes stale.
    const int size = sqlite3_column_bytes(select_, 0);
    return std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(size));
}

bool SqlitePreferenceStore::HasKey(std::string_view key) {
    // A pending deletion answers false although the row may still be in the table.
    if (const auto pending = writes_->Pending(key)) return !std::holds_alternative<std::monostate>(*pending);
    std::lock_guard lock(mutex_);
    Use use(select_);
    return SelectRow(key);
}

void SqlitePreferenceStore::SetInt(std::string_view key, std::int64_t value) { writes_->Put(key, value); }

void SqlitePreferenceStore::SetString(std::string_view key, std::string_view value) {
    // Copied into an owned string, since the writer thread uses it after the caller's view may be
    // gone.
    writes_->Put(key, std::string(value));
}

void SqlitePreferenceStore::DeleteKey(std::string_view key) { writes_->Put(key, std::monostate{}); }

bool SqlitePreferenceStore::WaitForWrites(std::chrono::milliseconds timeout) { return writes_->WaitIdle(timeout); }

}  // namespace engine
