#pragma once

#include <cstdio>
#include <span>
#include <string_view>

#include "numtext/format_settings.h"

namespace korveline::batch {

/// The exit statuses.
inline constexpr int kExitOk = 0;          ///< no message was shown
inline constexpr int kExitMessage = 1;     ///< at least one message was shown
inline constexpr int kExitUsageError = 2;  ///< nothing was run

/// The whole program after start-up: reads `args` (without the program name), prints the
/// help, the version or a usage error, or runs the commands with `settings`, printing to
/// `out` and `err`. Returns the exit status. A failure to write `out` is reported on `err`
/// and gives kExitMessage.
int RunProgram(std::span<const std::string_view> args, const numtext::TFormatSettings& settings,
               std::FILE* out, std::FILE* err);

}  // namespace korveline::batch
