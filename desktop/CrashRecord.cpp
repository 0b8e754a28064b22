/*
 * Turns a fatal signal or an uncaught exception into a folder of files about the crash, and tells
 * of that folder at a later start. install() prepares the path, the unwinder, a separate stack and
 * the handlers while the process is still healthy, and the handler then works from the globals
 * filled beforehand. An uncaught exception leaves its text in g_cause and aborts, so it takes the
 * same path as a signal: onFatalSignal, writeRecord, dieWith. Record names begin with a
 * fixed-width UTC time, which is what lets notice() find the newest by sorting.
 */
#include "desktop/CrashRecord.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/ucontext.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <vector>

#define BOOST_STACKTRACE_LINK  // the libbacktrace build of Debian's Boost.Stacktrace
#include <boost/stacktrace.hpp>

#include "engine/record/InputRecording.h"

#ifndef QV_BUILD_VERSION
// Must be a string literal, like the commit below: the report line is joined from literals at
// compile time.
#define QV_BUILD_VERSION "unknown"
#endif
#ifndef QV_BUILD_COMMIT
#define QV_BUILD_COMMIT "unknown"
#endif

namespace fs = std::filesystem;

namespace qv::desktop::crash {

void (*testHookInHandler)() = nullptr;

namespace {

// Everything the handler needs is ready before a crash: no allocation in it.
char g_crashDir[4096];  // DATA_DIR/crashes
// Not owned. The host sets it back to null in its shutdown, so that a later crash does not follow
// a dangling pointer.
const InputRecording* g_recording = nullptr;
char g_cause[512];  // an uncaught exception's text, when that is the cause
// Set on the first entry and not reset: one process writes at most one record.
volatile sig_atomic_t g_entered = 0;
// Filled during start-up, so the handler just reads its pointer and size and does not touch the
// database.
std::vector<unsigned char> g_startStore;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// A deeper stack, such as endless recursion, keeps its innermost 64 frames.
constexpr int kMaxFrames = 64;

// [SECTION] async-signal-safe writing

struct Out {
    int fd;
    // write() may take part of the buffer, so the loop moves on by what was taken until nothing is
    // left.
    void put(const char* s, size_t n) const {
        while (n > 0) {
            const ssize_t w = ::write(fd, s, n);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return;  // a full disk: the rest is lost, nothing else
            s += w;
            n -= size_t(w);
        }
    }
    const Out& operator<<(const char* s) const {
        put(s, std::strlen(s));
        return *this;
    }
    // Digits come out lowest first and are reversed at the end: 255 in base 16 gives "ff". The 32
    // characters are enough for 64 bits in base 10 (20 digits) or 16 (16 digits).
    const Out& num(unsigned long long v, int base = 10, int width = 0) const {
        char buf[32];
        int n = 0;
        do {
            buf[n++] = "0123456789abcdef"[v % unsigned(base)];
            v /= unsigned(base);
        } while (v > 0 && n < 32);
        while (n < width && n < 32) buf[n++] = '0';
        std::reverse(buf, buf + n);
        put(buf, size_t(n));
        return *this;
    }
};

// s = a + b + c into a fixed buffer.
void join(char* out, size_t size, const char* a, const char* b, const char* c = "") {
    out[0] = 0;
    for (const char* part : {a, b, c}) {
        const size_t used = std::strlen(out);
        // A part that does not fit is cut, with one byte kept for the closing zero. `used` cannot
        // pass size - 1, so the subtraction does not wrap.
        const size_t n = std::min(std::strlen(part), size - 1 - used);
        std::memcpy(out + used, part, n);
        out[used + n] = 0;
    }
}

const char* signalName(int sig) {
    switch (sig) {
        case SIGSEGV:
            return "SIGSEGV (invalid memory access)";
        case SIGBUS:
            return "SIGBUS (bus error)";
        case SIGFPE:
            return "SIGFPE (arithmetic fault)";
        case SIGILL:
            return "SIGILL (illegal instruction)";
        case SIGABRT:
            return "SIGABRT (abort: a failed check or std::abort)";
        default:
            return "a fatal signal";
    }
}

// The folder name, from the real clock in UTC: YYYYMMDD-HHMMSS-PID.
void recordName(char* out, size_t size) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    long long t = ts.tv_sec, days = t / 86400, secs = t % 86400;
    // Days since 1970-01-01 to a civil date (H. Hinnant's algorithm).
    days += 719468;
    // An era is 400 years of 146097 days, and years here begin on 1 March, which puts the leap day
    // last. For 1970-01-01 the shifted count is 719468: era 4, day 135080 of it, year 369 of it,
    // day 306 of that year, mp 10, so d = 1 and m = 1.
    const long long era = days / 146097, doe = days - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100), mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1, m = mp < 10 ? mp + 3 : mp - 9;
    // January and February belong to the March-based year before, hence the extra one: 369 + 1600
    // + 1 = 1970.
    const long long y = yoe + era * 400 + (m <= 2);
    char buf[64];
    int n = 0;
    auto put = [&](long long v, int width) {
        char tmp[24];
        int k = 0;
        do {
            tmp[k++] = char('0' + v % 10);
            v /= 10;
        } while (v > 0);
        while (k < width) tmp[k++] = '0';
        while (k > 0 && n < 63) buf[n++] = tmp[--k];
    };
    put(y, 4), put(m, 2), put(d, 2), buf[n++] = '-';
    // 3725 seconds into the day gives 010205.
    put(secs / 3600, 2), put(secs / 60 % 60, 2), put(secs % 60, 2), buf[n++] = '-';
    put(getpid(), 1);
    buf[n] = 0;
    std::strncpy(out, buf, size - 1);
    out[size - 1] = 0;
}

// The names and lines of the raw frames, in a child: symbolising is not safe in a signal
// handler, and a child that faults or hangs (a heap the crash left locked) costs only itself.
void symbolise(int fd, void* const* frames, int count) {
    // _Fork, unlike fork, runs no pthread_atfork handlers and may be called from a signal handler.
    // The child inherits g_entered already set, so a fault in it goes straight to dieWith and
    // starts no second record.
    const pid_t child = _Fork();
    if (child == 0) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            // A return address is past its call: look up the call's own line.
            const auto* pc = static_cast<const char*>(frames[i]) - (i > 0 ? 1 : 0);
            const boost::stacktrace::frame f(pc);
            const std::string name = f.name(), file = f.source_file();
            text += "  #" + std::to_string(i) + " " + (name.empty() ? "??" : name);
            if (!file.empty()) text += " at " + file + ":" + std::to_string(f.source_line());
            text += "\n";
        }
        // Written once the whole text is built: a child that dies while looking up names leaves no
        // half backtrace. The descriptor shares its file position with the parent's, so the text
        // lands after the raw backtrace.
        Out{fd} << "backtrace:\n";
        Out{fd}.put(text.data(), text.size());
        _exit(0);
    }
    if (child < 0) return;
    for (int waited = 0; waited < 200; ++waited) {  // 20 s at most
        int status = 0;
        // The exit status is not looked at: a child that crashed is treated like one that
        // finished.
        if (waitpid(child, &status, WNOHANG) == child) return;
        const timespec tick{0, 100 * 1000 * 1000};
        nanosleep(&tick, nullptr);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    Out{fd} << "(the symbolic backtrace took too long and was given up)\n";
}

void copyFile(const char* from, int to) {
    const int fd = ::open(from, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char buf[4096];
    // Reads until the end instead of asking for a size, since files under /proc report none.
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) Out{to}.put(buf, size_t(n));
    ::close(fd);
}

// [SECTION] the record

// `pc`: where the fault was (0 when not known); the symbolic backtrace starts there, below
// the handler's own frames.
void writeRecord(const char* cause, const siginfo_t* info, uintptr_t pc) {
    // A write past a file-size limit fails instead of ending the process here.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, nullptr);
    const Out err{2};

    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);

    char name[96], dir[4096 + 128], path[4096 + 256];
    recordName(name, sizeof name);
    join(dir, sizeof dir, g_crashDir, "/", name);
    ::mkdir(g_crashDir, 0755);
    // Also fails when the crash folder itself could not be made, as that result is not checked
    // above. The message on stderr is then the whole record.
    if (::mkdir(dir, 0755) != 0) {
        const int why = errno;  // strerror is not safe here: the number
        err << "quorvane: crashed: " << cause << "; no crash record (cannot make " << dir << ": errno ";
        err.num(static_cast<unsigned long long>(why));
        err << ")\n";
        return;
    }
    join(path, sizeof path, dir, "/report.txt");
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        err << "quorvane: crashed: " << cause << "; no crash record (cannot write " << path << ")\n";
        return;
    }
    const Out out{fd};
    out << "cause: " << cause;
    // For SIGABRT si_addr carries no fault address, so none is printed.
    if (info && (info->si_signo == SIGSEGV || info->si_signo == SIGBUS)) {
        out << " at address 0x";
        out.num(reinterpret_cast<uintptr_t>(info->si_addr), 16);
    }
    out << "\nbuild: quorvane " QV_BUILD_VERSION " (commit " QV_BUILD_COMMIT ")\n";
    out << "frame: ";
    out.num(g_recording ? static_cast<unsigned long long>(g_recording->frame()) : 0);
    out << "\nreplay: quorvane --script " << dir << "/replay.txt --data-dir "
        << (g_startStore.empty() ? "A_COPY_OF_THE_DATA_FOLDER" : "A_FOLDER_WITH_start.db_AS_settings.db")
        << "\n";
    // The plain addresses go out before symbolising, so they are in the report whatever becomes of
    // the child.
    out << "raw backtrace:\n";
    for (int i = 0; i < count; ++i) {
        out << "  0x";
        out.num(reinterpret_cast<uintptr_t>(frames[i]), 16);
        out << "\n";
    }
    if (testHookInHandler) testHookInHandler();
    int first = 0;
    // With pc at index 4 of 12 frames, the child gets the last 8 and numbers them from #0. If pc
    // is 0 or not found, first stays 0 and the handler's own frames are shown too.
    for (int i = 0; i < count; ++i)
        if (reinterpret_cast<uintptr_t>(frames[i]) == pc) first = i;
    symbolise(fd, frames + first, count - first);
    ::close(fd);

    join(path, sizeof path, dir, "/maps.txt");
    // Each further file is opened on its own, so one that cannot be made does not stop the next.
    if (const int maps = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); maps >= 0) {
        copyFile("/proc/self/maps", maps);
        ::close(maps);
    }
    if (!g_startStore.empty()) {
        join(path, sizeof path, dir, "/start.db");
        // Readable by the owner alone, unlike the other files, because it holds the player's
        // stored values.
        if (const int db = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600); db >= 0) {
            Out{db}.put(reinterpret_cast<const char*>(g_startStore.data()), g_startStore.size());
            ::close(db);
        }
    }
    join(path, sizeof path, dir, "/replay.txt");
    if (const int replay = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); replay >= 0) {
        Out{replay} << "# the input before the crash: " << cause << "\n";
        if (g_recording) g_recording->writeRing(replay);
        ::close(replay);
    }
    err << "quorvane: crashed: " << cause << "; the crash record is in " << dir << "\n";
}

// Restores the default action and raises the signal again, so the parent process sees the real
// cause of death. SA_NODEFER leaves the signal unblocked inside the handler, so raise() acts at
// once. The _exit is for a raise() that returns: SIGSEGV, 11, would give 139.
void dieWith(int sig) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigaction(sig, &dfl, nullptr);
    raise(sig);
    _exit(128 + sig);
}

extern "C" void onFatalSignal(int sig, siginfo_t* info, void* context) {
    // A fault inside the handler (or a second thread's) ends the process as it would have.
    if (g_entered) dieWith(sig);
    // Set before any work that could itself fault.
    g_entered = 1;
    // Stays 0 on other processors, which matches no frame.
    uintptr_t pc = 0;
#if defined(__x86_64__)
    pc = uintptr_t(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    pc = uintptr_t(static_cast<ucontext_t*>(context)->uc_mcontext.pc);
#else
    (void)context;
#endif
    writeRecord(g_cause[0] ? g_cause : signalName(sig), info, pc);
    dieWith(sig);
}

// Runs in ordinary context, not in a signal handler, so strings may be allocated here. The
// exception is thrown again because that is how its type and text can be reached.
void onTerminate() {
    std::string what = "an uncaught exception";
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            what = std::string("an uncaught exception: ") + x.what();
        } catch (...) {
            what = "an uncaught exception (not a std::exception)";
        }
    } else {
        what = "std::terminate without an exception";
    }
    // At most 511 characters are copied into a zeroed array, so the text stays terminated.
    std::strncpy(g_cause, what.c_str(), sizeof g_cause - 1);
    std::abort();  // the handler writes the record with this cause
}

}  // namespace

void install(const std::string& dataDir, const InputRecording* recording) {
    const std::string crashes = (fs::path(dataDir) / "crashes").string();
    std::strncpy(g_crashDir, crashes.c_str(), sizeof g_crashDir - 1);
    g_recording = recording;
    // backtrace() loads its unwinder on first use: now, not in the handler.
    void* prime[2];
    backtrace(prime, 2);
    // A stack of its own, so that a stack overflow can still be recorded.
    static std::vector<char> altStack(64 * 1024 + SIGSTKSZ);
    stack_t ss{};
    // The vector is static because the kernel keeps this address after install() returns.
    // sigaltstack applies to the calling thread alone.
    ss.ss_sp = altStack.data();
    ss.ss_size = altStack.size();
    sigaltstack(&ss, nullptr);
    struct sigaction sa {};
    sa.sa_sigaction = onFatalSignal;
    // SA_SIGINFO passes the fault address and registers, SA_ONSTACK selects the stack above, and
    // SA_NODEFER lets a second fault reach the g_entered check.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    for (int sig : kSignals) sigaction(sig, &sa, nullptr);
    std::set_terminate(onTerminate);
}

void setStartStore(std::vector<unsigned char> bytes) {
    g_startStore = std::move(bytes);
}

void setRecording(const InputRecording* recording) {
    g_recording = recording;
}

std::string notice(const std::string& dataDir) {
    const fs::path crashes = fs::path(dataDir) / "crashes";
    std::error_code ec;
    std::vector<fs::path> records;
    // With the error code, a missing folder gives an empty walk instead of an exception, and the
    // answer is "".
    for (const fs::directory_entry& e : fs::directory_iterator(crashes, ec))
        if (e.is_directory(ec)) records.push_back(e.path());
    std::sort(records.begin(), records.end());
    // Seven records lose the two oldest. The list entry goes even when the folder cannot be
    // removed, so the loop ends.
    while (records.size() > size_t(kKeep)) {
        fs::remove_all(records.front(), ec);
        records.erase(records.begin());
    }
    if (records.empty()) return "";
    const fs::path newest = records.back();
    // Just the newest record is looked at: older ones that were never told of are passed over.
    if (fs::exists(newest / "told", ec)) return "";
    std::ofstream(newest / "told") << "the next start said where this record is\n";
    const bool store = fs::exists(newest / "start.db", ec);
    std::string cause;
    std::ifstream report(newest / "report.txt");
    // The cause is the report's first line, with its 7-character prefix cut off below. A missing
    // or empty report leaves it empty, and the notice then says "a crash".
    std::getline(report, cause);
    if (cause.rfind("cause: ", 0) == 0) cause = cause.substr(7);
    if (cause.empty()) cause = "a crash";
    return "the last run crashed (" + cause + "): the record is " + (newest / "report.txt").string() +
           "; replay it with: quorvane --script " + (newest / "replay.txt").string() + " --data-dir " +
           (store ? "A_FOLDER_WITH_ITS_start.db_AS_settings.db" : "A_COPY_OF_THE_DATA_FOLDER");
}

}  // namespace qv::desktop::crash
