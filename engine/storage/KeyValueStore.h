// The player's stored state: a flat store of named booleans and integers, kept in one SQLite
// file "settings.db" in the data directory. The process-wide instance is opened by the host
// at start and used by every screen; it owns its database connection.
//
// API
//   KeyValueStore::getInstance().open(dataDir)   opens (or creates) dataDir/settings.db
//   getBoolForKey(key, def), getIntegerForKey(key, def), getIntegerForKey(key) (default 0)
//   setBoolForKey(key, v), setIntegerForKey(key, v)
//   close()
// Every write is committed before it returns; there is no flush. The game treats the store
// as always there: before open() (or after close()) reads give their defaults and the first
// write opens an in-memory database, with one warning, so nothing the game does fails.
//
// File format: one table kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL), booleans as 0/1,
// WAL journal. Keys and values are bound parameters of prepared statements, never SQL text.
//
// Durability: PRAGMA synchronous=NORMAL (the default here). In WAL mode a commit has been
// written to the WAL file, that is handed to the OS, before sqlite3_step returns, so a value
// survives the app being killed at any moment; the file is never corrupted, not even by power
// loss, but a power cut can drop the last commits that the OS had not yet put on disk. FULL
// would also fsync every commit, which costs a flash write (milliseconds on phones) per value
// for a risk that phones, with their batteries, hardly run. open(dir, Synchronous::Full) is
// there for a host that wants it; bench/storage measures both (on the development VM's ext4
// disk: about 26 us per write with NORMAL, about 160 us with FULL).
//
// Bad files: a file that cannot be opened, is not a database, fails SQLite's quick check or
// has a different schema is reported in one log line, renamed to "settings.db.corrupt-N"
// (kept for inspection, with its "-wal" file beside it) and replaced by a fresh store. A file
// locked by another process is left alone and this run keeps its values in memory. A stored
// value of the wrong shape (text put there by hand, an integer beyond 32 bits, a boolean
// other than 0/1) reads as the default, with one log line per key.
//
// Engine thread only.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

struct sqlite3;
struct sqlite3_stmt;

namespace qv {

class KeyValueStore {
public:
    enum class Synchronous { Normal, Full };
    static constexpr const char* kFileName = "settings.db";

    // The process-wide instance, not yet opened.
    static KeyValueStore& getInstance();

    KeyValueStore() = default;
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // True when the store is on disk (possibly a fresh one after a bad file was moved aside);
    // false when it fell back to memory. Closes a store already open.
    bool open(const std::string& dataDir, Synchronous sync = Synchronous::Normal);
    void close();

    // On disk and open.
    [[nodiscard]] bool isPersistent() const { return db_ != nullptr && persistent_; }
    // The database file, "" when not on disk.
    [[nodiscard]] const std::string& getFilePath() const { return path_; }

    [[nodiscard]] bool getBoolForKey(std::string_view key, bool defaultValue) const;
    [[nodiscard]] int getIntegerForKey(std::string_view key, int defaultValue) const;
    [[nodiscard]] int getIntegerForKey(std::string_view key) const { return getIntegerForKey(key, 0); }
    void setBoolForKey(std::string_view key, bool value);
    void setIntegerForKey(std::string_view key, int value);

private:
    enum class Outcome { Ok, Busy, Unusable };
    struct Attempt {
        Outcome outcome;
        std::string reason;
    };
    Attempt attach(const std::string& file, Synchronous sync);
    void openInMemory();
    void detach();
    void write(std::string_view key, int value);
    // The stored integer, or nothing (absent, of the wrong shape or unreadable).
    [[nodiscard]] bool read(std::string_view key, const char* wanted, long long& out) const;
    void reportOnce(std::string_view key, const std::string& line) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    bool persistent_ = false;
    std::string path_;
    mutable std::unordered_set<std::string> reported_;
};

}  // namespace qv
