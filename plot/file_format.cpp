/*
 * Picks a format by what follows a name's last dot.
 */
#include "plot/file_format.h"

#include <string>

namespace korveline::plot {

std::optional<KorvelinePlotFormat> PlotFormatOf(std::string_view name) {
    // For "a.svg.PDF" the ending is "PDF"; a trailing dot gives an empty one, which matches
    // nothing.
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) {
        return std::nullopt;
    }
    std::string ending(name.substr(dot + 1));
    for (char& c : ending) {
        // Folds ASCII letters only, whatever the locale.
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    if (ending == "svg") {
        return kKorvelinePlotSvg;
    }
    if (ending == "png") {
        return kKorvelinePlotPng;
    }
    if (ending == "pdf") {
        return kKorvelinePlotPdf;
    }
    return std::nullopt;
}

}  // namespace korveline::plot
