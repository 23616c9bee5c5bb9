#pragma once

#include <string_view>

namespace korveline::batch {

/// The plot command's usage and help texts, which say what a build with the drawing
/// (plot_help_cairo.cpp) and one without (plot_help_none.cpp) do.
struct PlotHelp {
    std::string_view summary;  ///< the plot command's line in the usage text
    std::string_view help;     ///< its description in the help; a line feed breaks it
    std::string_view section;  ///< the help's section on pictures, ending in an empty line
};

/// This build's texts.
extern const PlotHelp kPlotHelp;

}  // namespace korveline::batch
