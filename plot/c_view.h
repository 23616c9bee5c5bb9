#pragma once

#include <string>
#include <vector>

#include "plot/module_api.h"
#include "plot/picture.h"

namespace korveline::plot {

/// The picture as the drawing module reads it (module_api.h): plain C structures and
/// UTF-8 texts, held for as long as the view lives. A view copies what it shows; the
/// picture may go before it.
class PlotView {
public:
    /// The view of `picture` in `format` (which the pixel entry does not read). Throws
    /// std::runtime_error ("Cannot draw the picture: ...") when a range of the picture is
    /// not finite or not wider than zero, which the module must never be handed.
    PlotView(const PlotPicture& picture, KorvelinePlotFormat format);

    PlotView(const PlotView&) = delete;
    PlotView& operator=(const PlotView&) = delete;

    const KorvelinePlot& Plot() const { return plot_; }

private:
    std::vector<std::string> texts_;
    std::vector<KorvelinePlotPoint> curve_;
    std::vector<KorvelinePlotPoint> table_;
    std::vector<KorvelinePlotRate> rates_;
    std::vector<KorvelinePlotTick> rate_ticks_;
    std::vector<KorvelinePlotTick> value_ticks_;
    KorvelinePlot plot_{};
};

}  // namespace korveline::plot
