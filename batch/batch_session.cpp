/*
 * Runs the commands of one command line against a single in-memory cash-flow table and prints the
 * results. RunProgram first parses the whole line, so a usage error is found before a command has
 * run. It then feeds the commands in order to one Session, which holds the table, the repeat text
 * and whether a message was shown. The session passes log lines, messages and table rows to an
 * Output; StreamOutput escapes them, writes them to the two streams and remembers the first
 * failure to write standard output. The exit status is built from the session's message flag and
 * that failure.
 */
#include "batch/batch_session.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <unistd.h>

#include "batch/escape.h"
#include "calc/commands.h"
#include "numtext/display_text.h"
#include "numtext/utf.h"
#include "table/cash_flow_file.h"
#include "table/cell_table.h"
#include "table/file_name.h"
#include "table/repeat_fill.h"
#include "table/table_ops.h"

#ifndef KORVELINE_VERSION
#error "KORVELINE_VERSION must name the project version"
#endif

namespace korveline::batch {

namespace {

// Short text that RunProgram prints after a usage error. Nothing ties it, kHelp and kCommandNames
// together, so a change to the commands has to be made in all three.
constexpr std::string_view kUsage =
    "Usage: korveline-batch [--help] [--version] COMMAND...\n"
    "Commands:\n"
    "  load FILE                  File > Load (FILE - reads standard input)\n"
    "  save FILE                  File > Save\n"
    "  pv                         Calculate > Present Value\n"
    "  rr                         Calculate > Rate of Return\n"
    "  clear-memo                 Clear > Clear Memo\n"
    "  clear-table                Clear > Clear Table\n"
    "  select ROW                 select row ROW (0 to 99)\n"
    "  count TEXT                 type TEXT into the repeat box\n"
    "  repeat                     press Repeat\n"
    "  cell ROW time|amount TEXT  type TEXT into a cell\n"
    "  table                      print the table: row, tab, time, tab, amount\n";

// Backslashes are doubled for the compiler, so four in the source print as two. The figures in the
// closing example follow from -100 + 110 / (1 + rate): 1 % gives 8.91, 30 % gives -15.38, and 10 %
// gives zero, which is the rate of return shown.
constexpr std::string_view kHelp =
    "Usage: korveline-batch [--help] [--version] COMMAND...\n"
    "\n"
    "Runs the commands of the KORVELINE window in order against one cash-flow table,\n"
    "without a window, and prints what the window would show. The table starts as in a\n"
    "freshly opened window: times 0 to 99, empty amounts, row 0 selected, the repeat box\n"
    "reading 10, an empty results log. Numbers are read and written by the regional\n"
    "settings of the locale (LC_ALL, LC_NUMERIC, LC_MONETARY, LANG), as in the window.\n"
    "\n"
    "Commands, each doing what the window does when the user ...\n"
    "  load FILE                  chooses File > Load and picks FILE; - reads standard\n"
    "                             input (a file named - is ./-)\n"
    "  save FILE                  chooses File > Save and picks FILE\n"
    "  pv                         chooses Calculate > Present Value (31 lines)\n"
    "  rr                         chooses Calculate > Rate of Return (one line)\n"
    "  clear-memo                 chooses Clear > Clear Memo\n"
    "  clear-table                chooses Clear > Clear Table\n"
    "  select ROW                 selects row ROW (0 to 99)\n"
    "  count TEXT                 types TEXT into the repeat box, replacing it\n"
    "  repeat                     presses Repeat\n"
    "  cell ROW time|amount TEXT  types TEXT into that cell, replacing it\n"
    "  table                      looks at the table: prints all 100 rows, one a line:\n"
    "                             row, tab, time text, tab, amount text\n"
    "\n"
    "Output:\n"
    "  Every line appended to the results log is written to standard output when it is\n"
    "  appended, followed by a line feed. Every text the window would show in its\n"
    "  message box (a bad cell, a file error, a floating-point fault, lines left out of a\n"
    "  load, a refused save) is written to standard error as one line when it would be\n"
    "  shown, and the run goes on with the next command, as the window does.\n"
    "\n"
    "Escapes:\n"
    "  In TEXT arguments, and in what table and the message lines print, a backslash\n"
    "  escapes: \\\\ backslash, \\t tab, \\n line feed, \\r carriage return, \\0 NUL, and\n"
    "  \\uXXXX (four hex digits) any other UTF-16 unit below U+0020 or a lone surrogate.\n"
    "  Everything else is UTF-8 as is. FILE is taken as is, without escapes.\n"
    "\n"
    "Exit status:\n"
    "  0  no message was shown\n"
    "  1  at least one message was shown (or standard output could not be written)\n"
    "  2  usage error: an unknown command, a missing argument, a ROW out of range or not\n"
    "     a number, a bad column or escape; a usage text on standard error and no\n"
    "     command run\n"
    "\n"
    "Example:\n"
    "  $ LC_ALL=en_US.UTF-8 korveline-batch cell 0 amount -100 cell 1 amount 110 pv rr\n"
    "  at 0 % PV is $10.00\n"
    "  at 1 % PV is $8.91\n"
    "  ...\n"
    "  at 30 % PV is -$15.38\n"
    "  Rate of return is 10.00 % after 1 iterations\n";

// Joined by literal concatenation, so KORVELINE_VERSION has to be a string literal; a bare number
// would not compile.
constexpr std::string_view kVersion = "korveline-batch " KORVELINE_VERSION;

// A quoted argument for a usage error line, escaped so the line stays one line.
std::string Quoted(std::string_view arg) {
    // EscapeText works on UTF-16, so the argument's bytes are converted first.
    return "'" + EscapeText(numtext::FromUtf8(arg)) + "'";
}

// Takes digits only: "+5", " 5" and an empty text give nothing, while "05" gives 5.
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
        // The limit is tested inside the loop, so row stays small enough for the next
        // multiplication by ten however many digits follow. For "250" the values are 2, 25, 250,
        // and the last is refused.
        if (row >= table::MemoryTable::kRows) {
            return std::nullopt;
        }
    }
    return row;
}

struct CommandName {
    std::string_view name;
    CommandKind kind;
};

// kLoadStandardInput has no entry because it has no name of its own: ParseArguments chooses it
// when load is given "-". Names must stay distinct, as the search below would keep the last of two
// equal ones.
constexpr CommandName kCommandNames[] = {
    {"load", CommandKind::kLoad},
    {"save", CommandKind::kSave},
    {"pv", CommandKind::kPresentValue},
    {"rr", CommandKind::kRateOfReturn},
    {"clear-memo", CommandKind::kClearMemo},
    {"clear-table", CommandKind::kClearTable},
    {"select", CommandKind::kSelect},
    {"count", CommandKind::kCount},
    {"repeat", CommandKind::kRepeat},
    {"cell", CommandKind::kCell},
    {"table", CommandKind::kTable},
};

}  // namespace

// One index, i, walks the arguments. The loop takes a command word, and next() takes that
// command's arguments from the same index, so the loop resumes right after them. For "cell 3 time
// 5 pv", cell uses four words and pv is read as the next command.
Request ParseArguments(std::span<const std::string_view> args) {
    Request request;
    auto usage_error = [&](std::string message) {
        request.kind = Request::Kind::kUsageError;
        // Empties the list so that a request with an error carries no commands, even when earlier
        // ones were read without fault.
        request.commands.clear();
        request.error = std::move(message);
        return request;
    };
    std::size_t i = 0;
    // The next argument of the command being read, or nothing when it is missing.
    auto next = [&]() -> std::optional<std::string_view> {
        // The index stays put when nothing is left, so asking again gives nothing again.
        if (i >= args.size()) {
            return std::nullopt;
        }
        return args[i++];
    };
    while (i < args.size()) {
        const std::string_view word = args[i++];
        // Recognised only in the place of a command; after "count" the same word is ordinary TEXT.
        // Commands already read are dropped, so "pv --help" only shows the help.
        if (word == "--help") {
            return Request{Request::Kind::kHelp, {}, {}};
        }
        if (word == "--version") {
            return Request{Request::Kind::kVersion, {}, {}};
        }
        const CommandName* found = nullptr;
        for (const CommandName& entry : kCommandNames) {
            if (entry.name == word) {
                found = &entry;
            }
        }
        if (found == nullptr) {
            return usage_error("unknown command " + Quoted(word));
        }
        Command command;
        command.kind = found->kind;
        auto missing = [&](std::string_view what) {
            return usage_error(std::string(word) + ": missing " + std::string(what));
        };
        // The switch uses found->kind, as typed, because command.kind is replaced for "load -".
        switch (found->kind) {
            case CommandKind::kLoad:
            case CommandKind::kSave: {
                const auto file = next();
                if (!file) {
                    return missing("FILE");
                }
                // The dash is special for load alone; "save -" writes to a file of that name.
                if (found->kind == CommandKind::kLoad && *file == "-") {
                    command.kind = CommandKind::kLoadStandardInput;
                } else {
                    command.file_name = table::FileNameFromBytes(*file);  // any bytes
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
                // ParseRow has bounded the value, and Session later hands it to the table without
                // another range check of its own.
                command.row = *row;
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
                // cell takes its TEXT through count's code, so a fault there is reported with
                // word, which still reads "cell".
                [[fallthrough]];
            }
            case CommandKind::kCount: {
                const auto text = next();
                if (!text) {
                    return missing("TEXT");
                }
                // An empty argument is present and so is not "missing"; only a failed decoding is
                // a fault at this point.
                std::optional<std::u16string> decoded = UnescapeText(*text);
                if (!decoded) {
                    return usage_error(std::string(word) + ": TEXT " + Quoted(*text)
                                       + " has a backslash that starts no escape");
                }
                command.text = std::move(*decoded);
                break;
            }
            // Kinds without arguments need no case. A new kind that takes arguments does: without
            // one, its arguments would be read as command words.
            default:
                break;
        }
        // Added only once its arguments have been read and accepted, so the list never holds a
        // half-read command.
        request.commands.push_back(std::move(command));
    }
    if (request.commands.empty()) {
        return usage_error("no command given");
    }
    return request;
}

// The settings are copied, but the output is kept by reference and must outlive the session.
Session::Session(const numtext::TFormatSettings& settings, Output& output)
    : settings_(settings), output_(output) {
    // A fresh window runs Clear Table from its creation handler.
    table::ClearTable(table_);
}

// Messages from the core and from caught errors both pass through here, so the flag behind the
// exit status cannot miss one. It is never reset, not even by clear-memo.
void Session::ShowMessage(std::u16string_view text) {
    message_shown_ = true;
    output_.ShowMessage(text);
}

// Catches what derives from std::exception; anything else thrown would leave the function.
void Session::Run(const Command& command) {
    // The top-level error display: an error ends the command, what it did stays done,
    // and the next command runs.
    try {
        RunCore(command);
    } catch (const std::exception& error) {
        ShowMessage(numtext::DisplayText(numtext::FromUtf8(error.what())));
    }
}

void Session::RunCore(const Command& command) {
    // The core reports through these two callbacks. Messages go through Session::ShowMessage to
    // set the flag, while log lines go straight to the output and leave the exit status alone.
    const table::ShowMessageFn show_message = [this](std::u16string_view text) {
        ShowMessage(text);
    };
    const calc::AddLineFn add_line = [this](std::u16string_view line) { output_.AddLine(line); };
    switch (command.kind) {
        case CommandKind::kLoad:
            table::LoadCashFlowFile(table_, command.file_name, show_message);
            break;
        case CommandKind::kLoadStandardInput:
            table::LoadCashFlowFd(table_, STDIN_FILENO, show_message);
            break;
        case CommandKind::kSave:
            // Saving is given no message callback, so an error it throws is shown by Run.
            table::SaveCashFlowFile(table_, command.file_name);
            break;
        case CommandKind::kPresentValue:
            calc::PresentValueTable(table_, settings_, show_message, add_line);
            break;
        case CommandKind::kRateOfReturn:
            calc::RateOfReturn(table_, settings_, show_message, add_line);
            break;
        case CommandKind::kClearMemo:
            // Only the output holds the log, so the table, the selection and the repeat text stay
            // as they are.
            output_.ClearLog();
            break;
        case CommandKind::kClearTable:
            table::ClearTable(table_);
            break;
        case CommandKind::kSelect:
            table_.SetSelected(command.row);
            break;
        case CommandKind::kCount:
            // Stored as text without being checked, so "count abc" is accepted here; the text is
            // first used when a repeat command hands it to RepeatFill.
            repeat_count_ = command.text;
            break;
        case CommandKind::kRepeat:
            table::RepeatFill(table_, repeat_count_, settings_);
            break;
        case CommandKind::kCell:
            // SetCell takes the column before the row. Both are int, so swapping them would still
            // compile.
            table_.SetCell(command.column, command.row, command.text);
            break;
        case CommandKind::kTable: {
            // Declared outside the loop so that ReadCell can fill the same two strings for each
            // row.
            std::u16string time;
            std::u16string amount;
            for (int row = 0; row < table_.RowCount(); ++row) {
                table_.ReadCell(table::kColTime, row, time);
                table_.ReadCell(table::kColAmount, row, amount);
                output_.PrintRow(row, time, amount);
            }
            break;
        }
    }
}

// The result of fwrite is not looked at here. For standard output, a failure shows up in the flush
// or in the stream's error flag, which RunProgram tests at the end.
void StreamOutput::WriteLine(std::FILE* stream, const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stream);
    Flush(stream);
}

void StreamOutput::Flush(std::FILE* stream) {
    // The flush comes first in the condition, so it happens whatever the stream and even after an
    // earlier failure. Only the first failure on out_ is kept. EIO stands in when errno is 0,
    // because a write_error_ of 0 means no failure.
    if (std::fflush(stream) != 0 && stream == out_ && write_error_ == 0) {
        write_error_ = errno != 0 ? errno : EIO;
    }
}

// The line feed is added after escaping, so it is the only real one: a line feed inside the text
// is printed as a backslash and n.
void StreamOutput::AddLine(std::u16string_view line) {
    buffer_ = EscapeText(line);
    buffer_ += '\n';
    WriteLine(out_, buffer_);
}

void StreamOutput::ShowMessage(std::u16string_view text) {
    Flush(out_);
    buffer_ = EscapeText(text);
    buffer_ += '\n';
    WriteLine(err_, buffer_);
}

// Tabs within a cell are escaped, so a row has exactly two real tabs and can be split on them. Row
// 3 with time "3" and an empty amount prints as 3, tab, 3, tab, line feed.
void StreamOutput::PrintRow(int row, std::u16string_view time, std::u16string_view amount) {
    buffer_ = std::to_string(row);
    buffer_ += '\t';
    buffer_ += EscapeText(time);
    buffer_ += '\t';
    buffer_ += EscapeText(amount);
    buffer_ += '\n';
    // The rows go out together; the end of the command flushes them.
    std::fwrite(buffer_.data(), 1, buffer_.size(), out_);
}

// The view refers to a constant with static storage, so it stays valid for the whole run.
std::string_view HelpText() {
    return kHelp;
}

std::string_view VersionText() {
    return kVersion;
}

// Parsing finishes before the first command runs, so a fault in the last argument also stops the
// earlier commands from changing or saving anything. The help, version and run cases then share
// the write check at the end.
int RunProgram(std::span<const std::string_view> args, const numtext::TFormatSettings& settings,
               std::FILE* out, std::FILE* err) {
    const Request request = ParseArguments(args);
    int status = kExitOk;
    int write_error = 0;
    switch (request.kind) {
        case Request::Kind::kHelp:
            std::fwrite(kHelp.data(), 1, kHelp.size(), out);
            break;
        case Request::Kind::kVersion:
            std::fwrite(kVersion.data(), 1, kVersion.size(), out);
            std::fputc('\n', out);
            break;
        case Request::Kind::kUsageError:
            // kUsage is printed with an explicit length, which printf requires as an int. It ends
            // in a line feed, so the "Try" hint starts on its own line.
            std::fprintf(err, "korveline-batch: %s\n%.*sTry 'korveline-batch --help' for more.\n",
                         request.error.c_str(), static_cast<int>(kUsage.size()), kUsage.data());
            // Returns at once, skipping the write check below, because nothing has been written to
            // out.
            return kExitUsageError;
        case Request::Kind::kRun: {
            // The output is declared before the session that refers to it, so it is destroyed
            // after it. Both end with this block, which is why the status and the write error are
            // copied into outer variables.
            StreamOutput output(out, err);
            Session session(settings, output);
            for (const Command& command : request.commands) {
                session.Run(command);
                // Sends out the rows a table command left in the buffer before the next command
                // starts, and records a failure while its errno is fresh.
                output.Flush(out);
            }
            status = session.MessageShown() ? kExitMessage : kExitOk;
            write_error = output.WriteError();
            break;
        }
    }
    // The help and version texts have not been flushed before this point, so a full disk may first
    // show here. An errno already kept from the run takes precedence.
    if (std::fflush(out) != 0 && write_error == 0) {
        write_error = errno != 0 ? errno : EIO;
    }
    // The error flag stays set after a failed fwrite even if later flushes succeed. The original
    // errno is gone by then, so EIO is reported.
    if (write_error == 0 && std::ferror(out) != 0) {
        write_error = EIO;
    }
    // Overrides the status from the run: a session that showed no message still exits with 1 if
    // its output was lost.
    if (write_error != 0) {
        // A lost result must not pass for success.
        std::fprintf(err, "korveline-batch: cannot write standard output: %s\n",
                     std::strerror(write_error));
        return kExitMessage;
    }
    return status;
}

}  // namespace korveline::batch
