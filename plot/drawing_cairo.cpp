// The drawing with Cairo (KORVELINE_WITH_CAIRO): the pictures are drawn by the drawing
// module (draw.cpp), loaded late or linked in (module_loader.h says which).
#include <stdexcept>

#include "plot/c_view.h"
#include "plot/drawing.h"
#include "plot/module_loader.h"

namespace korveline::plot {

namespace {

// The length of the reason the module may give.
constexpr std::size_t kReasonSize = 256;

[[noreturn]] void DrawingFailed(const char* reason) {
    throw std::runtime_error(std::string("Cannot draw the picture: ") + reason);
}

int AppendBytes(void* closure, const unsigned char* data, size_t length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return 0;
}

// The module, or the line that says why there is none, thrown.
const DrawingModule& Module() {
    const DrawingModule& module = FindDrawingModule();
    if (!module.missing.empty()) {
        throw std::runtime_error(NoDrawingMessage());
    }
    return module;
}

}  // namespace

bool DrawingAvailable() {
    return FindDrawingModule().missing.empty();
}

std::string NoDrawingMessage() {
    const DrawingModule& module = FindDrawingModule();
    return module.missing.empty() ? std::string() : std::string(kNotAvailable) + module.missing;
}

std::string DrawPictureFile(const PlotPicture& picture, KorvelinePlotFormat format) {
    const PlotView view(picture, format);
    const DrawingModule& module = Module();
    std::string bytes;
    char reason[kReasonSize] = "";
    if (module.draw(&view.Plot(), AppendBytes, &bytes, reason, sizeof reason) != 0) {
        DrawingFailed(reason);
    }
    return bytes;
}

void DrawPicturePixels(const PlotPicture& picture, unsigned char* pixels, int width, int height,
                       int stride) {
    const PlotView view(picture, kKorvelinePlotPng);
    const DrawingModule& module = Module();
    char reason[kReasonSize] = "";
    if (module.draw_pixels(&view.Plot(), pixels, width, height, stride, reason, sizeof reason)
        != 0) {
        DrawingFailed(reason);
    }
}

void ReleaseDrawing() {
    const DrawingModule& module = FindDrawingModule();
    if (module.missing.empty()) {
        module.release();
    }
}

}  // namespace korveline::plot
