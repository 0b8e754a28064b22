/*
 * Keeps integer and boolean settings by key in one SQLite table, with two in-memory layers in
 * front of it: staged_ for the open transaction and unsaved_ for accepted values that are not
 * committed yet. A read looks in staged_, then unsaved_, then the database; a write goes to
 * staged_ while a transaction is open, otherwise to unsaved_, and save() commits all of unsaved_
 * at once. open() must come before the first write. It classifies the file by what SQLite says
 * about it and then uses it, reads it without writing, moves it aside for a fresh one, or runs
 * from memory alone. A failed save leaves unsaved_ as it was, so the next write tries everything
 * again.
 */
#include "engine/storage/KeyValueStore.h"

#include <sqlite3.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

// The test programs define it to fail the running test (tests/support/StoreGuard.cpp).
extern "C" __attribute__((weak)) void qv_store_written_before_open(const char* key);

namespace qv {
namespace {

constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
constexpr const char* kSelect = "SELECT value FROM kv WHERE key = ?1";
// The conflict clause only prepares when key has a PRIMARY KEY or UNIQUE constraint, so preparing
// this statement also tests the layout of a table that was already there.
constexpr const char* kUpsert =
    "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// Looks at a symbolic link itself instead of following it, so a dangling link counts as existing:
// attach() then reports it as not a regular file, and moveAside() does not choose its name as a
// free one.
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
    // Just one step is made, so of an answer with several rows only the first is seen. A NULL
    // column becomes an empty text, and a statement without rows is a failure. The message is
    // copied into out before the statement is finalized.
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

// SQLite's affinity of a declared column type (its documented rules, in their order).
enum class Affinity { Integer, Text, Blob, Real, Numeric };
// The first match decides, so the order of the tests matters: "VARCHAR(20)" is Text, but "FLOATING
// POINT" is Integer, because "POINT" contains "INT" and that test comes before the one for "FLOA".
Affinity affinityOf(std::string type) {
    for (char& ch : type) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    auto has = [&](const char* part) { return type.find(part) != std::string::npos; };
    if (has("INT")) return Affinity::Integer;
    if (has("CHAR") || has("CLOB") || has("TEXT")) return Affinity::Text;
    if (type.empty() || has("BLOB")) return Affinity::Blob;
    if (has("REAL") || has("FLOA") || has("DOUB")) return Affinity::Real;
    return Affinity::Numeric;
}

// Why an existing kv table cannot keep the game's values, or nothing. The statements
// preparing proves the columns are there and the key is unique; the types matter too: a
// value column of TEXT or REAL affinity would turn every integer written into another
// shape, which reads back as the default, so nothing would ever be kept.
std::optional<std::string> layoutProblem(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info('kv')", -1, &st, nullptr) !=
        SQLITE_OK)
        return std::string(sqlite3_errmsg(db));
    // Both stay empty until their column is met. An empty optional is unequal to every affinity,
    // so a missing column fails the same comparison as one of the wrong type. The names are
    // compared with exact case.
    std::optional<Affinity> key, value;
    while (sqlite3_step(st) == SQLITE_ROW) {
        auto text = [&](int col) {
            const unsigned char* t = sqlite3_column_text(st, col);
            return std::string(t ? reinterpret_cast<const char*>(t) : "");
        };
        const std::string name = text(0);
        if (name == "key") key = affinityOf(text(1));
        if (name == "value") value = affinityOf(text(1));
    }
    sqlite3_finalize(st);
    if (key != Affinity::Text) return std::string("the key column has no TEXT type");
    if (value != Affinity::Integer) return std::string("the value column has no INTEGER type");
    return std::nullopt;
}

bool exec(sqlite3* db, const char* sql, std::string& error) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    error = sqlite3_errmsg(db);
    return false;
}

// Connections here report extended result codes, which keep the primary code in the low byte.
// SQLITE_BUSY_SNAPSHOT is 517, for instance, and 517 & 0xff gives 5, which is SQLITE_BUSY; a plain
// comparison would miss it.
bool isBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// SQLite's own verdict that the file is damaged or is something else than a database.
bool isBad(int rc) {
    return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB;
}

// A file name as the path of an SQLite URI ("file:" + this).
std::string uriPath(const std::string& file) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char ch : file) {
        // An unescaped '?' or '#' would end the path inside the URI, and '%' would start an
        // escape. "a b?.db" becomes "a%20b%3f.db", while slashes stay as they are. The loop
        // variable is unsigned so that bytes from 0x80 up give valid indexes into hex.
        if (ch == '%' || ch == '?' || ch == '#' || ch < 0x21 || ch >= 0x7f) {
            out += '%';
            out += hex[ch >> 4];
            out += hex[ch & 15];
        } else {
            out += static_cast<char>(ch);
        }
    }
    return out;
}

// Renames a bad store and its sidecar files to the first free "<file>.corrupt-N"; the shared
// memory index is only a cache and is removed. Returns the new name of the main file.
std::optional<std::string> moveAside(const std::string& file, std::string& error) {
    std::string target;
    for (int n = 1;; ++n) {
        target = file + ".corrupt-" + std::to_string(n);
        if (!exists(target) && !exists(target + "-wal")) break;
    }
    // The main file goes first: when it cannot be renamed, nothing has been moved and the store is
    // still whole under its old name.
    if (std::rename(file.c_str(), target.c_str()) != 0) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    // SQLite finds these files by the name of the database, so they must take the new name with
    // it. Left behind, they would lie beside the fresh store, and the moved one would lack the
    // changes they hold.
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
    // A last try to save; the process-wide store may end after the log itself.
    quiet_ = true;
    close();
}

// ---- Transactions ----

KeyValueStore::Transaction::Transaction(KeyValueStore& store)
    : store_(store), uncaught_(std::uncaught_exceptions()) {
    // The depth counts nested transactions, which all share one staged_ map; write() stages values
    // for as long as it is above zero.
    ++store_.depth_;
}

KeyValueStore::Transaction::~Transaction() {
    if (ended_) return;
    // The count is compared with the one taken at construction, not with zero. A transaction begun
    // in a destructor during unwinding therefore still commits when its own scope ends normally,
    // and is discarded only when a further exception leaves that scope.
    if (std::uncaught_exceptions() > uncaught_)
        discard();
    else
        commit();
}

// Ends the transaction once; later calls return the first result. For a nested transaction true
// only means that its values stay staged, since the outermost one does the writing.
bool KeyValueStore::Transaction::commit() {
    if (ended_) return result_;
    ended_ = true;
    result_ = store_.endTransaction(true);
    return result_;
}

void KeyValueStore::Transaction::discard() {
    if (ended_) return;
    ended_ = true;
    result_ = false;
    store_.endTransaction(false);
}

// One discard at any level dooms the whole group. If an outer transaction sets a, and an inner one
// sets b and is discarded, the outer commit() returns false and neither value is kept.
bool KeyValueStore::endTransaction(bool keep) {
    if (!keep) doomed_ = true;
    if (depth_ > 1) {
        --depth_;
        return true;
    }
    depth_ = 0;
    // The group is swapped out and doomed_ cleared before the result is decided, so the next
    // transaction starts empty whichever way this one ends.
    Values group;
    group.swap(staged_);
    const bool drop = doomed_;
    doomed_ = false;
    if (drop) return false;
    // From here on the values count as accepted. They replace older unsaved values of the same
    // keys and stay readable even if save() fails.
    for (auto& [key, value] : group) unsaved_.insert_or_assign(key, value);
    return save();
}

// ---- Opening ----

void KeyValueStore::release(Connection& c) {
    // Statements go before their connection, because sqlite3_close() refuses to close one that
    // still has unfinalized statements. Finalizing a null statement does nothing, so a half-built
    // connection can be passed too.
    sqlite3_finalize(c.select);
    sqlite3_finalize(c.upsert);
    if (c.db) sqlite3_close(c.db);
    c = Connection{};
}

// Takes over the handles in c and empties it, so each handle has one owner and a later release(c)
// cannot close what conn_ uses. reopenWritable() passes path_ itself as file, so path_ must not be
// cleared before the assignment.
void KeyValueStore::install(Connection& c, const std::string& file) {
    release(conn_);
    conn_ = c;
    c = Connection{};
    path_ = file;
}

// Without a connection save() always fails, so values written stay in unsaved_ and read() finds
// them there until close(). opened_ must be set, or write() would refuse them.
void KeyValueStore::useMemory() {
    release(conn_);
    path_.clear();
    opened_ = true;
}

void KeyValueStore::close() {
    // The save is tried only when there is a database to write to; a memory-only store drops its
    // values here without a further message, as open() has already logged that. Values still
    // staged in an open transaction are not part of this save.
    if (!unsaved_.empty() && conn_.db && !save() && !quiet_) {
        logError("settings store " + path_ + ": " + std::to_string(unsaved_.size()) +
                 " changed values could not be written and are lost");
    }
    release(conn_);
    path_.clear();
    opened_ = false;
    failing_ = false;
    staged_.clear();
    unsaved_.clear();
    doomed_ = false;
    reported_.clear();
}

// Opens file for reading and writing, creating it if needed, and fills c only when the outcome is
// Ok. Each failure releases c first, so the caller can use it for the next attempt.
KeyValueStore::Attempt KeyValueStore::attach(const std::string& file, Synchronous sync, Connection& c) {
    auto give_up = [&](Outcome o, std::string why) {
        // The reason is already a string of its own at this point; the text from sqlite3_errmsg()
        // belongs to the connection and would not outlive this release.
        release(c);
        return Attempt{o, std::move(why)};
    };
    // What an SQLite error says about the file: locked, damaged, or only not writable here
    // (read-only, full, an I/O error, no room for the journal).
    auto failure = [&](int rc, const std::string& why) {
        return give_up(isBusy(rc) ? Outcome::Busy : isBad(rc) ? Outcome::Bad : Outcome::Unwritable, why);
    };
    std::error_code ec;
    if (exists(file) && !fs::is_regular_file(file, ec)) return give_up(Outcome::Bad, "not a regular file");
    int rc = sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return failure(rc, c.db ? sqlite3_errmsg(c.db) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(c.db, 1);
    sqlite3_busy_timeout(c.db, 2000);
    if (sqlite3_db_readonly(c.db, "main") == 1) return give_up(Outcome::Unwritable, "the file is read-only");

    // Read-only checks first, so that a file found bad is moved aside untouched.
    std::string answer;
    // SQLite reads little or nothing of a file when it opens it, so a file that is no database
    // usually shows itself at this first query. Damage found by the check comes back as a row of
    // text instead of an error, hence the separate comparison with "ok".
    if (!queryText(c.db, "PRAGMA quick_check", answer)) return failure(sqlite3_errcode(c.db), answer);
    if (answer != "ok") return give_up(Outcome::Bad, "integrity check failed: " + answer);
    auto prepare = [&] {
        return sqlite3_prepare_v3(c.db, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &c.select, nullptr) ==
                   SQLITE_OK &&
               sqlite3_prepare_v3(c.db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &c.upsert, nullptr) ==
                   SQLITE_OK;
    };
    if (!queryText(c.db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'kv'", answer))
        return failure(sqlite3_errcode(c.db), answer);
    const bool hasTable = answer != "0";
    // Both statements are prepared before anything is changed. If the second one fails, give_up()
    // finalizes the first through release().
    if (hasTable && !prepare())
        return give_up(Outcome::Bad, std::string("unexpected table layout: ") + sqlite3_errmsg(c.db));
    if (hasTable) {
        if (auto problem = layoutProblem(c.db))
            return give_up(Outcome::Bad, "unexpected table layout: " + *problem);
    }

    if (!queryText(c.db, "PRAGMA journal_mode=WAL", answer)) return failure(sqlite3_errcode(c.db), answer);
    if (answer != "wal") return give_up(Outcome::Unwritable, "cannot use a WAL journal (got " + answer + ")");
    std::string error;
    // With a WAL journal, FULL syncs at each commit. NORMAL leaves that to checkpoints, so a power
    // cut may lose the latest commits but does not damage the database.
    if (!exec(c.db, sync == Synchronous::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL",
              error))
        return failure(sqlite3_errcode(c.db), error);
    if (!hasTable) {
        if (!exec(c.db, kSchema, error)) return failure(sqlite3_errcode(c.db), error);
        // Statements cannot be prepared against a table that does not exist, so for a new store
        // this has to wait until the schema is in place.
        if (!prepare()) return failure(sqlite3_errcode(c.db), sqlite3_errmsg(c.db));
    }
    c.readOnly = false;
    return Attempt{Outcome::Ok, {}};
}

namespace {

// Copies a database and its WAL file to a scratch folder, where SQLite can build its index
// and fold the WAL in, and loads the result into an in-memory database.
int loadSnapshot(const std::string& file, sqlite3** out, std::string& why) {
    std::error_code ec;
    std::string scratch = (fs::temp_directory_path(ec) / "qv-store-XXXXXX").string();
    // mkdtemp() replaces the six X characters inside scratch itself, so scratch holds the real
    // folder name afterwards.
    if (ec || !::mkdtemp(scratch.data())) {
        why = "no scratch folder to read its WAL file in";
        return SQLITE_CANTOPEN;
    }
    const std::string copy = scratch + "/" + KeyValueStore::kFileName;
    int rc = SQLITE_CANTOPEN;
    why = "cannot copy it to " + scratch;
    // The copied WAL must be named after the copied database, or SQLite would not connect the two
    // and its changes would be missing from the result.
    if (fs::copy_file(file, copy, ec) && fs::copy_file(file + "-wal", copy + "-wal", ec)) {
        sqlite3* src = nullptr;
        rc = sqlite3_open_v2(copy.c_str(), &src, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_open(":memory:", out);
        if (rc == SQLITE_OK) {
            // A step of -1 copies all pages in one go and ends with SQLITE_DONE, which is turned
            // into SQLITE_OK for the caller. The in-memory database belongs to the caller even
            // after a failure.
            sqlite3_backup* b = sqlite3_backup_init(*out, "main", src, "main");
            rc = b ? sqlite3_backup_step(b, -1) : sqlite3_errcode(*out);
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
            if (b) sqlite3_backup_finish(b);
        }
        why = src ? sqlite3_errmsg(src) : sqlite3_errstr(rc);
        // An error held by the source connection takes precedence, so that the caller judges the
        // copied file and not the in-memory target. That is how damage in the file can still be
        // classified as Bad.
        if (rc != SQLITE_OK && rc != SQLITE_NOMEM && sqlite3_errcode(src) != SQLITE_OK)
            rc = sqlite3_errcode(src);
        sqlite3_close(src);
    }
    fs::remove_all(scratch, ec);
    return rc;
}

}  // namespace

// Opens a file that cannot be written, to read it. A WAL database needs its index file
// ("-shm"); where a read-only folder has none, a WAL file beside the database (left by a run
// that was killed) is read from a copy, and a database alone (the last run closed cleanly) is
// opened as immutable.
KeyValueStore::Attempt KeyValueStore::attachReadOnly(const std::string& file, Connection& c) {
    enum class Way { ReadOnly, Snapshot, Immutable };
    std::error_code ec;
    // file_size() returns the largest possible value on an error, which would pass the test for
    // more than zero, so ec has to be checked as well. An empty WAL file counts as none.
    const bool hasWal = fs::file_size(file + "-wal", ec) > 0 && !ec;
    Attempt last{Outcome::Unwritable, {}};
    // The plain read-only way is tried first. Only an Unwritable result leads on to the second
    // way; Busy and Bad are verdicts on the file itself and end the loop. The immutable way
    // ignores a WAL file, so it is chosen only when there is none with content.
    for (Way way : {Way::ReadOnly, hasWal ? Way::Snapshot : Way::Immutable}) {
        release(c);
        auto verdict = [&](int code, std::string why) {
            return Attempt{isBusy(code)  ? Outcome::Busy
                           : isBad(code) ? Outcome::Bad
                                         : Outcome::Unwritable,
                           std::move(why)};
        };
        int rc;
        std::string why;
        if (way == Way::Snapshot) {
            rc = loadSnapshot(file, &c.db, why);
        } else {
            const std::string uri =
                "file:" + uriPath(file) + (way == Way::ReadOnly ? "?mode=ro" : "?immutable=1");
            rc = sqlite3_open_v2(uri.c_str(), &c.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
            if (rc != SQLITE_OK) why = c.db ? sqlite3_errmsg(c.db) : sqlite3_errstr(rc);
        }
        if (rc != SQLITE_OK) {
            last = verdict(rc, why);
            if (last.outcome != Outcome::Unwritable) break;
            continue;
        }
        sqlite3_extended_result_codes(c.db, 1);
        sqlite3_busy_timeout(c.db, 2000);
        std::string answer;
        // A missing index file may not show until this first query, after a successful open, so
        // moving on to the second way has to be possible here too.
        if (!queryText(c.db, "PRAGMA quick_check", answer)) {
            last = verdict(sqlite3_errcode(c.db), answer);
            if (last.outcome != Outcome::Unwritable) break;
            continue;
        }
        if (answer != "ok") {
            last = {Outcome::Bad, "integrity check failed: " + answer};
            break;
        }
        if (!queryText(c.db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'kv'",
                       answer)) {
            last = verdict(sqlite3_errcode(c.db), answer);
            break;
        }
        // Only the select is prepared, as nothing can be written. A database without the table is
        // accepted with a null select, and read() then gives the defaults for keys not held in
        // memory.
        if (answer != "0" && sqlite3_prepare_v3(c.db, kSelect, -1, SQLITE_PREPARE_PERSISTENT, &c.select,
                                                nullptr) != SQLITE_OK) {
            last = {Outcome::Bad, std::string("unexpected table layout: ") + sqlite3_errmsg(c.db)};
            break;
        }
        if (answer != "0") {
            if (auto problem = layoutProblem(c.db)) {
                last = {Outcome::Bad, "unexpected table layout: " + *problem};
                break;
            }
        }
        // This flag makes save() try reopenWritable() before it writes anything.
        c.readOnly = true;
        return Attempt{Outcome::Ok, {}};
    }
    release(c);
    return last;
}

// Builds the new connection apart from the current one, so when the file still cannot be written
// the read-only connection stays in use. It runs on each save while the store is read-only, and
// never moves a file aside.
bool KeyValueStore::reopenWritable() {
    Connection c;
    if (attach(path_, sync_, c).outcome != Outcome::Ok) return false;
    install(c, path_);
    return true;
}

// Returns true only when the store can be written at the end, which includes a fresh one after a
// bad file was moved aside. On false the store still works, from memory or from a file it can only
// read. An earlier store is saved and closed first.
bool KeyValueStore::open(const std::string& dataDir, Synchronous sync) {
    close();
    opened_ = true;
    sync_ = sync;
    const std::string memoryOnly = "; this run keeps its values in memory only";
    if (dataDir.empty()) {
        logError("settings store: no data directory given" + memoryOnly);
        useMemory();
        return false;
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    const std::string file = (fs::path(dataDir) / kFileName).string();
    if (ec) {
        logError("settings store: cannot create the data directory " + dataDir + " (" + ec.message() + ")" +
                 memoryOnly);
        useMemory();
        return false;
    }

    Connection c;
    Attempt first = attach(file, sync, c);
    if (first.outcome == Outcome::Ok) {
        install(c, file);
        return true;
    }
    if (first.outcome == Outcome::Unwritable) {
        if (!exists(file)) {
            logError("settings store " + file + " cannot be created (" + first.reason + ")" + memoryOnly);
            useMemory();
            return false;
        }
        // A healthy file that only cannot be written is kept as it is, and read.
        Attempt reading = attachReadOnly(file, c);
        if (reading.outcome == Outcome::Ok) {
            install(c, file);
            // The problem is logged right here, so save() must not report it again. The flag also
            // makes the first save that succeeds log that the store is writable again.
            failing_ = true;
            logError("settings store " + file + " cannot be written (" + first.reason +
                     "); this run plays from its values and keeps changes in memory until they can be "
                     "written");
            return false;
        }
        if (reading.outcome != Outcome::Bad) {
            logError("settings store " + file + " cannot be written (" + first.reason + ") nor read (" +
                     reading.reason + "); it is left as it is" + memoryOnly);
            useMemory();
            return false;
        }
        // The read-only attempt has shown that the file is bad, so it now takes the same way as a
        // file that attach() found bad.
        first = reading;
    }
    // A locked file may be healthy and in use, so it is not moved aside. The busy timeout has
    // already given the other process 2000 ms for each lock.
    if (first.outcome == Outcome::Busy) {
        logError("settings store " + file + " is locked by another process (" + first.reason + ")" +
                 memoryOnly);
        useMemory();
        return false;
    }
    // Only a Bad outcome gets this far, so a file that is merely locked or not writable keeps its
    // name.
    std::string moveError;
    std::optional<std::string> aside = moveAside(file, moveError);
    if (!aside) {
        logError("settings store " + file + " is unusable (" + first.reason +
                 ") and cannot be moved aside (" + moveError + ")" + memoryOnly);
        useMemory();
        return false;
    }
    Attempt fresh = attach(file, sync, c);
    if (fresh.outcome != Outcome::Ok) {
        logError("settings store " + file + " is unusable (" + first.reason + "); moved it to " + *aside +
                 ", but a fresh store cannot be created (" + fresh.reason + ")" + memoryOnly);
        useMemory();
        return false;
    }
    install(c, file);
    logError("settings store " + file + " is unusable (" + first.reason + "); moved it to " + *aside +
             " and started a fresh store");
    return true;
}

// ---- Reading and writing ----

void KeyValueStore::reportOnce(std::string_view key, const std::string& line) const {
    // emplace() tells whether the key is new to the set, so repeated reads of one bad value log a
    // single line. write() takes the key out again and close() empties the set.
    if (reported_.emplace(key).second) logWarning(line);
}

bool KeyValueStore::read(std::string_view key, const char* wanted, long long& out) const {
    // Newest layer first: if the database holds 1, unsaved_ 2 and staged_ 3 for a key, the result
    // is 3. Code inside a transaction thus sees its own writes.
    for (const Values* held : {&staged_, &unsaved_}) {
        auto it = held->find(key);
        if (it != held->end()) {
            out = it->second;
            return true;
        }
    }
    sqlite3_stmt* select = conn_.select;
    // Null for a memory-only store and for a read-only database without the table.
    if (!select) return false;
    // A null pointer would bind SQL NULL, which equals no key at all; an empty view without data
    // is therefore bound as an empty text.
    sqlite3_bind_text(select, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(select);
    bool found = false;
    if (rc == SQLITE_ROW) {
        int type = sqlite3_column_type(select, 0);
        // The column's INTEGER affinity does not guarantee this: SQLite still stores a text such
        // as "abc" or a real such as 1.5 in it unchanged.
        if (type == SQLITE_INTEGER) {
            out = sqlite3_column_int64(select, 0);
            found = true;
        } else {
            // Indexed by SQLite's type codes, which run from 1 for an integer to 5 for NULL; the
            // first entry only fills index 0.
            static constexpr const char* kTypeNames[] = {"?",      "an integer", "a real",
                                                         "a text", "a blob",     "a null"};
            reportOnce(key, "settings store: key \"" + std::string(key) + "\" holds " + kTypeNames[type] +
                                " value, not " + wanted + "; the default is used");
        }
    } else if (rc != SQLITE_DONE) {
        reportOnce(key, "settings store: cannot read key \"" + std::string(key) + "\" (" +
                            sqlite3_errmsg(conn_.db) + "); the default is used");
    }
    sqlite3_reset(select);  // ends the read transaction, so later reads see later writes
    return found;
}

bool KeyValueStore::getBoolForKey(std::string_view key, bool defaultValue) const {
    long long v = 0;
    if (!read(key, "a boolean", v)) return defaultValue;
    // Anything but 0 and 1 is treated as a wrong value and not as true: a stored 2 gives the
    // default and one warning.
    if (v == 0 || v == 1) return v == 1;
    reportOnce(key, "settings store: key \"" + std::string(key) + "\" holds " + std::to_string(v) +
                        ", not a boolean 0 or 1; the default is used");
    return defaultValue;
}

int KeyValueStore::getIntegerForKey(std::string_view key, int defaultValue) const {
    long long v = 0;
    if (!read(key, "an integer", v)) return defaultValue;
    // The column holds 64 bits, while write() takes an int. A larger value such as 2147483648
    // gives the default instead of being cut down to another number.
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
    // The hook sees each write, including those refused just below because the store is not open.
    if (writeHook_) writeHook_(key);
    if (!opened_) {
        // A host fault: the store is opened before anything runs. The value is refused, not
        // kept in a memory store that the later open() would drop without a word.
        logError("settings store written before it was opened (key \"" + std::string(key) +
                 "\"); the value is not kept: the host must open the store first");
        // A weak symbol has a null address when no program defines it, so the call is made only
        // where a definition is linked in.
        if (qv_store_written_before_open) qv_store_written_before_open(std::string(key).c_str());
        return;
    }
    std::string name(key);
    // The key gets a new value, so a problem found with it later is worth a new warning.
    reported_.erase(name);
    if (depth_ > 0) {
        staged_.insert_or_assign(std::move(name), value);
        return;
    }
    // The value is stored in memory before the save, so it can be read at once and is kept for the
    // next attempt if the save fails.
    unsaved_.insert_or_assign(std::move(name), value);
    save();
}

// Writes all of unsaved_ or none of it, and returns true when nothing is left unsaved. After a
// failed write of a, a later write of b finds two entries and commits both together.
bool KeyValueStore::save() {
    if (unsaved_.empty()) return true;
    if (!conn_.db) return false;  // memory only, said at open
    if (conn_.readOnly && !reopenWritable()) return false;

    // One commit for everything unsaved: a group written together is never split. A single
    // value is its own statement's transaction.
    std::string error;
    const bool single = unsaved_.size() == 1;
    // IMMEDIATE takes the write lock at the start, so a lock held by another process shows up
    // before any value is written.
    bool ok = single || exec(conn_.db, "BEGIN IMMEDIATE", error);
    for (auto it = unsaved_.begin(); ok && it != unsaved_.end(); ++it) {
        sqlite3_bind_text(conn_.upsert, 1, it->first.data(), static_cast<int>(it->first.size()),
                          SQLITE_STATIC);
        sqlite3_bind_int64(conn_.upsert, 2, it->second);
        if (sqlite3_step(conn_.upsert) != SQLITE_DONE) {
            ok = false;
            error = sqlite3_errmsg(conn_.db);
        }
        // A statement must be reset before new values can be bound to it. This also runs after a
        // failed step, once the error text has been copied.
        sqlite3_reset(conn_.upsert);
    }
    if (ok && !single) ok = exec(conn_.db, "COMMIT", error);
    if (!ok) {
        // SQLite ends the transaction by itself on some errors, and a single value has none of its
        // own to undo. Autocommit being off shows that one is still open and needs the rollback.
        if (!sqlite3_get_autocommit(conn_.db)) sqlite3_exec(conn_.db, "ROLLBACK", nullptr, nullptr, nullptr);
        // Only the first failure in a row is logged; failing_ stays set until a save succeeds.
        if (!failing_ && !quiet_) {
            failing_ = true;
            logError("settings store " + path_ + " cannot be written (" + error +
                     "); changes are kept in memory until they can be written");
        }
        return false;
    }
    if (failing_ && !quiet_) {
        failing_ = false;
        logInfo("settings store " + path_ + " can be written again; " + std::to_string(unsaved_.size()) +
                " values kept in memory are saved");
    }
    // Cleared only after the commit has succeeded, so no value leaves memory before the database
    // has it.
    unsaved_.clear();
    return true;
}

}  // namespace qv
