#pragma once

#include <string>
#include <string_view>

namespace korveline::files {

/// A file's name as Windows takes it: UTF-16 (wchar_t is UTF-16 there).
using NativeName = std::wstring;

/// What separates the parts of a path: either slash, and the colon after a drive.
inline constexpr std::wstring_view kPathSeparators = L"\\/:";

}  // namespace korveline::files
