// The drawing module linked into the program (the Windows build): its entry points are the
// functions of draw.cpp, always there.
#include <type_traits>

#include "plot/module_api.h"
#include "plot/module_loader.h"

extern "C" {
int korveline_plot_draw(const KorvelinePlot* plot, KorvelinePlotWriteFn write, void* closure,
                        char* error, size_t error_size);
int korveline_plot_draw_pixels(const KorvelinePlot* plot, unsigned char* pixels, int width,
                               int height, int stride, char* error, size_t error_size);
void korveline_plot_release(void);
}

namespace korveline::plot {

static_assert(std::is_same_v<decltype(&korveline_plot_draw), KorvelinePlotDrawFn>);
static_assert(std::is_same_v<decltype(&korveline_plot_draw_pixels), KorvelinePlotDrawPixelsFn>);
static_assert(std::is_same_v<decltype(&korveline_plot_release), KorvelinePlotReleaseFn>);

const DrawingModule& FindDrawingModule() {
    static const DrawingModule module{
        korveline_plot_draw, korveline_plot_draw_pixels, korveline_plot_release, {}};
    return module;
}

}  // namespace korveline::plot
