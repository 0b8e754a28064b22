// Fault tests of the store's durability: a writer in a child process is killed with SIGKILL
// at a random moment; every write it reported as done must be in the file at the next open,
// the file must be intact, and writes grouped in a transaction are there all or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Random.h"
#include "engine/storage/KeyValueStore.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace qv {
namespace {

std::string key(int round, int i) {
    return "r" + std::to_string(round) + "_k" + std::to_string(i);
}
int valueOf(int round, int i) {
    return i * 31 + round;
}

// The child: writes until killed, reporting each finished write (its index) over the pipe.
// Grouped, each index's three writes are one transaction.
[[noreturn]] void writer(const std::string& dir, int round, int reportFd, bool grouped) {
    KeyValueStore store;
    if (!store.open(dir)) ::_exit(3);
    for (int32_t i = 0; i < 1000000; ++i) {
        {
            std::optional<KeyValueStore::Transaction> group;
            if (grouped) group.emplace(store);
            store.setIntegerForKey(key(round, i), valueOf(round, i));
            store.setBoolForKey(key(round, i) + "_even", i % 2 == 0);
            store.setIntegerForKey("last", i);  // one key overwritten all the time
            if (group && !group->commit()) ::_exit(5);
        }
        if (::write(reportFd, &i, sizeof i) != sizeof i) ::_exit(4);
    }
    ::_exit(0);
}

std::string integrityCheck(const std::string& file) {
    sqlite3* db = nullptr;
    std::string out = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        else
            out = sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// Runs a writer and kills it; the number of writes it reported.
::testing::AssertionResult killWriter(const std::string& dir, int round, bool grouped, Random& rng,
                                      int& count) {
    int fds[2];
    if (::pipe(fds) != 0) return ::testing::AssertionFailure() << "pipe";
    const pid_t pid = ::fork();
    if (pid < 0) return ::testing::AssertionFailure() << "fork";
    if (pid == 0) {
        ::close(fds[0]);
        writer(dir, round, fds[1], grouped);
    }
    ::close(fds[1]);
    // Anywhere from while the child is still opening the store to well into its writes.
    // Every other round first waits for the child's first report, so that some kills land
    // among the writes however slow a loaded machine makes the start.
    count = 0;
    int32_t index = 0;
    ssize_t n;
    if (round % 2 == 1) {
        n = ::read(fds[0], &index, sizeof index);
        if (n != ssize_t(sizeof index) || index != 0)
            return ::testing::AssertionFailure() << "the writer did not start";
        count = 1;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(rng.randomInt(0, 40000)));
    ::kill(pid, SIGKILL);
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return ::testing::AssertionFailure() << "waitpid";
    if (!WIFSIGNALED(status))
        return ::testing::AssertionFailure() << "the writer ended by itself, status " << status;
    while ((n = ::read(fds[0], &index, sizeof index)) == sizeof index) {
        if (index != count) return ::testing::AssertionFailure() << "reports out of order";
        ++count;
    }
    ::close(fds[0]);
    if (n != 0) return ::testing::AssertionFailure() << "a report was cut in half";
    return ::testing::AssertionSuccess();
}

TEST(KeyValueStoreDurability, EveryReportedWriteSurvivesSigkillTwentyTimesInARow) {
    test::TempDir tmp;
    test::LogCapture log;
    const std::string dir = tmp / "data";
    const uint64_t seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Random rng(seed);

    struct Done {
        int round;
        int count;  // writes 0 .. count-1 were reported
    };
    std::vector<Done> done;
    int total = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        int count = 0;
        ASSERT_TRUE(killWriter(dir, round, false, rng, count));
        done.push_back({round, count});
        total += count;

        // A child killed before it created the file leaves none (and reported nothing).
        if (std::filesystem::exists(dir + "/settings.db")) {
            ASSERT_EQ(integrityCheck(dir + "/settings.db"), "ok");
        } else {
            ASSERT_EQ(count, 0);
        }
        KeyValueStore store;
        ASSERT_TRUE(store.open(dir));
        // Every write of this round and of the rounds before is there.
        for (const Done& d : done) {
            for (int i = 0; i < d.count; ++i) {
                ASSERT_EQ(store.getIntegerForKey(key(d.round, i), -1), valueOf(d.round, i))
                    << key(d.round, i);
                ASSERT_EQ(store.getBoolForKey(key(d.round, i) + "_even", i % 2 != 0), i % 2 == 0);
            }
        }
        // The overwritten key holds the last reported value or the one written after it.
        if (count > 0) {
            const int last = store.getIntegerForKey("last", -1);
            EXPECT_GE(last, count - 1);
            EXPECT_LE(last, count);
        }
        // Nothing was reported as broken and nothing was moved aside.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
        EXPECT_FALSE(std::filesystem::exists(dir + "/settings.db.corrupt-1"));
    }
    // The kills landed at different moments, not all before the first write.
    EXPECT_GT(total, 0);
    const auto withWrites =
        std::count_if(done.begin(), done.end(), [](const Done& d) { return d.count > 0; });
    EXPECT_GE(withWrites, 5);
    RecordProperty("reported_writes", total);
}

// Each group of three writes is one transaction: after a kill at any moment every group is
// whole or absent, and "last" names the last whole group.
TEST(KeyValueStoreDurability, AGroupWrittenInOneTransactionIsWholeOrAbsentAfterSigkill) {
    test::TempDir tmp;
    test::LogCapture log;
    const std::string dir = tmp / "data";
    const uint64_t seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    Random rng(seed);
    int total = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        int count = 0;
        ASSERT_TRUE(killWriter(dir, round, true, rng, count));
        total += count;
        KeyValueStore store;
        ASSERT_TRUE(store.open(dir));
        int whole = 0;  // groups found whole, 0 .. whole-1
        for (int i = 0;; ++i) {
            const bool hasValue = store.getIntegerForKey(key(round, i), -1) == valueOf(round, i);
            const bool hasFlag = store.getBoolForKey(key(round, i) + "_even", i % 2 != 0) == (i % 2 == 0);
            ASSERT_EQ(hasValue, hasFlag) << "group " << i << " is split";
            if (!hasValue) break;
            whole = i + 1;
        }
        // Every reported group is there, at most one more (committed as the kill came).
        ASSERT_GE(whole, count);
        ASSERT_LE(whole, count + 1);
        if (whole > 0) {
            EXPECT_EQ(store.getIntegerForKey("last", -1), whole - 1);
        }
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }
    EXPECT_GT(total, 0);
}

}  // namespace
}  // namespace qv
