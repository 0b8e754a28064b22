/*
 * Passes both drawing calls on to a shared module through its table of function pointers. The
 * first call that needs it runs load(), which tries the candidate paths, opens the module and
 * checks the table. The outcome is kept, so a failed load also stays failed until the process
 * restarts, and its message is what later calls return.
 */
#include "tools/levelkit/Renderer.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "tools/levelkit/render/RenderModule.h"

#ifndef LEVELKIT_RENDER_MODULE
#define LEVELKIT_RENDER_MODULE ""
#endif

namespace levelkit {

namespace {

constexpr const char* kModuleFile = "liblevelkit_render.so";

// Where the module is looked for: beside the running program (an installed kit), then
// where the build put it (tests and benchmarks run from other folders).
std::vector<std::string> candidates() {
    std::vector<std::string> out;
    std::error_code ec;
    // Linux links this path to the running program, so the lookup does not depend on the working
    // directory.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) out.push_back((self.parent_path() / kModuleFile).string());
    if (*LEVELKIT_RENDER_MODULE) out.emplace_back(LEVELKIT_RENDER_MODULE);
    return out;
}

struct Loaded {
    const RenderModule* module = nullptr;
    std::string error;
};

// Loaded once and kept for the life of the process.
const Loaded& load() {
    static const Loaded loaded = [] {
        Loaded l;
        for (const std::string& path : candidates()) {
            std::error_code ec;
            // Only a file that is not found leads on to the next candidate; one that exists but
            // fails to load or to match ends the search.
            if (!std::filesystem::exists(path, ec)) continue;
            // RTLD_NOW resolves the symbols here, so a missing one is reported as a load error
            // instead of surfacing during a drawing.
            void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!handle) {
                l.error = "cannot load the drawing module " + path + ": " + ::dlerror();
                return l;
            }
            using Entry = const RenderModule* (*)();
            auto entry = reinterpret_cast<Entry>(::dlsym(handle, kLevelkitRenderModuleEntry));
            const RenderModule* m = entry ? entry() : nullptr;
            // The version is compared before the function pointers are read, since another version
            // may lay out the table differently.
            if (!m || m->version != RenderModule::kVersion || !m->renderLevel || !m->renderSheet) {
                l.error = path + " is not this kit's drawing module (rebuild the kit)";
                return l;
            }
            l.module = m;
            return l;
        }
        l.error = std::string("the drawing module ") + kModuleFile +
                  " is not beside the kit (build the target levelkit_render)";
        return l;
    }();
    return loaded;
}

}  // namespace

std::string renderLevel(const RenderItem& item, const std::string& pngPath, float scale) {
    const Loaded& l = load();
    return l.module ? l.module->renderLevel(item, pngPath, scale) : l.error;
}

std::string renderSheet(const std::vector<RenderItem>& items, const std::string& title,
                        const std::string& pngPath, int columns, float scale) {
    if (items.empty()) return "nothing to render";
    const Loaded& l = load();
    return l.module ? l.module->renderSheet(items, title, pngPath, columns, scale) : l.error;
}

}  // namespace levelkit
