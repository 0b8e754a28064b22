// The desktop's crash record. install() sets handlers for the fatal signals (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT: also a failed assert, which aborts) and for an uncaught
// exception; when one comes, the handler writes, with write(2) and the like only, a folder
// DATA_DIR/crashes/YYYYMMDD-HHMMSS-PID/ holding
//   report.txt   the cause, the build, the frame, the raw backtrace and, from a forked
//                child that may fail on its own, the backtrace with function names and
//                lines (Boost.Stacktrace over libbacktrace)
//   replay.txt   the session's input as a replay script (InputRecording's ring)
//   maps.txt     the process's memory map, to place the raw addresses by hand
//   start.db     only when asked (setStartStore): the store as the session began
// then ends the process with the signal, as without us. The record holds no stored value
// of the player's unless asked. A fault while writing the record ends the process at once (the store,
// committed frame by frame, is left as it was). notice() at the next start names the newest
// record not yet told of, in one line, and keeps the last kKeep records.
//
// One per process; the phone has no handler of ours (its platform reports crashes).
#pragma once

#include <string>
#include <vector>

namespace qv {
class InputRecording;
}

namespace qv::desktop::crash {

constexpr int kKeep = 5;

// `recording` (kept, may be null) gives the replay script; it must outlive the process's
// last frame.
void install(const std::string& dataDir, const InputRecording* recording);

// The recording the replay script comes from (null: none, the record has no script).
void setRecording(const InputRecording* recording);

// Asked for (--crash-store): the store as the session began, a copy of settings.db, which a
// record then holds as start.db. Kept as given; empty: none.
void setStartStore(std::vector<unsigned char> bytes);

// The line to say about the newest record not yet told of ("" when none), after dropping
// all but the newest kKeep records.
std::string notice(const std::string& dataDir);

// Test builds only: run inside the handler once the cause is written (a fault there).
extern void (*testHookInHandler)();

}  // namespace qv::desktop::crash
