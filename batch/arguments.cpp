/*
 * Turns the program's argument words into a Request in one pass: FindCommand looks up each command
 * word, and a switch on the kind it gives takes the arguments that kind needs. The main loop and
 * the lambda that fetches an argument advance the same index, so a word taken as an argument is
 * not read again as a command. Commands collect in the order given and none is carried out here,
 * so a fault in a late word discards the earlier ones before they can have any effect.
 */
#include "batch/arguments.h"

#include <optional>
#include <string>
#include <utility>

#include "batch/escape.h"
#include "batch/file_argument.h"
#include "numtext/utf.h"
#include "table/cell_table.h"
#include "table/memory_table.h"

namespace korveline::batch {

namespace {

// A quoted argument for a usage error line, escaped so the line stays one line.
std::string Quoted(std::string_view arg) {
    return "'" + EscapeText(numtext::FromUtf8(arg)) + "'";
}

// Accepts decimal digits alone, so "", "-1", "+5" and " 7" give nothing, while leading zeros pass:
// "007" gives 7.
std::optional<int> ParseRow(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    int row = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        row = row * 10 + (c - '0');
        // Testing after each digit, not after the loop, keeps `row` from overflowing on a long
        // argument. "100" grows 1, 10, 100 and is refused at its third digit.
        if (row >= table::MemoryTable::kRows) {
            return std::nullopt;
        }
    }
    return row;
}

}  // namespace

Request ParseArguments(std::span<const std::string_view> args) {
    Request request;
    auto usage_error = [&](std::string message) {
        request.kind = Request::Kind::kUsageError;
        // Commands already read are dropped, so a usage error does not carry a half-read list.
        request.commands.clear();
        request.error = std::move(message);
        return request;
    };
    std::size_t i = 0;
    // The next argument of the command being read, or nothing when it is missing.
    auto next = [&]() -> std::optional<std::string_view> {
        if (i >= args.size()) {
            return std::nullopt;
        }
        return args[i++];
    };
    while (i < args.size()) {
        const std::string_view word = args[i++];
        if (word == "--help") {
            // A fresh Request leaves out the commands read so far. The word counts only where a
            // command is expected: after "count", "--help" is that command's TEXT.
            return Request{Request::Kind::kHelp, {}, {}};
        }
        if (word == "--version") {
            return Request{Request::Kind::kVersion, {}, {}};
        }
        const CommandInfo* found = FindCommand(word);
        if (found == nullptr) {
            return usage_error("unknown command " + Quoted(word));
        }
        Command command;
        command.kind = found->kind;
        auto missing = [&](std::string_view what) {
            return usage_error(std::string(word) + ": missing " + std::string(what));
        };
        // Reads the next argument, escapes undone, into `out`; a usage error when it is
        // missing or has a backslash that starts no escape.
        auto read_text = [&](std::string_view what, std::u16string& out) -> std::optional<Request> {
            const auto text = next();
            if (!text) {
                return missing(what);
            }
            std::optional<std::u16string> decoded = UnescapeText(*text);
            if (!decoded) {
                return usage_error(std::string(word) + ": " + std::string(what) + " "
                                   + Quoted(*text) + " has a backslash that starts no escape");
            }
            // `out` is written only once the whole argument has decoded; the empty result then
            // means success, and a filled one is the error to return.
            out = std::move(*decoded);
            return std::nullopt;
        };
        switch (found->kind) {
            case CommandKind::kLoad:
            case CommandKind::kSave:
            case CommandKind::kPlot: {
                const auto file = next();
                if (!file) {
                    return missing("FILE");
                }
                // Only load gives "-" this meaning, and `file_name` then stays empty. Save and
                // plot pass "-" on as a file name like any other.
                if (found->kind == CommandKind::kLoad && *file == "-") {
                    command.kind = CommandKind::kLoadStandardInput;
                } else {
                    command.file_name = FileNameFromArgument(*file);
                }
                break;
            }
            case CommandKind::kSelect:
            case CommandKind::kCell: {
                const auto row_text = next();
                if (!row_text) {
                    return missing("ROW");
                }
                const std::optional<int> row = ParseRow(*row_text);
                if (!row) {
                    return usage_error(std::string(word) + ": ROW " + Quoted(*row_text)
                                       + " is not a row number from 0 to 99");
                }
                command.row = *row;
                // Select is complete with its row; cell goes on to its column and text.
                if (found->kind == CommandKind::kSelect) {
                    break;
                }
                const auto column = next();
                if (!column) {
                    return missing("column (time or amount)");
                }
                if (*column == "time") {
                    command.column = table::kColTime;
                } else if (*column == "amount") {
                    command.column = table::kColAmount;
                } else {
                    return usage_error("cell: column " + Quoted(*column)
                                       + " is neither time nor amount");
                }
                // Cell's last argument is read just as count's is. `command.kind` was set before
                // the switch, so it stays kCell: "cell 7 amount 12" ends with row 7, kColAmount
                // and text "12".
                [[fallthrough]];
            }
            case CommandKind::kCount: {
                if (auto error = read_text("TEXT", command.text)) {
                    return *error;
                }
                break;
            }
            case CommandKind::kPresentValueAt:
            case CommandKind::kAppraise: {
                // The rate is kept as text and not checked for being a number here.
                if (auto error = read_text("RATE", command.text)) {
                    return *error;
                }
                break;
            }
            case CommandKind::kModifiedRate: {
                if (auto error = read_text("FINANCE", command.text)) {
                    return *error;
                }
                // The order on the command line decides the field: the first rate goes to `text`,
                // the second to `text2`.
                if (auto error = read_text("REINVEST", command.text2)) {
                    return *error;
                }
                break;
            }
            // The other kinds take no arguments, so the next word is read as a command.
            default:
                break;
        }
        request.commands.push_back(std::move(command));
    }
    // Reached only with no arguments at all, since each pass of the loop either adds a command or
    // returns.
    if (request.commands.empty()) {
        return usage_error("no command given");
    }
    return request;
}

}  // namespace korveline::batch
