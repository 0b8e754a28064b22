// The `quorvane` desktop program: the game in a window, or headless for tests and tools.
// Options are described by --help and in desktop/README.md.
#include <iostream>
#include <string>
#include <vector>

#include "desktop/DesktopHost.h"
#include "desktop/Options.h"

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
