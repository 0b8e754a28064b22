// How an answer from Java reaches the game: on the engine thread, whichever thread Java
// called from, and never with a C++ exception unwinding back into the JVM.
//
// Called on the engine thread (the plug-ins' usual way) the answer runs at once, so an
// answer given inside the very call that asked still finds the screen that asked. Called
// on any other thread it is queued with Director::performInEngineThread and runs at the
// start of the next frame. With no director there is no game to answer: it is dropped
// with a line.
#pragma once

#include <exception>
#include <string>
#include <utility>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace jnianswer {

// Runs `answer` and reports, instead of throwing, what it threw. `what` names the answer.
template <class Fn>
void runGuarded(const char* what, Fn& answer) noexcept {
    try {
        answer();
    } catch (const std::exception& e) {
        qv::logError(std::string(what) + " dropped: " + e.what());
    } catch (...) {
        qv::logError(std::string(what) + " dropped: unknown exception");
    }
}

template <class Fn>
void deliver(const char* what, Fn answer) noexcept {
    try {
        qv::Director* d = qv::Director::peekInstance();
        if (!d) {
            qv::logWarning(std::string(what) + " dropped: the engine is not running");
            return;
        }
        if (d->isEngineThread()) {
            runGuarded(what, answer);
            return;
        }
        d->performInEngineThread([what, answer = std::move(answer)]() mutable { runGuarded(what, answer); });
    } catch (...) {
        // Only a failed allocation gets here; nothing may reach Java.
        qv::logError(std::string(what) + " dropped");
    }
}

}  // namespace jnianswer
