// The player's stored state: a flat store of named booleans and integers, kept in one SQLite
// file "settings.db" in the data directory. The process-wide instance is opened by the host
// at start and used by every screen; it owns its database connection.
//
// API
//   KeyValueStore::getInstance().open(dataDir)   opens (or creates) dataDir/settings.db
//   getBoolForKey(key, def), getIntegerForKey(key, def), getIntegerForKey(key) (default 0)
//   setBoolForKey(key, v), setIntegerForKey(key, v)
//   KeyValueStore::Transaction, transaction(fn)  a group of writes committed together (below)
//   close()
// Every write is committed before it returns; there is no flush. Every host opens the store
// before the game starts (engine/host/Host.h). Before open() (or after close()) reads give
// their defaults and a write is refused with an error line: a host fault, never a silent
// store in memory. In the test programs it fails the running test (tests/support/
// StoreGuard.cpp). The in-memory keeping below is only for real I/O failures of a store
// that was opened.
//
// Transactions. Writes that belong together (a reward and its guard, a grade and its
// unlocks) go in one transaction, so that a kill or a failed write never keeps half of them:
//
//     {
//         KeyValueStore::Transaction t;                // on the process-wide store
//         store.setIntegerForKey("Coin", store.getIntegerForKey("Coin") + 50);  // the reward
//         store.setBoolForKey("GET_STARS_FINISH", true);                         // its guard
//     }                                                // both land here, in one SQLite commit
//
//     bool saved = KeyValueStore::getInstance().transaction([] { ... });
//
//   The game's typed keys (Classes/block/frame/StoredState.h) go through the store, so
//   they take part like any other write. Write a reward with its guard in one transaction,
//   and read the guard inside it, so that a reward is paid exactly once.
//
//   - Writes inside are held by the store and committed together when the outermost
//     Transaction ends (or at its commit()); reads inside see them at once. A process killed
//     before that point leaves none of them in the file, one killed after leaves all.
//   - Nesting is safe: an inner Transaction joins the outer one, only the outermost commits.
//     A function that writes a reward with its guard can open its own Transaction and still
//     be called from inside a larger one.
//   - Leaving the outermost scope by an exception, or calling discard(), drops the whole
//     group: reads see the values from before it. (discard() inside a nested Transaction
//     dooms the outer group too; nothing of it is written.)
//   - commit() (and transaction()) return true when the group is in the file. When the file
//     cannot be written (see "Cannot write" below), the group is kept in memory, reads see
//     it, and it is written, still as one commit, together with the next write that succeeds.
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
// Bad files: a file that SQLite reports corrupt or not a database (its quick check included),
// that is not a regular file, or that holds a kv table of another layout (other columns, or
// column types whose affinity is not TEXT for the key and INTEGER for the value, which would
// turn every value written into text or a real) is reported in one log line, renamed to
// "settings.db.corrupt-N" (kept for inspection, with its "-wal" file beside it) and replaced
// by a fresh store. A file locked by another process is left alone and this run keeps its
// values in memory. A stored value of the wrong shape (text put there by hand, an integer
// beyond 32 bits, a boolean other than 0/1) reads as the default, with one log line per key.
//
// Cannot write: a healthy file that cannot be written (read-only file or folder, full disk,
// file size limit, I/O error) is never moved aside. It is read (opened read-only; where a
// read-only folder has no room for SQLite's index file, as immutable, or from a scratch copy
// when a killed run left values in its WAL file), one log line says
// that changes are kept in memory, and the game plays on from its values; writes since then
// are kept in memory (reads see them) and retried, all together in one commit, at every
// later write. So when the disk has room again, or the file becomes writable, the next write
// saves everything; a second line says so. What is still unwritten at close() is reported
// and lost with the process.
//
// Engine thread only.
#pragma once

#include <functional>
#include <map>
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

    // A group of writes committed together; see the header comment.
    class Transaction {
    public:
        explicit Transaction(KeyValueStore& store = KeyValueStore::getInstance());
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        // Ends this Transaction now. The outermost one writes the group and returns true when
        // it is in the file; an inner one returns true (its writes wait for the outermost).
        // A second call does nothing and returns the first answer.
        bool commit();
        // Drops the group (the outer one's too when nested).
        void discard();

    private:
        KeyValueStore& store_;
        int uncaught_;
        bool ended_ = false;
        bool result_ = false;
    };

    // Runs fn inside a Transaction; true when its writes are in the file.
    template <class Fn>
    bool transaction(Fn&& fn) {
        Transaction t(*this);
        fn();
        return t.commit();
    }

    // The process-wide instance, not yet opened.
    static KeyValueStore& getInstance();

    KeyValueStore() = default;
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // True when the store is on disk and writable (possibly a fresh one after a bad file was
    // moved aside); false when changes are kept in memory (see above). Closes a store already
    // open and forgets what was kept in memory.
    bool open(const std::string& dataDir, Synchronous sync = Synchronous::Normal);
    void close();

    // On disk, open, and its writes reach the file.
    [[nodiscard]] bool isPersistent() const {
        return conn_.db != nullptr && !conn_.readOnly && unsaved_.empty();
    }
    // The database file the values are read from, "" when there is none.
    [[nodiscard]] const std::string& getFilePath() const { return path_; }
    // Inside a Transaction.
    [[nodiscard]] bool inTransaction() const { return depth_ > 0; }

    [[nodiscard]] bool getBoolForKey(std::string_view key, bool defaultValue) const;
    [[nodiscard]] int getIntegerForKey(std::string_view key, int defaultValue) const;
    [[nodiscard]] int getIntegerForKey(std::string_view key) const { return getIntegerForKey(key, 0); }
    void setBoolForKey(std::string_view key, bool value);
    void setIntegerForKey(std::string_view key, int value);

    // Fault injection for tests: called with the key at every set...ForKey, before the value
    // is taken (a test kills the process there to check what reached the file).
    void setWriteHookForTests(std::function<void(std::string_view key)> hook) {
        writeHook_ = std::move(hook);
    }

private:
    enum class Outcome { Ok, Busy, Bad, Unwritable };
    struct Attempt {
        Outcome outcome;
        std::string reason;
    };
    struct Connection {
        sqlite3* db = nullptr;
        sqlite3_stmt* select = nullptr;  // null when the file has no table yet
        sqlite3_stmt* upsert = nullptr;  // null on a read-only connection
        bool readOnly = false;
    };
    using Values = std::map<std::string, int, std::less<>>;

    static Attempt attach(const std::string& file, Synchronous sync, Connection& c);
    static Attempt attachReadOnly(const std::string& file, Connection& c);
    static void release(Connection& c);
    void install(Connection& c, const std::string& file);
    void useMemory();
    bool reopenWritable();
    void write(std::string_view key, int value);
    bool endTransaction(bool keep);
    // Writes every unsaved value in one commit; true when they are all in the file.
    bool save();
    // The value held, or nothing (absent, of the wrong shape or unreadable).
    [[nodiscard]] bool read(std::string_view key, const char* wanted, long long& out) const;
    void reportOnce(std::string_view key, const std::string& line) const;

    Connection conn_;
    bool opened_ = false;   // open() was called, or the first write fell back to memory
    bool failing_ = false;  // writes do not reach the file, and that was reported
    bool quiet_ = false;    // ending: nothing more is logged
    Synchronous sync_ = Synchronous::Normal;
    std::string path_;
    Values staged_;   // writes of the open transaction
    Values unsaved_;  // committed by the game, not yet in the file
    int depth_ = 0;
    bool doomed_ = false;  // the open transaction is to be dropped
    std::function<void(std::string_view)> writeHook_;
    mutable std::unordered_set<std::string> reported_;
};

// The same store by its other name.
using UserDefault = KeyValueStore;

}  // namespace qv
