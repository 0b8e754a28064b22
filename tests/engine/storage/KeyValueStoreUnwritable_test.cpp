// A healthy store that cannot be written (read-only file or folder, full disk, file size
// limit) is kept untouched and read; the game plays on from its values, changes are kept in
// memory, and when the disk has room again they reach the file.
//
// Each case runs in a child process, so that it can take what it needs without touching the
// test runner: its own mount namespace (a read-only bind mount, a small tmpfs), a file size
// limit, or, as root, the rights of an ordinary user (root writes a read-only file anyway).
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/storage/KeyValueStore.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSkip = "skip: ";

// What a child found wrong, one line each ("" = all well).
class Findings {
public:
    void expect(bool ok, const std::string& what) {
        if (!ok) text_ += what + "\n";
    }
    void expectEq(int got, int want, const std::string& what) {
        expect(got == want, what + ": " + std::to_string(got) + ", expected " + std::to_string(want));
    }
    [[nodiscard]] const std::string& text() const { return text_; }

private:
    std::string text_;
};

// Runs body in a child process; its findings (or how it died).
std::string inChild(const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe failed";
    const pid_t pid = ::fork();
    if (pid < 0) return "fork failed";
    if (pid == 0) {
        ::close(fds[0]);
        std::string out = body();
        ssize_t ignored = ::write(fds[1], out.data(), out.size());
        (void)ignored;
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) out += "the child died (status " + std::to_string(status) + ")";
    return out;
}

bool writeText(const std::string& path, const std::string& text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ::close(fd);
    return ok;
}

// A mount namespace of the child's own: as root directly, otherwise inside a user namespace.
std::string ownMountNamespace() {
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string(kSkip) + "no mount namespace (" + std::strerror(errno) + ")";
        writeText("/proc/self/setgroups", "deny");
        if (!writeText("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
            !writeText("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
            return std::string(kSkip) + "cannot map the user in a user namespace";
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string(kSkip) + "cannot make the mounts private (" + std::strerror(errno) + ")";
    return {};
}

std::string readOnlyBind(const std::string& dir) {
    if (::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
        return std::string(kSkip) + "cannot bind-mount read-only (" + std::strerror(errno) + ")";
    return {};
}

// Fills the file system of dir to the last byte; false when it could not.
bool fillUp(const std::string& file) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    std::vector<char> block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    const bool full = errno == ENOSPC;
    while (::write(fd, block.data(), 1) > 0) {
    }
    ::close(fd);
    return full;
}

int count(const std::vector<std::string>& lines, const std::string& part) {
    int n = 0;
    for (const std::string& l : lines) n += l.find(part) != std::string::npos;
    return n;
}

// A store holding the player's values, closed cleanly as at the end of a run or, killed,
// with its values still in the WAL file beside it.
void seed(const std::string& dir, bool killed = false) {
    auto fill = [&] {
        KeyValueStore store;
        store.open(dir);
        store.setIntegerForKey("Coin", 500);
        store.setIntegerForKey("User_Grade", 7);
        store.setBoolForKey("Unlock0_1", false);
        if (killed) ::raise(SIGKILL);
    };
    if (killed)
        inChild([&] {
            fill();
            return std::string();
        });
    else
        fill();
}

// The run that cannot write: the stored values are read, the game's writes are seen at once
// (a single write and a group), and one log line says so.
void playWithoutWriting(KeyValueStore& store, const test::LogCapture& log, Findings& f) {
    f.expectEq(store.getIntegerForKey("Coin"), 500, "the stored coins");
    f.expectEq(store.getIntegerForKey("User_Grade"), 7, "the stored grade");
    f.expect(!store.getBoolForKey("Unlock0_1", true), "the stored unlock");
    store.setIntegerForKey("Coin", 450);
    {
        KeyValueStore::Transaction reward(store);
        store.setIntegerForKey("Coin", store.getIntegerForKey("Coin") + 100);
        store.setBoolForKey("GET_STARS_FINISH", true);
        f.expect(!reward.commit(), "a group that cannot be written is reported as not saved");
    }
    f.expectEq(store.getIntegerForKey("Coin"), 550, "the coins after spending and a reward");
    f.expect(store.getBoolForKey("GET_STARS_FINISH", false), "the reward's guard");
    f.expect(!store.isPersistent(), "the store says it is not saving");
    f.expectEq(count(log.lines(), "cannot be written"), 1, "lines saying the store cannot be written");
    f.expectEq(static_cast<int>(log.lines().size()), 1, "log lines");
    f.expectEq(count(log.lines(), "corrupt"), 0, "lines about a corrupt store");
}

class UnwritableStore : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tmp / "data";
        file = dir + "/settings.db";
    }
    // False when the child could not set its case up here (the test is then skipped).
    bool check(const std::string& findings) {
        if (findings.rfind(kSkip, 0) == 0) {
            skipped = findings;
            return false;
        }
        EXPECT_EQ(findings, "");
        return true;
    }

    // The file is exactly as before, nothing was moved aside, and a writable run reads it.
    void expectUntouched(const std::string& before) {
        EXPECT_TRUE(test::readFile(file) == before) << "the store file was changed";
        expectUntouched();
    }
    void expectUntouched() {
        for (const auto& e : fs::directory_iterator(dir))
            EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
        test::LogCapture quiet;
        KeyValueStore store;
        ASSERT_TRUE(store.open(dir));
        EXPECT_EQ(store.getIntegerForKey("Coin"), 500);
        EXPECT_EQ(store.getIntegerForKey("User_Grade"), 7);
        EXPECT_TRUE(quiet.lines().empty());
    }

    test::TempDir tmp;
    std::string dir, file;
    std::string skipped;
};

TEST_F(UnwritableStore, AReadOnlyFolderIsReadAndLeftUntouched) {
    // The last run closed the store (the database alone), or was killed (its last values are
    // in the WAL file, with or without SQLite's index beside it).
    struct Case {
        const char* name;
        bool killed, withoutIndex;
    } cases[] = {{"closed", false, false}, {"killed", true, false}, {"killed, no -shm", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool killed = c.killed;
        fs::remove_all(dir);
        seed(dir, killed);
        if (c.withoutIndex) fs::remove(file + "-shm");
        ASSERT_EQ(fs::exists(file + "-wal"), killed);
        const std::string before = test::readFile(file) + test::readFile(file + "-wal");
        if (!check(inChild([&] {
                std::string why = ownMountNamespace();
                if (why.empty()) why = readOnlyBind(dir);
                if (!why.empty()) return why;
                // The bind mount stops root as well.
                if (::access(dir.c_str(), W_OK) == 0 || errno != EROFS)
                    return std::string("the folder is still writable");
                test::LogCapture log;
                Findings f;
                KeyValueStore store;
                f.expect(!store.open(dir), "open() says the store is not saving");
                f.expect(store.getFilePath() == file, "the values come from the file");
                playWithoutWriting(store, log, f);
                return f.text();
            })))
            return;
        EXPECT_TRUE(test::readFile(file) + test::readFile(file + "-wal") == before)
            << "the store was changed";
        expectUntouched();
    }
}

TEST_F(UnwritableStore, AReadOnlyFileIsReadAndLeftUntouched) {
    seed(dir);
    const std::string before = test::readFile(file);
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    // The folder stays writable (SQLite may put its index file there); as root the child
    // takes the rights of an ordinary user, for whom the file's mode counts.
    ASSERT_EQ(::chmod(tmp.path().c_str(), 0755), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 0777), 0);
    if (!check(inChild([&] {
            if (::geteuid() == 0) {
                const uid_t nobody = 65534;
                if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
                    ::setresuid(nobody, nobody, nobody) != 0)
                    return std::string(kSkip) + "cannot drop root rights";
            }
            if (::access(file.c_str(), W_OK) == 0) return std::string("the file is still writable");
            test::LogCapture log;
            Findings f;
            KeyValueStore store;
            f.expect(!store.open(dir), "open() says the store is not saving");
            playWithoutWriting(store, log, f);
            return f.text();
        })))
        return;
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    expectUntouched(before);
}

// The disk is full when the game starts, and gets room again during the run: the values
// written meanwhile all reach the file, with the next write.
TEST_F(UnwritableStore, AFullDiskKeepsTheStoreAndTheChangesReachItWhenThereIsRoom) {
    if (!check(inChild([&] {
            fs::create_directories(dir);
            std::string why = ownMountNamespace();
            if (!why.empty()) return why;
            if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=512k") != 0)
                return std::string(kSkip) + "cannot mount a tmpfs (" + std::strerror(errno) + ")";
            seed(dir);
            const std::string before = test::readFile(file);
            const std::string filler = dir + "/filler";
            if (!fillUp(filler)) return std::string("could not fill the disk");
            Findings f;
            {
                test::LogCapture log;
                KeyValueStore store;
                f.expect(!store.open(dir), "open() says the store is not saving");
                playWithoutWriting(store, log, f);
                f.expect(test::readFile(file) == before, "the file is untouched while the disk is full");
                fs::remove(filler);
                store.setIntegerForKey("Star_Number", 12);  // the next write saves everything
                f.expect(store.isPersistent(), "the store saves again");
                f.expectEq(count(log.lines(), "can be written again"), 1,
                           "lines saying the store saves again");
            }
            test::LogCapture quiet;
            KeyValueStore again;
            f.expect(again.open(dir), "the next run opens the store");
            f.expectEq(again.getIntegerForKey("Coin"), 550, "the coins of the full-disk run");
            f.expect(again.getBoolForKey("GET_STARS_FINISH", false),
                     "the reward's guard of the full-disk run");
            f.expectEq(again.getIntegerForKey("Star_Number"), 12, "the stars written when there was room");
            f.expectEq(again.getIntegerForKey("User_Grade"), 7, "the grade from before");
            f.expect(!fs::exists(file + ".corrupt-1"), "nothing was moved aside");
            f.expect(quiet.lines().empty(), "the next run says nothing");
            return f.text();
        })))
        return;
}

// The file stops growing in the middle of a run (here by a file size limit, which SQLite
// meets as a failed write), then may grow again.
TEST_F(UnwritableStore, WritesThatFailDuringARunAreKeptAndSavedWithTheNextWriteThatSucceeds) {
    seed(dir);
    if (!check(inChild([&] {
            Findings f;
            test::LogCapture log;
            KeyValueStore store;
            f.expect(store.open(dir), "the store opens writable");
            ::signal(SIGXFSZ, SIG_IGN);  // the failed write is then an error, not the end of the process
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            const rlimit saved = limit;
            limit.rlim_cur = 1;
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return std::string("cannot limit the file size");
            playWithoutWriting(store, log, f);
            for (int i = 0; i < 5; ++i) store.setIntegerForKey("Spin_Times", i);  // no line for each
            f.expectEq(static_cast<int>(log.lines().size()), 1, "log lines after more failed writes");
            ::setrlimit(RLIMIT_FSIZE, &saved);
            store.setIntegerForKey("Star_Number", 12);
            f.expect(store.isPersistent(), "the store saves again");
            f.expectEq(count(log.lines(), "can be written again"), 1, "lines saying the store saves again");
            return f.text();
        })))
        return;
    test::LogCapture quiet;
    KeyValueStore again;
    ASSERT_TRUE(again.open(dir));
    EXPECT_EQ(again.getIntegerForKey("Coin"), 550);
    EXPECT_TRUE(again.getBoolForKey("GET_STARS_FINISH", false));
    EXPECT_EQ(again.getIntegerForKey("Spin_Times"), 4);
    EXPECT_EQ(again.getIntegerForKey("Star_Number"), 12);
    EXPECT_EQ(again.getIntegerForKey("User_Grade"), 7);
    EXPECT_FALSE(fs::exists(file + ".corrupt-1"));
    EXPECT_TRUE(quiet.lines().empty());
}

// What could not be written by the end of the run is reported, not silently dropped; the
// file keeps what it had.
TEST_F(UnwritableStore, ChangesStillUnwrittenAtCloseAreReported) {
    seed(dir);
    if (!check(inChild([&] {
            Findings f;
            test::LogCapture log;
            KeyValueStore store;
            store.open(dir);
            ::signal(SIGXFSZ, SIG_IGN);
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 1;
            ::setrlimit(RLIMIT_FSIZE, &limit);
            store.setIntegerForKey("Coin", 1);
            store.setIntegerForKey("Star_Number", 2);
            store.close();
            f.expectEq(static_cast<int>(log.lines().size()), 2, "log lines");
            f.expectEq(count(log.lines(), "2 changed values could not be written"), 1, "the line at close");
            return f.text();
        })))
        return;
    test::LogCapture quiet;
    KeyValueStore again;
    ASSERT_TRUE(again.open(dir));
    EXPECT_EQ(again.getIntegerForKey("Coin"), 500);
}

}  // namespace
}  // namespace qv
