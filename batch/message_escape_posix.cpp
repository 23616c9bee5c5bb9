// Messages on POSIX: escaped as every printed text is, every escape reversible.
#include "batch/escape.h"
#include "batch/message_escape.h"

namespace korveline::batch {

std::string EscapeMessage(std::u16string_view text) {
    return EscapeText(text);
}

// Constant-initialized: the help may be asked for while the program starts.
constinit const std::string_view kEscapesHelp =
    "Escapes:\n"
    "  In TEXT arguments, and in what table and the message lines print, a backslash\n"
    "  escapes: \\\\ backslash, \\t tab, \\n line feed, \\r carriage return, \\0 NUL, and\n"
    "  \\uXXXX (four hex digits) any other UTF-16 unit below U+0020 or a lone surrogate.\n"
    "  Everything else is UTF-8 as is. FILE is taken as is, without escapes.\n"
    "\n";

}  // namespace korveline::batch
