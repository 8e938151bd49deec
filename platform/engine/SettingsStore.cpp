#include "platform/engine/SettingsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace engine {

// A prepared statement kept for the life of the connection.
class SettingsStore::Statement {
public:
    explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~Statement() { sqlite3_finalize(stmt_); }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
};

namespace {

// Resets a kept statement and drops its bindings when a call is done with it, however it ends.
class Use {
public:
    explicit Use(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~Use() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    sqlite3_stmt* operator*() const { return stmt_; }

private:
    sqlite3_stmt* stmt_;
};

// Texts are bound as static: the caller's string outlives the statement's use of it.
void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// No declared type on `value`: no column affinity, so every value keeps the kind it was written
// with (a text "12" stays a text) and the kind is read back from it.
constexpr const char* kCreateTables =
    "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS device (name TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL) WITHOUT ROWID";

// Flushes the file or folder at `path` to stable storage; false (errno set) when it cannot.
bool SyncPath(const std::string& path, int flags) {
    const int fd = open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = fsync(fd) == 0;
    const int saved = errno;
    close(fd);
    errno = saved;
    return ok;
}

// Writes a complete new store file (log mode set, both tables made) at `path`, without syncs of
// its own; "" or why it failed.
std::string BuildNewFile(const std::string& path) {
    sqlite3* db = nullptr;
    std::string error;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
    } else {
        // Its journal may live in memory: the file is thrown away when building fails.
        for (const char* sql :
             {"PRAGMA synchronous=OFF", "PRAGMA journal_mode=MEMORY", kCreateTables, "PRAGMA journal_mode=WAL"}) {
            if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
                error = std::string("cannot run \"") + sql + "\": " + sqlite3_errmsg(db);
                break;
            }
        }
    }
    // Closing checkpoints the log into the file and removes it.
    if (sqlite3_close(db) != SQLITE_OK && error.empty()) error = "cannot close it";
    return error;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
    return std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column)));
}

}  // namespace

struct SettingsStore::Row {
    Kind kind = Kind::Integer;
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string text;
};

SettingsStore::SettingsStore(std::string path) : path_(std::move(path)) {}

SettingsStore::~SettingsStore() {
    // Statements must be finalised before the connection closes.
    select_.reset();
    upsert_.reset();
    delete_.reset();
    deleteAll_.reset();
    deviceInsert_.reset();
    deviceSelect_.reset();
    if (db_) sqlite3_close(db_);
}

void SettingsStore::Fail(const std::string& what) const {
    std::string reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
    throw std::runtime_error("settings store " + path_ + ": " + what + ": " + reason);
}

void SettingsStore::Exec(const char* sql) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail(std::string("cannot run \"") + sql + "\"");
}

void SettingsStore::CreateFile() {
    // Built whole under a name of its own, synced once, then linked into place and
    // the folder synced: two syncs, where SQLite's journalled set-up of an empty file (the log
    // mode in the header, then each table) takes eight. Stopped at any point, the store is
    // missing or whole; a half-built file under the temporary name is never opened as the store.
    const std::filesystem::path file(path_);
    static std::atomic<unsigned> made{0};  // two stores of one process never share the name
    const std::string building = path_ + ".new." + std::to_string(getpid()) + "." + std::to_string(made++);
    std::error_code ec;
    std::filesystem::remove(building, ec);
    std::string error = BuildNewFile(building);
    if (error.empty() && !SyncPath(building, O_RDONLY)) error = std::string("cannot sync it: ") + std::strerror(errno);
    // link() never replaces: when another process made the store first, its file stays.
    if (error.empty() && link(building.c_str(), path_.c_str()) != 0 && errno != EEXIST)
        error = std::string("cannot link it into place: ") + std::strerror(errno);
    std::filesystem::remove(building, ec);
    const std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";
    if (error.empty() && !SyncPath(folder, O_RDONLY | O_DIRECTORY))
        error = "cannot sync its folder " + folder + ": " + std::strerror(errno);
    if (!error.empty()) throw std::runtime_error("settings store " + path_ + ": cannot create the file: " + error);
}

void SettingsStore::OpenIfNeeded() {
    if (db_) return;
    std::filesystem::path file(path_);
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) throw std::runtime_error("settings store " + path_ + ": cannot create its folder: " + ec.message());
    }
    std::error_code missing;
    if (!std::filesystem::exists(file, missing) && !missing) CreateFile();
    try {
        if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            Fail("cannot open");
        // Another process (a second run, a tool) may hold the write lock for a moment.
        sqlite3_busy_timeout(db_, 5000);
        // Durability: every call is its own autocommit transaction. In write-ahead-log mode
        // with synchronous=FULL a commit appends to the log and syncs it once, so a value is
        // on stable storage when the setter returns, at one sync per write. The rollback
        // journal needs several syncs per write: ~30x slower here (bench/settings_store_bench).
        // Where the file system cannot host a log (no shared
        // memory), SQLite keeps its rollback journal, which synchronous=FULL makes durable too.
        // On a file made by CreateFile (or any earlier run) these change nothing and sync nothing.
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=FULL");
        Exec(kCreateTables);
        // Closing leaves the log as it is instead of copying it into the file, which costs two
        // syncs at every exit and protects nothing: each commit in it is already on stable
        // storage, and the next open reads it back. SQLite copies the log in while one
        // connection writes much; across many short runs the open does it once the log holds
        // more than about 100 pages, so an open never has much of it to read.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        std::error_code noLog;
        if (std::filesystem::file_size(path_ + "-wal", noLog) > 100 * (4096 + 24) && !noLog)
            Exec("PRAGMA wal_checkpoint(TRUNCATE)");

        auto prepare = [this](const char* sql) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
                Fail(std::string("cannot prepare \"") + sql + "\"");
            return std::make_unique<Statement>(stmt);
        };
        select_ = prepare("SELECT value FROM settings WHERE key = ?1");
        upsert_ = prepare(
            "INSERT INTO settings (key, value) VALUES (?1, ?2) "
            "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
        delete_ = prepare("DELETE FROM settings WHERE key = ?1");
        deleteAll_ = prepare("DELETE FROM settings");
        deviceInsert_ = prepare("INSERT OR IGNORE INTO device (name, value) VALUES (?1, ?2)");
        deviceSelect_ = prepare("SELECT value FROM device WHERE name = ?1");
    } catch (...) {
        select_.reset();
        upsert_.reset();
        delete_.reset();
        deleteAll_.reset();
        deviceInsert_.reset();
        deviceSelect_.reset();
        sqlite3_close(db_);
        db_ = nullptr;  // the next call tries again
        throw;
    }
}

std::optional<SettingsStore::Row> SettingsStore::Read(const std::string& key) {
    OpenIfNeeded();
    Use stmt(select_->get());
    BindText(*stmt, 1, key);
    int rc = sqlite3_step(*stmt);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) Fail("cannot read key \"" + key + "\"");
    Row row;
    switch (sqlite3_column_type(*stmt, 0)) {
        case SQLITE_INTEGER:
            row.kind = Kind::Integer;
            row.integer = sqlite3_column_int64(*stmt, 0);
            return row;
        case SQLITE_FLOAT:
            row.kind = Kind::Real;
            row.real = sqlite3_column_double(*stmt, 0);
            return row;
        case SQLITE_TEXT:
            row.kind = Kind::Text;
            row.text = ColumnText(*stmt, 0);
            return row;
        default:
            // NULL (SQLite's NaN) or a blob written by someone else: no value of ours.
            return std::nullopt;
    }
}

void SettingsStore::Write(const std::string& key, const Row& row) {
    OpenIfNeeded();
    Use stmt(upsert_->get());
    BindText(*stmt, 1, key);
    switch (row.kind) {
        case Kind::Integer:
            sqlite3_bind_int64(*stmt, 2, row.integer);
            break;
        case Kind::Real:
            sqlite3_bind_double(*stmt, 2, row.real);
            break;
        case Kind::Text:
            BindText(*stmt, 2, row.text);
            break;
    }
    if (sqlite3_step(*stmt) != SQLITE_DONE) Fail("cannot write key \"" + key + "\"");
}

int SettingsStore::GetInt(const std::string& key, int fallback) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto row = Read(key);
    if (!row || row->kind != Kind::Integer) return fallback;
    if (row->integer < std::numeric_limits<int>::min() || row->integer > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(row->integer);
}

void SettingsStore::SetInt(const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    Row row;
    row.kind = Kind::Integer;
    row.integer = value;
    Write(key, row);
}

float SettingsStore::GetFloat(const std::string& key, float fallback) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto row = Read(key);
    if (!row || row->kind != Kind::Real) return fallback;
    return static_cast<float>(row->real);
}

void SettingsStore::SetFloat(const std::string& key, float value) {
    std::lock_guard<std::mutex> lock(mutex_);
    Row row;
    row.kind = Kind::Real;
    row.real = value;
    Write(key, row);
}

std::string SettingsStore::GetString(const std::string& key, const std::string& fallback) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto row = Read(key);
    if (!row || row->kind != Kind::Text) return fallback;
    return row->text;
}

void SettingsStore::SetString(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    Row row;
    row.kind = Kind::Text;
    row.text = value;
    Write(key, row);
}

bool SettingsStore::HasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    OpenIfNeeded();
    Use stmt(select_->get());
    BindText(*stmt, 1, key);
    int rc = sqlite3_step(*stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("cannot read key \"" + key + "\"");
    return rc == SQLITE_ROW;
}

void SettingsStore::DeleteKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    OpenIfNeeded();
    Use stmt(delete_->get());
    BindText(*stmt, 1, key);
    if (sqlite3_step(*stmt) != SQLITE_DONE) Fail("cannot delete key \"" + key + "\"");
}

void SettingsStore::DeleteAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    OpenIfNeeded();
    Use stmt(deleteAll_->get());
    if (sqlite3_step(*stmt) != SQLITE_DONE) Fail("cannot delete all settings");
}

std::optional<std::string> SettingsStore::ReadDeviceValue(const std::string& name) {
    Use stmt(deviceSelect_->get());
    BindText(*stmt, 1, name);
    int rc = sqlite3_step(*stmt);
    if (rc == SQLITE_DONE) return std::nullopt;
    if (rc != SQLITE_ROW) Fail("cannot read device value \"" + name + "\"");
    return ColumnText(*stmt, 0);
}

std::string SettingsStore::DeviceValue(const std::string& name, const std::string& valueIfAbsent) {
    std::lock_guard<std::mutex> lock(mutex_);
    OpenIfNeeded();
    if (auto value = ReadDeviceValue(name)) return *value;
    {
        // Another process may have stored one since: the first value stored wins.
        Use stmt(deviceInsert_->get());
        BindText(*stmt, 1, name);
        BindText(*stmt, 2, valueIfAbsent);
        if (sqlite3_step(*stmt) != SQLITE_DONE) Fail("cannot write device value \"" + name + "\"");
    }
    if (auto value = ReadDeviceValue(name)) return *value;
    throw std::runtime_error("settings store " + path_ + ": device value \"" + name +
                             "\" is missing after it was written");
}

}  // namespace engine
