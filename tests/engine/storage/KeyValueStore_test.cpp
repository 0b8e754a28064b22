/*
 * Exercises the key-value store through its public calls and, from the other side, through a
 * separate SQLite connection that reads or damages the same file. Typical flow: a test opens a
 * store on a folder, writes, lets the store go out of scope, then reads the file with plain SQL or
 * opens a second store on it. The captured log is checked as strictly as the values, since a
 * repaired or refused operation must leave one line and a normal one none. Where a test inspects
 * or spoils the file between two sessions, the inner braces matter: they end the first session
 * before the next step.
 */
#include "engine/storage/KeyValueStore.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

#include "tests/engine/platform/PlatformTestSupport.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Runs one SQL statement on a database file behind the store's back; the first column of the
// first row, if any.
std::string sql(const std::string& file, const std::string& statement) {
    // Both handles start as null because SQLite treats closing or finalizing a null handle as a
    // harmless no-op, so the clean-up below needs no branches.
    sqlite3* db = nullptr;
    std::string out;
    // sqlite3_open creates a missing file but not a missing folder, so a caller building a
    // database from nothing must have the folder in place first.
    if (sqlite3_open(file.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, statement.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            // One step is enough: it runs a CREATE or INSERT to its end, leaving the result empty,
            // and stops a SELECT at its first row. A SQL NULL comes back as a null pointer, hence
            // the second check before building a string.
            if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
                out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        } else {
            // The message becomes the result, so a bad statement shows its cause in the failed
            // comparison of the test.
            out = std::string("error: ") + sqlite3_errmsg(db);
        }
        // The statement has to go before the connection: sqlite3_close refuses with SQLITE_BUSY
        // while a statement is still alive.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

class KeyValueStoreTest : public ::testing::Test {
protected:
    // Matches a store opened on tmp / "data", which keeps its file under the name settings.db in
    // the folder it is given.
    std::string dbFile() const { return tmp / "data/settings.db"; }
    bool has(const std::string& line, const std::string& part) {
        return line.find(part) != std::string::npos;
    }

    test::TempDir tmp;
    // GoogleTest builds a new fixture for each test, so the line counts below start from an empty
    // capture.
    test::LogCapture log;
};

TEST_F(KeyValueStoreTest, FreshStoreGivesTheDefaults) {
    KeyValueStore store;
    ASSERT_TRUE(store.open(tmp / "data"));
    EXPECT_TRUE(store.isPersistent());
    EXPECT_EQ(store.getFilePath(), dbFile());
    EXPECT_EQ(store.getIntegerForKey("Coin", 0), 0);
    // Defaults other than 0 prove that the caller's own value comes back; the call without a
    // default further down gives 0.
    EXPECT_EQ(store.getIntegerForKey("lastHard", -1), -1);
    EXPECT_EQ(store.getIntegerForKey("Sale_Times", 3600), 3600);
    EXPECT_EQ(store.getIntegerForKey("firstDay"), 0);
    EXPECT_TRUE(store.getBoolForKey("Unlock2_3", true));
    EXPECT_FALSE(store.getBoolForKey("Gold0_0", false));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(KeyValueStoreTest, TypedValuesRoundTripAndPersistAcrossReopen) {
    struct IntCase {
        const char* key;
        int value;
    } ints[] = {{"Coin", 125},    {"lastHard", -1}, {"2_scene3", 50},
                {"min", INT_MIN}, {"max", INT_MAX}, {"zero", 0}};
    struct BoolCase {
        const char* key;
        bool value;
    } bools[] = {{"soundOn", false}, {"Unlock0_0", false}, {"Gold1_4", true}};
    // Keys are data: quotes and SQL in a key are just characters of the key.
    const std::string odd = "it's \"x\"); DROP TABLE kv; --";
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(tmp / "data"));
        // Flipping the lowest bit gives a different value for every case without overflow: 125
        // becomes 124, 0 becomes 1, and INT_MAX becomes INT_MAX - 1, where adding 1 would
        // overflow. The next loop then has to replace existing rows, not just insert new ones.
        for (const auto& c : ints) store.setIntegerForKey(c.key, c.value ^ 1);  // overwritten below
        for (const auto& c : ints) store.setIntegerForKey(c.key, c.value);
        for (const auto& c : bools) store.setBoolForKey(c.key, c.value);
        store.setIntegerForKey(odd, 7);
        store.setIntegerForKey("", 3);
        // 99 is none of the stored values, so a lost key cannot pass as a found one; this matters
        // for "zero", whose stored 0 must differ from being absent.
        for (const auto& c : ints) EXPECT_EQ(store.getIntegerForKey(c.key, 99), c.value) << c.key;
        // Keys are exact and case-sensitive.
        EXPECT_EQ(store.getIntegerForKey("coin", -5), -5);
        EXPECT_EQ(store.getIntegerForKey("2_scene03", -5), -5);
        // The process is not asked to close: the values are already on disk.
        KeyValueStore second;
        ASSERT_TRUE(second.open(tmp / "data"));
        EXPECT_EQ(second.getIntegerForKey("Coin"), 125);
    }
    KeyValueStore store;
    ASSERT_TRUE(store.open(tmp / "data"));
    for (const auto& c : ints) EXPECT_EQ(store.getIntegerForKey(c.key, 99), c.value) << c.key;
    // The default is the opposite of the expected value, so a missing key fails the check.
    for (const auto& c : bools) EXPECT_EQ(store.getBoolForKey(c.key, !c.value), c.value) << c.key;
    EXPECT_EQ(store.getIntegerForKey(odd), 7);
    EXPECT_EQ(store.getIntegerForKey(""), 3);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(KeyValueStoreTest, FileHasTheDocumentedLayout) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(tmp / "data"));
        store.setBoolForKey("musicOn", true);
        store.setBoolForKey("soundOn", false);
        store.setIntegerForKey("Coin", 42);
        // WAL mode is recorded in the database file itself, so this second connection reports what
        // the store set.
        EXPECT_EQ(sql(dbFile(), "PRAGMA journal_mode"), "wal");
    }
    // SQLite keeps the text of the column list as it was written, so even a change of spacing in
    // the store's CREATE statement fails here.
    EXPECT_EQ(sql(dbFile(), "SELECT sql FROM sqlite_schema WHERE name = 'kv'"),
              "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
    // The inner ORDER BY fixes the order for group_concat; keys compare by bytes, so the capital C
    // of Coin comes first. typeof shows how the value is really stored, and booleans turn out to
    // be integers 1 and 0.
    EXPECT_EQ(sql(dbFile(),
                  "SELECT group_concat(key || '=' || value || ':' || typeof(value), ',') FROM "
                  "(SELECT * FROM kv ORDER BY key)"),
              "Coin=42:integer,musicOn=1:integer,soundOn=0:integer");
}

TEST_F(KeyValueStoreTest, UnusableFileIsMovedAsideWithOneLogLineAndAFreshStoreIsUsed) {
    // Each spoil function puts something unusable at the file's path before the store first sees
    // it.
    struct Case {
        const char* name;
        std::function<void(const std::string& file)> spoil;
    } cases[] = {
        {"garbage",
         [](const std::string& f) { test::writeFile(f, std::string(5000, 'x') + "not a database"); }},
        {"truncated header",
         [](const std::string& f) {
             // The explicit length 16 keeps the zero byte that ends the SQLite magic string;
             // without it the string would stop short. With 80 filler bytes the file is 96 bytes
             // long, less than the 100-byte header of a real database.
             test::writeFile(f, std::string("SQLite format 3\0", 16) + std::string(80, '\x7f'));
         }},
        {"a folder", [](const std::string& f) { fs::create_directories(f + "/inside"); }},
        {"another table layout",
         [](const std::string& f) { sql(f, "CREATE TABLE kv(name TEXT, data BLOB)"); }},
        // Every integer written would land as text and read back as the default.
        {"a value column of TEXT affinity",
         [](const std::string& f) {
             sql(f, "CREATE TABLE kv(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
             sql(f, "INSERT INTO kv VALUES('Coin', '5')");
         }},
        {"a value column of REAL affinity",
         [](const std::string& f) { sql(f, "CREATE TABLE kv(key TEXT PRIMARY KEY, value DOUBLE)"); }},
        {"a key column of INTEGER affinity",
         [](const std::string& f) { sql(f, "CREATE TABLE kv(key INT PRIMARY KEY, value INTEGER)"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per case lets every case expect the suffix .corrupt-1.
        test::TempDir dir;
        const std::string file = dir / "settings.db";
        c.spoil(file);
        // For the folder case this stays empty, which skips the byte comparison further down.
        const std::string before = fs::is_regular_file(file) ? test::readFile(file) : "";
        log.clear();
        {
            KeyValueStore store;
            ASSERT_TRUE(store.open(dir.path()));
            EXPECT_TRUE(store.isPersistent());
            // Fatal on purpose, as the next checks index the first line.
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_TRUE(has(log.lines()[0], file)) << log.lines()[0];
            EXPECT_TRUE(has(log.lines()[0], file + ".corrupt-1")) << log.lines()[0];
            // The TEXT affinity case holds a Coin row of '5', so getting 8 shows that old rows are
            // not carried over into the fresh store.
            EXPECT_EQ(store.getIntegerForKey("Coin", 8), 8);
            store.setIntegerForKey("Coin", 9);
        }
        // The bad file is kept as it was.
        ASSERT_TRUE(fs::exists(file + ".corrupt-1"));
        if (!before.empty()) {
            // Comparing inside EXPECT_TRUE keeps the raw file bytes out of a failure message.
            EXPECT_TRUE(test::readFile(file + ".corrupt-1") == before) << "the moved file was changed";
        }
        // The fresh store is a real, lasting one.
        KeyValueStore again;
        ASSERT_TRUE(again.open(dir.path()));
        EXPECT_EQ(again.getIntegerForKey("Coin"), 9);
        // Still one line: the second open found a good file and moved nothing.
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST_F(KeyValueStoreTest, ATableWhoseTypesSpellTheSameAffinitiesIsKept) {
    fs::create_directories(tmp / "data");
    // SQLite derives affinity from parts of the type name: VARCHAR contains CHAR and gives TEXT,
    // BIGINT contains INT and gives INTEGER. These are the affinities of the store's own table,
    // though the words differ.
    sql(dbFile(), "CREATE TABLE kv(key VARCHAR(64) PRIMARY KEY, value BIGINT NOT NULL)");
    sql(dbFile(), "INSERT INTO kv VALUES('Coin', 5)");
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(tmp / "data"));
        EXPECT_EQ(store.getIntegerForKey("Coin"), 5);
        store.setIntegerForKey("Coin", 6);
    }
    KeyValueStore again;
    ASSERT_TRUE(again.open(tmp / "data"));
    EXPECT_EQ(again.getIntegerForKey("Coin"), 6);
    EXPECT_FALSE(fs::exists(dbFile() + ".corrupt-1"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(KeyValueStoreTest, EachCorruptionKeepsItsOwnCopy) {
    for (int round = 1; round <= 2; ++round) {
        // Round 2 overwrites the healthy database that round 1 left behind. The store of round 1
        // is closed by then, as it lives inside the loop body, and .corrupt-1 is taken, so the
        // second copy gets the next number.
        test::writeFile(dbFile(), "garbage " + std::to_string(round));
        KeyValueStore store;
        ASSERT_TRUE(store.open(tmp / "data"));
    }
    EXPECT_EQ(test::readFile(dbFile() + ".corrupt-1"), "garbage 1");
    EXPECT_EQ(test::readFile(dbFile() + ".corrupt-2"), "garbage 2");
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(KeyValueStoreTest, ValueOfTheWrongShapeReadsAsTheDefaultWithOneLogLinePerKey) {
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(tmp / "data"));
        // This session also creates the table that the hand-written INSERT below needs.
        store.setIntegerForKey("Coin", 1);
    }
    // Edited by hand: the column's type is only an affinity, so these are all storable.
    sql(dbFile(),
        "INSERT INTO kv VALUES ('Coin_text', 'lots'), ('Coin_real', 2.5), ('Coin_blob', x'00ff'), "
        "('Coin_huge', 1099511627776), ('soundOn', 7), ('musicOn', -1), ('Digits', '42')");
    KeyValueStore store;
    ASSERT_TRUE(store.open(tmp / "data"));
    struct Case {
        const char* key;
        bool asBool;
        const char* logged;
    } cases[] = {
        {"Coin_text", false, "holds a text value"}, {"Coin_real", false, "holds a real value"},
        {"Coin_blob", false, "holds a blob value"}, {"Coin_huge", false, "beyond a 32-bit integer"},
        {"soundOn", true, "not a boolean 0 or 1"},  {"musicOn", true, "not a boolean 0 or 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        log.clear();
        // Three reads against one expected line: the warning comes once per key, not once per
        // read.
        for (int i = 0; i < 3; ++i) {
            if (c.asBool)
                EXPECT_TRUE(store.getBoolForKey(c.key, true));
            else
                EXPECT_EQ(store.getIntegerForKey(c.key, 77), 77);
        }
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(has(log.lines()[0], std::string("\"") + c.key + "\"")) << log.lines()[0];
        EXPECT_TRUE(has(log.lines()[0], c.logged)) << log.lines()[0];
    }
    // From here on nothing may be logged, including for Coin_text once it has been rewritten.
    log.clear();
    // Text that looks like a number was turned into one by the column's affinity.
    EXPECT_EQ(store.getIntegerForKey("Digits", 0), 42);
    // A proper write repairs the key.
    store.setIntegerForKey("Coin_text", 5);
    EXPECT_EQ(store.getIntegerForKey("Coin_text", 77), 5);
    EXPECT_EQ(store.getIntegerForKey("Coin"), 1);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(KeyValueStoreTest, ATransactionWritesItsGroupInOneCommitAtTheOutermostEnd) {
    KeyValueStore store;
    ASSERT_TRUE(store.open(tmp / "data"));
    store.setIntegerForKey("Coin", 100);
    // What another process would find in the file.
    auto onDisk = [&](const std::string& key) {
        // Opens its own connection on each call, so it sees committed data alone. coalesce turns a
        // missing row into 'absent', which cannot be confused with a stored number. The key is
        // pasted into the SQL, so it must not contain a quote.
        return sql(dbFile(), "SELECT coalesce((SELECT value FROM kv WHERE key = '" + key + "'), 'absent')");
    };
    {
        KeyValueStore::Transaction reward(store);
        // The read happens inside the group as well: 100 + 50 gives the 150 expected below, while
        // the file still says 100.
        store.setIntegerForKey("Coin", store.getIntegerForKey("Coin") + 50);
        store.setBoolForKey("GET_STARS_FINISH", true);
        // Reads inside see the group; the file does not have it yet.
        EXPECT_EQ(store.getIntegerForKey("Coin"), 150);
        EXPECT_TRUE(store.getBoolForKey("GET_STARS_FINISH", false));
        EXPECT_EQ(onDisk("Coin"), "100");
        {
            // A nested one joins the outer group: its end writes nothing.
            KeyValueStore::Transaction inner(store);
            store.setBoolForKey("Unlock0_1", false);
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_TRUE(store.inTransaction());
        EXPECT_EQ(onDisk("Unlock0_1"), "absent");
        EXPECT_EQ(onDisk("GET_STARS_FINISH"), "absent");
        EXPECT_TRUE(reward.commit());
        EXPECT_TRUE(reward.commit());  // a second call only repeats the answer
        EXPECT_FALSE(store.inTransaction());
    }
    EXPECT_EQ(onDisk("Coin"), "150");
    EXPECT_EQ(onDisk("GET_STARS_FINISH"), "1");
    EXPECT_EQ(onDisk("Unlock0_1"), "0");
    EXPECT_TRUE(store.transaction([&] { store.setIntegerForKey("Star_Number", 12); }));
    EXPECT_EQ(onDisk("Star_Number"), "12");

    // Dropped groups: by discard(), also from a nested one, and by an exception.
    {
        KeyValueStore::Transaction outer(store);
        store.setIntegerForKey("Coin", 999);
        {
            KeyValueStore::Transaction inner(store);
            store.setBoolForKey("Gold0_0", true);
            // Discarding a nested transaction dooms the whole outer group, not just the nested
            // part.
            inner.discard();
        }
        store.setIntegerForKey("Star_Number", 13);
        // The commit reports false, and all three writes are dropped: Coin 999 from before the
        // nested one, Gold0_0 inside it, and Star_Number 13 written after it ended.
        EXPECT_FALSE(outer.commit());
    }
    try {
        KeyValueStore::Transaction t(store);
        store.setIntegerForKey("Coin", 1);
        // Unwinding destroys the transaction without a commit, which drops its write of 1.
        throw std::runtime_error("a failure halfway");
    } catch (const std::runtime_error&) {
    }
    // The store's own reads must go back too, not just the file: 150 and 12 are the values of the
    // last committed groups.
    EXPECT_EQ(store.getIntegerForKey("Coin"), 150);
    EXPECT_EQ(store.getIntegerForKey("Star_Number"), 12);
    EXPECT_FALSE(store.getBoolForKey("Gold0_0", false));
    EXPECT_EQ(onDisk("Coin"), "150");
    EXPECT_EQ(onDisk("Gold0_0"), "absent");
    // The store goes on as before.
    store.setIntegerForKey("Coin", 151);
    EXPECT_EQ(onDisk("Coin"), "151");
    EXPECT_TRUE(log.lines().empty());
}

// A write before open() is a host fault: refused with an error line for every write, and
// in a test program it fails the test (caught here to check it). No store in memory.
TEST_F(KeyValueStoreTest, NeverOpenedStoreRefusesWritesLoudly) {
    KeyValueStore store;
    EXPECT_EQ(store.getIntegerForKey("Coin", 4), 4);
    EXPECT_TRUE(store.getBoolForKey("soundOn", true));
    EXPECT_TRUE(log.lines().empty());
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter catcher(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        store.setIntegerForKey("Coin", 10);
        store.setBoolForKey("soundOn", false);
    }
    // Checked after the scope above has ended, because while the catcher lives it would swallow
    // the failures of these assertions as well.
    ASSERT_EQ(failures.size(), 2);
    EXPECT_TRUE(has(failures.GetTestPartResult(0).message(), "\"Coin\""));
    // Non-fatal, so code after a refused write still runs.
    EXPECT_TRUE(failures.GetTestPartResult(1).nonfatally_failed());
    EXPECT_EQ(store.getIntegerForKey("Coin", 4), 4);
    EXPECT_TRUE(store.getBoolForKey("soundOn", true));
    EXPECT_FALSE(store.isPersistent());
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(has(log.lines()[0], "before it was opened")) << log.lines()[0];

    // Opened, it writes; after close() it refuses again.
    ASSERT_TRUE(store.open(tmp / "data"));
    store.setIntegerForKey("Coin", 11);
    EXPECT_EQ(store.getIntegerForKey("Coin", 4), 11);
    store.close();
    // The 11 is on disk, but a closed store answers with the default, as one never opened does.
    EXPECT_EQ(store.getIntegerForKey("Coin", 4), 4);
}

TEST_F(KeyValueStoreTest, DataDirectoryThatCannotBeMadeFallsBackToMemory) {
    // A plain file stands where a parent folder is needed, so making the folder fails whatever
    // rights the test runs with.
    test::writeFile(tmp / "plainfile", "x");
    KeyValueStore store;
    // False means not persistent, not unusable: the store goes on to accept the write and read
    // below.
    EXPECT_FALSE(store.open(tmp / "plainfile/data"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(has(log.lines()[0], "plainfile/data")) << log.lines()[0];
    EXPECT_TRUE(has(log.lines()[0], "in memory only")) << log.lines()[0];
    store.setIntegerForKey("Coin", 3);
    EXPECT_EQ(store.getIntegerForKey("Coin"), 3);
    EXPECT_EQ(log.lines().size(), 1u);  // no second warning for the first write
}

}  // namespace
}  // namespace qv
