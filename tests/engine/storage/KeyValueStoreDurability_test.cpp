// Fault test of the store's durability: a writer in a child process is killed with SIGKILL at
// a random moment; every write it reported as done must be in the file at the next open, and
// the file must be intact.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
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
[[noreturn]] void writer(const std::string& dir, int round, int reportFd) {
    KeyValueStore store;
    if (!store.open(dir)) ::_exit(3);
    for (int32_t i = 0; i < 1000000; ++i) {
        store.setIntegerForKey(key(round, i), valueOf(round, i));
        store.setBoolForKey(key(round, i) + "_even", i % 2 == 0);
        store.setIntegerForKey("last", i);  // one key overwritten all the time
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
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            writer(dir, round, fds[1]);
        }
        ::close(fds[1]);
        // Anywhere from while the child is still opening the store to well into its writes.
        // Every other round first waits for the child's first report, so that some kills land
        // among the writes however slow a loaded machine makes the start.
        int count = 0;
        int32_t index = 0;
        ssize_t n;
        if (round % 2 == 1) {
            n = ::read(fds[0], &index, sizeof index);
            ASSERT_EQ(n, ssize_t(sizeof index)) << "the writer did not start";
            ASSERT_EQ(index, 0);
            count = 1;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(rng.randomInt(0, 40000)));
        ASSERT_EQ(::kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;

        while ((n = ::read(fds[0], &index, sizeof index)) == sizeof index) {
            ASSERT_EQ(index, count) << "reports out of order";
            ++count;
        }
        ASSERT_EQ(n, 0) << "a report was cut in half";
        ::close(fds[0]);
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

}  // namespace
}  // namespace qv
