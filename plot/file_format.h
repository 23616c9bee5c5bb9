#pragma once

#include <optional>
#include <string_view>

#include "plot/module_api.h"

namespace korveline::plot {

/// The picture format that `name` asks for by its ending (.svg, .png or .pdf, either
/// case); nothing for any other.
///   PlotFormatOf("npv.SVG") -> kKorvelinePlotSvg
///   PlotFormatOf("npv.jpg") -> nothing
std::optional<KorvelinePlotFormat> PlotFormatOf(std::string_view name);

}  // namespace korveline::plot
