#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace qv {
namespace {

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* kSelect = "SELECT value FROM kv WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

bool exists(const std::string& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// The first text column of a one-row statement such as a PRAGMA, or the error.
bool queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        out = sqlite3_errmsg(db);
        return false;
    }
    int rc = sqlite3_step(st);
    bool ok = rc == SQLITE_ROW;
    if (ok) {
        const unsigned char* t = sqlite3_column_text(st, 0);
        out = t ? reinterpret_cast<const char*>(t) : "";
    } else {
        out = rc == SQLITE_DONE ? "no answer" : sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    return ok;
}

bool exec(sqlite3* db, const char* sql, std::string& error) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error = sqlite3_errmsg(db);
    return false;
}

bool isBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// Renames a bad store and its sidecar files to the first free "<file>.corrupt-N"; the shared
// memory index is only a cache and is removed. Returns the new name of the main file.
std::optional<std::string> moveAside(const std::string& file, std::string& error) {
    std::string target;
    for (int n = 1;; ++n) {
        target = file + ".corrupt-" + std::to_string(n);
        if (!exists(target) && !exists(target + "-wal")) break;
    }
    if (std::rename(file.c_str(), target.c_str()) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    for (const char* side : {"-wal", "-journal"}) {
        if (exists(file + side)) std::rename((file + side).c_str(), (target + side).c_str());
    }
    std::error_code ec;
    fs::remove(file + "-shm", ec);
    return target;
}

}  // namespace

KeyValueStore& KeyValueStore::getInstance() {
    static KeyValueStore instance;
    return instance;
}

KeyValueStore::~KeyValueStore() {
    close();
}

void KeyValueStore::detach() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    select_ = upsert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    persistent_ = false;
    path_.clear();
}

void KeyValueStore::close() {
    detach();
    reported_.clear();
}

KeyValueStore::Attempt KeyValueStore::attach(const std::string& file, Synchronous sync) {
    auto give_up = [&](Outcome o, std::string why) {
        detach();
        return Attempt{o, std::move(why)};
    };
    int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return give_up(isBusy(rc) ? Outcome::Busy : Outcome::Unusable, why);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    if (sqlite3_db_readonly(db_, "main") == 1) return give_up(Outcome::Unusable, "the file is read-only");

    // Read-only checks first, so that a file found unusable is moved aside untouched.
    const bool inMemory = file == ":memory:";
    auto failure = [&](const std::string& why) {
        return give_up(isBusy(sqlite3_errcode(db_)) ? Outcome::Busy : Outcome::Unusable, why);
    };
    std::string answer;
    if (!queryText(db_, "PRAGMA quick_check", answer)) return failure(answer);
    if (answer != "ok") return give_up(Outcome::Unusable, "integrity check failed: " + answer);
    auto prepare = [&] {
        return sqlite3_prepare_v3(db_, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &select_, nullptr) ==
                   SQLITE_OK &&
               sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) ==
                   SQLITE_OK;
    };
    if (!queryText(db_, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'kv'", answer))
        return failure(answer);
    const bool hasTable = answer != "0";
    if (hasTable && !prepare())
        return give_up(Outcome::Unusable, std::string("unexpected table layout: ") + sqlite3_errmsg(db_));

    if (!inMemory) {
        if (!queryText(db_, "PRAGMA journal_mode=WAL", answer)) return failure(answer);
        if (answer != "wal")
            return give_up(Outcome::Unusable, "cannot use a WAL journal (got " + answer + ")");
    }
    std::string error;
    if (!exec(db_, sync == Synchronous::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL",
              error))
        return failure(error);
    if (!hasTable) {
        if (!exec(db_, kSchema, error)) return failure(error);
        if (!prepare()) return give_up(Outcome::Unusable, sqlite3_errmsg(db_));
    }
    persistent_ = !inMemory;
    path_ = persistent_ ? file : std::string();
    return Attempt{Outcome::Ok, {}};
}

void KeyValueStore::openInMemory() {
    Attempt a = attach(":memory:", Synchronous::Normal);
    // An in-memory database only fails when memory does; then the store stays closed and
    // every read gives its default.
    if (a.outcome != Outcome::Ok)
        logError("settings store: cannot even open an in-memory store: " + a.reason);
}

bool KeyValueStore::open(const std::string& dataDir, Synchronous sync) {
    close();
    const std::string memoryOnly = "; this run keeps its values in memory only";
    if (dataDir.empty()) {
        logError("settings store: no data directory given" + memoryOnly);
        openInMemory();
        return false;
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    const std::string file = (fs::path(dataDir) / kFileName).string();
    if (ec) {
        logError("settings store: cannot create the data directory " + dataDir + " (" + ec.message() + ")" +
                 memoryOnly);
        openInMemory();
        return false;
    }

    Attempt first = attach(file, sync);
    if (first.outcome == Outcome::Ok) return true;
    if (first.outcome == Outcome::Busy) {
        logError("settings store " + file + " is locked by another process (" + first.reason + ")" +
                 memoryOnly);
        openInMemory();
        return false;
    }
    if (!exists(file)) {
        logError("settings store " + file + " cannot be created (" + first.reason + ")" + memoryOnly);
        openInMemory();
        return false;
    }
    std::string moveError;
    std::optional<std::string> aside = moveAside(file, moveError);
    if (!aside) {
        logError("settings store " + file + " is unusable (" + first.reason +
                 ") and cannot be moved aside (" + moveError + ")" + memoryOnly);
        openInMemory();
        return false;
    }
    Attempt fresh = attach(file, sync);
    if (fresh.outcome != Outcome::Ok) {
        logError("settings store " + file + " is unusable (" + first.reason + "); moved it to " + *aside +
                 ", but a fresh store cannot be created (" + fresh.reason + ")" + memoryOnly);
        openInMemory();
        return false;
    }
    logError("settings store " + file + " is unusable (" + first.reason + "); moved it to " + *aside +
             " and started a fresh store");
    return true;
}

void KeyValueStore::reportOnce(std::string_view key, const std::string& line) const {
    if (reported_.emplace(key).second) logWarning(line);
}

bool KeyValueStore::read(std::string_view key, const char* wanted, long long& out) const {
    if (!db_) return false;
    sqlite3_bind_text(select_, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(select_);
    bool found = false;
    if (rc == SQLITE_ROW) {
        int type = sqlite3_column_type(select_, 0);
        if (type == SQLITE_INTEGER) {
            out = sqlite3_column_int64(select_, 0);
            found = true;
        } else {
            static constexpr const char* kTypeNames[] = {"?",      "an integer", "a real",
                                                         "a text", "a blob",     "a null"};
            reportOnce(key, "settings store: key \"" + std::string(key) + "\" holds " + kTypeNames[type] +
                                " value, not " + wanted + "; the default is used");
        }
    } else if (rc != SQLITE_DONE) {
        reportOnce(key, "settings store: cannot read key \"" + std::string(key) + "\" (" +
                            sqlite3_errmsg(db_) + "); the default is used");
    }
    sqlite3_reset(select_);  // ends the read transaction, so later reads see later writes
    return found;
}

bool KeyValueStore::getBoolForKey(std::string_view key, bool defaultValue) const {
    long long v = 0;
    if (!read(key, "a boolean", v)) return defaultValue;
    if (v == 0 || v == 1) return v == 1;
    reportOnce(key, "settings store: key \"" + std::string(key) + "\" holds " + std::to_string(v) +
                        ", not a boolean 0 or 1; the default is used");
    return defaultValue;
}

int KeyValueStore::getIntegerForKey(std::string_view key, int defaultValue) const {
    long long v = 0;
    if (!read(key, "an integer", v)) return defaultValue;
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        return static_cast<int>(v);
    reportOnce(key, "settings store: key \"" + std::string(key) + "\" holds " + std::to_string(v) +
                        ", beyond a 32-bit integer; the default is used");
    return defaultValue;
}

void KeyValueStore::setBoolForKey(std::string_view key, bool value) {
    write(key, value ? 1 : 0);
}

void KeyValueStore::setIntegerForKey(std::string_view key, int value) {
    write(key, value);
}

void KeyValueStore::write(std::string_view key, int value) {
    if (!db_) {
        logWarning("settings store written before it was opened (key \"" + std::string(key) +
                   "\"); values are kept in memory only and lost at exit");
        openInMemory();
        if (!db_) return;
    }
    sqlite3_bind_text(upsert_, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(upsert_, 2, value);
    // Autocommit: the statement is its own transaction, committed when step returns.
    int rc = sqlite3_step(upsert_);
    if (rc != SQLITE_DONE) {
        logError("settings store: cannot write key \"" + std::string(key) + "\" = " + std::to_string(value) +
                 " (" + sqlite3_errmsg(db_) + ")");
    }
    sqlite3_reset(upsert_);
    reported_.erase(std::string(key));
}

}  // namespace qv
