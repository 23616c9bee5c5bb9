#pragma once

#include <string>
#include <string_view>

namespace korveline::batch {

/// A message line as korveline-batch prints it on this platform: on POSIX EscapeText, a
/// backslash doubled and every escape reversible (message_escape_posix.cpp); on Windows,
/// where the backslash separates a path's folders, EscapeShownText, so that a file name in
/// a message reads as it was typed (message_escape_windows.cpp).
std::string EscapeMessage(std::u16string_view text);

/// The help's section on escapes as they hold on this platform, ending in an empty line.
extern const std::string_view kEscapesHelp;

}  // namespace korveline::batch
