#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "numtext/format_settings.h"
#include "table/memory_table.h"

namespace korveline::batch {

/// The commands of korveline-batch, each what the window does for one user action.
enum class CommandKind {
    kLoad,               ///< load FILE: File > Load
    kLoadStandardInput,  ///< load -: File > Load from standard input
    kSave,               ///< save FILE: File > Save
    kPresentValue,       ///< pv: Calculate > Present Value
    kRateOfReturn,       ///< rr: Calculate > Rate of Return
    kClearMemo,          ///< clear-memo: Clear > Clear Memo
    kClearTable,         ///< clear-table: Clear > Clear Table
    kSelect,             ///< select ROW: the user selects a row
    kCount,              ///< count TEXT: the user types into the repeat box
    kRepeat,             ///< repeat: the user presses Repeat
    kCell,               ///< cell ROW time|amount TEXT: the user types into a cell
    kTable,              ///< table: print the table
};

/// One command with its arguments, decoded.
struct Command {
    CommandKind kind = CommandKind::kTable;
    std::u16string file_name;  ///< load, save: the argument's UTF-8 read as UTF-16
    int row = 0;               ///< select, cell: 0 to 99
    int column = 0;            ///< cell: table::kColTime or table::kColAmount
    std::u16string text;       ///< count, cell: the TEXT argument, escapes undone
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
///   {"pv", "rr"}                 -> kRun, two commands
///   {"cell", "0", "time", "5"}   -> kRun, kCell row 0 column 0 text "5"
///   {"select", "100"}            -> kUsageError
///   {"pv", "--version", "bogus"} -> kVersion
///   {}                           -> kUsageError
Request ParseArguments(std::span<const std::string_view> args);

/// Where a session's results go; the program prints them, a test may keep them.
class Output {
public:
    virtual ~Output() = default;

    /// A line appended to the results log.
    virtual void AddLine(std::u16string_view line) = 0;

    /// The results log is cleared.
    virtual void ClearLog() = 0;

    /// A text the window shows in its message box.
    virtual void ShowMessage(std::u16string_view text) = 0;

    /// One row of the table, for the table command.
    virtual void PrintRow(int row, std::u16string_view time, std::u16string_view amount) = 0;
};

/// Keeps what a session shows, as the window would hold it: the results log (cleared by
/// clear-memo), every message in order, and the rows printed by the table command. For
/// comparing a session with the window, line for line.
class Transcript final : public Output {
public:
    struct Row {
        int row;
        std::u16string time;
        std::u16string amount;
        bool operator==(const Row&) const = default;
    };

    void AddLine(std::u16string_view line) override { log.emplace_back(line); }

    void ClearLog() override { log.clear(); }

    void ShowMessage(std::u16string_view text) override { messages.emplace_back(text); }

    void PrintRow(int row, std::u16string_view time, std::u16string_view amount) override {
        rows.push_back({row, std::u16string(time), std::u16string(amount)});
    }

    std::vector<std::u16string> log;
    std::vector<std::u16string> messages;
    std::vector<Row> rows;
};

/// The state of a freshly opened window, and its commands. Each command runs as the
/// window runs a handler: through the core, inside the top-level error display, which
/// turns an error thrown by the core into a message (its text with the full-stop rule)
/// and lets the next command run.
class Session {
public:
    /// Times 0 to 99, empty amounts, row 0 selected, repeat box "10", empty log.
    Session(const numtext::TFormatSettings& settings, Output& output);

    /// Runs one command; never throws what the core throws. `load -` reads descriptor 0
    /// to its end.
    void Run(const Command& command);

    /// True once any message has been shown.
    bool MessageShown() const { return message_shown_; }

    /// The table, for a test to fill or read.
    table::MemoryTable& Table() { return table_; }

    /// The repeat box's text.
    const std::u16string& RepeatCount() const { return repeat_count_; }

private:
    void RunCore(const Command& command);
    void ShowMessage(std::u16string_view text);

    numtext::TFormatSettings settings_;
    Output& output_;
    table::MemoryTable table_;
    std::u16string repeat_count_ = u"10";
    bool message_shown_ = false;
};

/// Prints to standard output and standard error as korveline-batch does, every text
/// escaped (EscapeText) and followed by a line feed: each log line on `out`, flushed at
/// once; table rows on `out`, flushed by the caller after the command; each message on
/// `err`, after flushing `out` so that the two keep their order on one terminal. Clearing
/// the log prints nothing.
class StreamOutput final : public Output {
public:
    StreamOutput(std::FILE* out, std::FILE* err) : out_(out), err_(err) {}

    void AddLine(std::u16string_view line) override;

    void ClearLog() override {}

    void ShowMessage(std::u16string_view text) override;
    void PrintRow(int row, std::u16string_view time, std::u16string_view amount) override;

    /// Flushes `stream`, noting the first failure to write `out`.
    void Flush(std::FILE* stream);

    /// The errno of the first failure to write `out`; 0 when there was none.
    int WriteError() const { return write_error_; }

private:
    void WriteLine(std::FILE* stream, const std::string& line);

    std::FILE* out_;
    std::FILE* err_;
    std::string buffer_;
    int write_error_ = 0;
};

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

/// The --help text.
std::string_view HelpText();

/// The --version line, without its line feed: "korveline-batch " and the version.
std::string_view VersionText();

}  // namespace korveline::batch
