#include "plot/module_loader.h"

#include <algorithm>
#include <climits>
#include <dlfcn.h>
#include <optional>
#include <string>
#include <unistd.h>

#ifndef KORVELINE_PLOT_MODULE_DIR
#error "KORVELINE_PLOT_MODULE_DIR must name the drawing module's folder, relative to the program's"
#endif

namespace korveline::plot {

namespace {

DrawingModule Missing(std::string reason) {
    // One line, whatever the system said.
    std::replace(reason.begin(), reason.end(), '\n', ' ');
    DrawingModule module;
    module.missing = std::move(reason);
    return module;
}

// The folder of the running program, with its slash; nothing where it cannot be read.
std::optional<std::string> ProgramFolder() {
    std::string program(PATH_MAX, '\0');
    const ssize_t length = readlink("/proc/self/exe", program.data(), program.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= program.size()) {
        return std::nullopt;
    }
    program.resize(static_cast<std::size_t>(length));
    return program.substr(0, program.rfind('/') + 1);
}

DrawingModule Load() {
    const std::optional<std::string> found = ProgramFolder();
    if (!found) {
        return Missing("the program cannot find its own folder");
    }
    const std::string& folder = *found;
    std::string reason;
    for (const std::string& candidate :
         {folder + kPlotModuleName, folder + KORVELINE_PLOT_MODULE_DIR + "/" + kPlotModuleName}) {
        void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            // The reason of a module that is there counts more than that of one that is not.
            if (reason.empty() || access(candidate.c_str(), F_OK) == 0) {
                reason = dlerror();
            }
            continue;
        }
        DrawingModule module;
        module.draw = reinterpret_cast<KorvelinePlotDrawFn>(dlsym(handle, kPlotDrawSymbol));
        module.draw_pixels =
            reinterpret_cast<KorvelinePlotDrawPixelsFn>(dlsym(handle, kPlotDrawPixelsSymbol));
        module.release =
            reinterpret_cast<KorvelinePlotReleaseFn>(dlsym(handle, kPlotReleaseSymbol));
        if (module.draw == nullptr || module.draw_pixels == nullptr || module.release == nullptr) {
            reason = candidate + " lacks an entry point";
            dlclose(handle);
            continue;
        }
        return module;
    }
    return Missing(reason);
}

}  // namespace

const DrawingModule& FindDrawingModule() {
    // Kept once found; a module that could not be loaded is looked for again next time.
    static DrawingModule module = Missing("not looked for yet");
    if (!module.missing.empty()) {
        module = Load();
    }
    return module;
}

}  // namespace korveline::plot
