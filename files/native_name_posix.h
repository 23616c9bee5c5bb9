#pragma once

#include <string>
#include <string_view>

namespace korveline::files {

/// A file's name as POSIX takes it: its bytes.
using NativeName = std::string;

/// What separates the parts of a path.
inline constexpr std::string_view kPathSeparators = "/";

}  // namespace korveline::files
