#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/command_list.h"

namespace korveline::batch {

/// One command with its arguments, decoded.
struct Command {
    CommandKind kind = CommandKind::kTable;
    std::u16string file_name;  ///< load, save, plot: FileNameFromArgument of the argument
    int row = 0;               ///< select, cell: 0 to 99
    int column = 0;            ///< cell: table::kColTime or table::kColAmount
    std::u16string text;   ///< count, cell: TEXT; pv-at, appraise: RATE; mirr: FINANCE; unescaped
    std::u16string text2;  ///< mirr: REINVEST, escapes undone
};

/// What the command line asks for.
struct Request {
    enum class Kind { kRun, kHelp, kVersion, kUsageError };
    Kind kind = Kind::kRun;
    std::vector<Command> commands;  ///< kRun: at least one
    std::string error;              ///< kUsageError: one line, UTF-8, no line feed
};

/// Reads the arguments after the program name, left to right. "--help" or "--version"
/// in the place of a command asks for that and ends the reading; the first fault ends it
/// with a usage error: no command, an unknown command, a missing argument, a ROW that is
/// not 0 to 99 in decimal digits, a column other than "time" or "amount", a TEXT whose
/// backslash starts no escape (see UnescapeText).
///   {"pv", "rr"}                 gives kRun, two commands
///   {"cell", "0", "time", "5"}   gives kRun, kCell row 0 column 0 text "5"
///   {"select", "100"}            gives kUsageError
///   {"pv", "--version", "bogus"} gives kVersion
///   {}                           gives kUsageError
Request ParseArguments(std::span<const std::string_view> args);

}  // namespace korveline::batch
