#pragma once

#include <string_view>

namespace korveline::batch {

/// The parts of korveline-batch's usage and help texts that say what holds on one
/// platform only.
struct PlatformHelp {
    /// The help's example: a heading naming the regional settings it runs under, a command
    /// as this platform's shell takes it, and lines that it prints, each line indented by
    /// two blanks.
    std::string_view example;
};

/// This platform's parts (platform_help_posix.cpp, platform_help_windows.cpp).
extern const PlatformHelp kPlatformHelp;

}  // namespace korveline::batch
