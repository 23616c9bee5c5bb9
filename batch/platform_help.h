#pragma once

#include <string_view>

namespace korveline::batch {

// The parts of korveline-batch's usage and help texts that say what holds on one
// platform only (platform_help_posix.cpp, platform_help_windows.cpp).

/// The plot command's line in the usage text.
std::string_view PlotSummary();

/// The plot command's description in the help; a line feed starts a new line.
std::string_view PlotHelp();

/// The help's section on pictures, ending in an empty line.
std::string_view PlotHelpSection();

/// The help's example: a command as this platform's shell takes it, the regional
/// settings it runs under, and lines it prints, each line indented by two blanks.
std::string_view HelpExample();

}  // namespace korveline::batch
