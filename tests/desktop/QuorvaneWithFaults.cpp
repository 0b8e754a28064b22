// `quorvane` with a fault to order, for the crash record's tests; built only with the tests,
// never shipped. QV_TEST_FAULT=KIND makes the first back key the game gets (from the window
// or a script) end in that fault, inside injectedFault() below:
//   segv, fpe, ill, abort   the signal (abort as a failed check does)
//   throw                   an exception nobody catches
//   in-handler              a segv, and another inside the crash handler while it writes
//   full-disk               a segv with a file-size limit of 64 bytes (writes past it fail)
//   read-only               a segv with the data folder no longer writable
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "desktop/CrashRecord.h"
#include "desktop/DesktopHost.h"
#include "desktop/Options.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Director.h"

namespace {

std::string g_kind;
volatile int g_zero = 0, g_seven = 7;
int* volatile g_nowhere = nullptr;

__attribute__((no_sanitize("undefined"))) void faultInHandler() {
    *g_nowhere = 2;
}

// Not checked by the undefined-behaviour sanitizer, which would stop the faults first.
[[gnu::noinline]] __attribute__((no_sanitize("undefined"))) void injectedFault() {
    if (g_kind == "fpe") {
        std::cout << g_seven / g_zero << std::endl;
    } else if (g_kind == "ill") {
        __builtin_trap();
    } else if (g_kind == "abort") {
        std::abort();
    } else if (g_kind == "throw") {
        throw std::runtime_error("a fault to order");
    }
    if (g_kind == "in-handler") qv::desktop::crash::testHookInHandler = faultInHandler;
    if (g_kind == "full-disk") {
        const rlimit small{64, 64};
        setrlimit(RLIMIT_FSIZE, &small);
    }
    if (g_kind == "read-only") {
        // As root, permissions do not stop writes: become nobody instead.
        if (geteuid() == 0) {
            if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) std::abort();
        } else {
            chmod(qv::FileUtils::getInstance().getWritablePath().c_str(), 0555);
        }
    }
    *g_nowhere = 1;
}

void armFault() {
    const char* kind = std::getenv("QV_TEST_FAULT");
    if (!kind || !kind[0]) return;
    g_kind = kind;
    auto* keys = qv::EventListenerKeyboard::create();
    keys->onKeyPressed = [](qv::KeyCode code, qv::Event*) {
        if (code == qv::KeyCode::BACK) injectedFault();
    };
    qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(keys, -1000);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    qv::Result<qv::desktop::Options> options = qv::desktop::parseOptions(args);
    if (!options) {
        std::cerr << "quorvane: " << options.error() << std::endl;
        return 2;
    }
    armFault();
    qv::desktop::DesktopHost host(std::move(options).value(), argc > 0 ? argv[0] : "quorvane");
    return host.run();
}
