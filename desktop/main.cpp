// The `quorvane` desktop program: the game in a window, or headless for tests and tools.
// Options are described by --help and in desktop/README.md.
#include <iostream>
#include <string>
#include <vector>

#include "desktop/DesktopHost.h"
#include "desktop/Options.h"

#if defined(__SANITIZE_ADDRESS__)
// Under the address and leak checkers: the leak checker keeps its own record of every
// thread-local block a library allocates on demand (through __tls_get_addr), to scan it at
// exit. In a window the GL driver brings such blocks (Mesa's llvmpipe loads libLLVM, whose
// thread-locals are allocated on demand), and with GCC 12's checker on glibc 2.36 the main
// thread's record of one is found overwritten at exit, in about one window run of two: the
// scan then reads a range of garbage and the checker dies ("Tracer caught signal 11").
// glibc allocates those blocks on the checked heap and points to them from each thread's
// vector of TLS blocks, which the scan reaches from the thread's control block, so without
// the record they are still scanned and still checked for leaks. ASAN_OPTIONS may still
// say otherwise.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    qv::Result<qv::desktop::Options> options = qv::desktop::parseOptions(args);
    if (!options) {
        std::cerr << "quorvane: " << options.error() << std::endl;
        return 2;
    }
    if (options->help) {
        std::cout << qv::desktop::usageText();
        return 0;
    }
    qv::desktop::DesktopHost host(std::move(options).value(), argc > 0 ? argv[0] : "quorvane");
    return host.run();
}
