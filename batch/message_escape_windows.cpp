// Messages on Windows: the backslash is the path separator, so a file name in a message
// shows as the user typed it; only what would break the one line is escaped.
#include "batch/escape.h"
#include "batch/message_escape.h"

namespace korveline::batch {

std::string EscapeMessage(std::u16string_view text) {
    return EscapeShownText(text);
}

// Constant-initialized: the help may be asked for while the program starts.
constinit const std::string_view kEscapesHelp =
    "Escapes:\n"
    "  In TEXT arguments, and in what table prints, a backslash escapes: \\\\ backslash,\n"
    "  \\t tab, \\n line feed, \\r carriage return, \\0 NUL, and \\uXXXX (four hex digits)\n"
    "  any other UTF-16 unit below U+0020 or a lone surrogate. Everything else is UTF-8\n"
    "  as is. FILE is taken as is, without escapes. The message lines show a file name as\n"
    "  it was typed, with its backslashes (Invalid file name - C:\\work\\cash.tsv.); only\n"
    "  tabs, line feeds, carriage returns, NULs, the other units below U+0020 and lone\n"
    "  surrogates are escaped in them, as above.\n"
    "\n";

}  // namespace korveline::batch
