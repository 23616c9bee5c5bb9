/*
 * Turns a list of arguments into one run of korveline-batch: it prints the help, the version or a
 * usage error, or carries out the commands, and gives the exit status. The arguments are parsed as
 * a whole first, so a usage error ends the run before a session exists. Otherwise one StreamOutput
 * takes the results, and one Session runs the commands in order. Both help builders walk the same
 * CommandList, and the long help is pieced together from fixed texts, the searched rate range and
 * the build's and platform's own sections. Write failures are looked for last, because they
 * override the status reached by then.
 */
#include "batch/program.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "batch/arguments.h"
#include "batch/command_list.h"
#include "batch/message_escape.h"
#include "batch/platform_help.h"
#include "batch/plot_help.h"
#include "batch/session.h"
#include "batch/stream_output.h"
#include "calc/all_rates.h"
#include "numtext/format_settings.h"

#ifndef KORVELINE_VERSION
#error "KORVELINE_VERSION must name the project version"
#endif

namespace korveline::batch {

namespace {

// The synopsis line is repeated at the start of kHelpIntro, so a change to it belongs in both. The
// text ends in a line feed because the command lines are appended directly.
constexpr std::string_view kUsageHead =
    "Usage: korveline-batch [--help] [--version] COMMAND...\n"
    "Commands:\n";

// Stops in mid-sentence, with a trailing blank: HelpText puts the source of the regional settings
// here and kHelpIntroEnd closes the sentence.
constexpr std::string_view kHelpIntro =
    "Usage: korveline-batch [--help] [--version] COMMAND...\n"
    "\n"
    "Runs the commands of the KORVELINE window in order against one cash-flow table,\n"
    "without a window, and prints what the window would show. The table starts as in a\n"
    "freshly opened window: times 0 to 99, empty amounts, row 0 selected, the repeat box\n"
    "reading 10, an empty results log. Numbers are read and written by the regional\n"
    "settings ";

constexpr std::string_view kHelpIntroEnd = ",\nas in the window.\n\n";

// Adjacent literals are joined at compile time, so KORVELINE_VERSION must expand to a quoted
// string. RunProgram adds the line feed.
constexpr std::string_view kVersion = "korveline-batch " KORVELINE_VERSION;

constexpr std::string_view kHelpCommandsHead =
    "Commands, each doing what the window does when the user ...\n";

// The leading line feed makes the empty line after the last command; the end is left open for the
// lowest rate searched.
constexpr std::string_view kHelpBeforeRatesRange =
    "\n"
    "Output:\n"
    "  Every line appended to the results log is written to standard output when it is\n"
    "  appended, followed by a line feed. Every text the window would show in its\n"
    "  message box (a bad cell, a file error, a floating-point fault, lines left out of a\n"
    "  load, a refused save) is written to standard error as one line when it would be\n"
    "  shown, and the run goes on with the next command, as the window does.\n"
    "\n"
    "Rates of return:\n"
    "  rates evaluates the present value, as pv does, at rates above ";

// Between the two ends of the range that rates searches.
constexpr std::string_view kHelpRatesRangeJoin = " % up to\n  ";

// Carries on the sentence after the highest rate. Unlike the two ends of the range, the figures in
// here are typed by hand and must be kept true when the calculations change. The touching example
// works out as -100 + 220 / 1.1 - 121 / 1.21 = -100 + 200 - 100 = 0 at 10 %, while at 0 % the sum
// is -1, so there is no change of sign to bracket.
constexpr std::string_view kHelpAfterRatesRange =
    " % and prints, lowest first, each rate where it changes sign, found by a\n"
    "  bracketing search to full precision and shown with two decimals. It first says\n"
    "  how many times the amounts, ordered by time, change sign; more than once, several\n"
    "  rates may exist. Where the present value cannot be evaluated (it overflows near\n"
    "  -100 % or for huge times) that part is left out and the part searched is named.\n"
    "  A bracketing search cannot see a rate where the present value touches zero\n"
    "  without crossing it (-100, 220, -121 at times 0, 1, 2 touch zero at 10 %), nor\n"
    "  two rates less than about 0.3 % of the growth factor apart.\n"
    "\n"
    "Present value at a rate, modified rate of return:\n"
    "  pv-at RATE prints the present value at RATE per cent, typed in the locale's\n"
    "  number format (a per-cent sign after it is allowed: \"7.25 %\"), in pv's form:\n"
    "  \"at 7.25 % PV is $2.56\"; a whole rate from 0 to 30\n"
    "  gives pv's own line. A rate must be above -100 %: one at or below it is refused\n"
    "  with \"rate -150 is no good: a rate must be above -100 %.\" on standard error.\n"
    "  mirr FINANCE REINVEST discounts the negative amounts at\n"
    "  FINANCE per cent to the earliest time, compounds the positive ones at REINVEST\n"
    "  per cent to the latest, and prints (future value / -present value) to the power\n"
    "  1 / (latest - earliest time), less one: \"Modified rate of return is 12.61 %\".\n"
    "  It needs a negative and a positive amount at two different times.\n"
    "\n"
    "Appraisal at a rate:\n"
    "  appraise RATE prints pv-at's line, then at RATE the future value (the flows\n"
    "  carried to the latest time), the profitability index (the present value of the\n"
    "  positive amounts over minus that of the negative ones) and the payback: when the\n"
    "  running total of the amounts ordered by time first turns from negative to zero or\n"
    "  more, interpolated within the flow that turns it (\"Payback at time 3.42\"), and\n"
    "  the same for the amounts discounted at RATE; it says so when the total never\n"
    "  turns, or turns negative again later.\n"
    "\n"
    "Dated tables:\n"
    "  A time may be a date: YYYY-MM-DD, or the short date of the regional settings (its\n"
    "  order and separator, a four-digit year: 08/01/2026 in the United States,\n"
    "  01.08.2026 in Germany). A table whose first complete row has a date is dated: every\n"
    "  complete row must then have one, each time is the whole days from the first row's\n"
    "  date over 365, as a spreadsheet's XNPV and XIRR count them, and pv-at, rates,\n"
    "  mirr, plot and appraise give their rates a year (\"at 7.25 % a year PV is $2.56\",\n"
    "  \"Payback on 08/01/2026\"). There rates also searches below -99.99 % toward\n"
    "  -100 % and finds where the present value touches zero, names the rate nearest\n"
    "  10 % (where a spreadsheet's XIRR starts) when there are several, and says why\n"
    "  there is none.\n"
    "  pv, rr and repeat read times as numbers: a date is no number for them.\n"
    "\n";

// After the platform's section on escapes, before its Example.
constexpr std::string_view kHelpStatus =
    "Exit status:\n"
    "  0  no message was shown\n"
    "  1  at least one message was shown (or standard output could not be written)\n"
    "  2  usage error: an unknown command, a missing argument, a ROW out of range or not\n"
    "     a number, a bad column or escape; a usage text on standard error and no\n"
    "     command run\n"
    "\n";

// The synopsis of each command is padded to this width, so that the descriptions line
// up in one column.
constexpr std::size_t kSynopsisWidth = 27;

// "  SYNOPSIS   LINE" for the first line of `text`, then each further line of `text`
// indented to the same column.
void AppendCommandLines(std::string& out, std::string_view synopsis, std::string_view text) {
    out += "  ";
    out += synopsis;
    // Capping the length at 26 leaves at least one blank and keeps the unsigned subtraction from
    // wrapping round. A synopsis of 10 characters gets 17 blanks, so its text starts after 2 + 27
    // = 29 columns; one of 30 characters gets one blank and pushes only its first line out of the
    // column.
    out.append(kSynopsisWidth - std::min(synopsis.size(), kSynopsisWidth - 1), ' ');
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        // On the last line `end` is npos, and substr cuts the huge count to what is left. An empty
        // text still gives one line, holding the synopsis alone.
        out += text.substr(start, end - start);
        out += '\n';
        if (end == std::string_view::npos) {
            break;
        }
        // Written only when another line follows, so a text that ended in a line feed would add a
        // line of 29 blanks.
        out.append(2 + kSynopsisWidth, ' ');
        start = end + 1;
    }
}

std::string UsageText() {
    std::string usage(kUsageHead);
    for (const CommandInfo& command : CommandList()) {
        AppendCommandLines(usage, command.synopsis, command.summary);
    }
    return usage;
}

// Joins the pieces without adding separators: each section must bring its own closing empty line,
// or the next heading runs on directly below it. The example comes last and ends in a single line
// feed.
std::string HelpText() {
    std::string help(kHelpIntro);
    help += numtext::UserSettingsSource();
    help += kHelpIntroEnd;
    help += kHelpCommandsHead;
    for (const CommandInfo& command : CommandList()) {
        AppendCommandLines(help, command.synopsis, command.help);
    }
    help += kHelpBeforeRatesRange;
    // Both ends come from the calc constants, so the help follows a change of the range.
    help += RangeRateText(calc::kLowestRatePercent);
    help += kHelpRatesRangeJoin;
    help += RangeRateText(calc::kHighestRatePercent);
    help += kHelpAfterRatesRange;
    help += kPlotHelp.section;
    help += kEscapesHelp;
    help += kHelpStatus;
    help += kPlatformHelp.example;
    return help;
}

}  // namespace

int RunProgram(std::span<const std::string_view> args, const numtext::TFormatSettings& settings,
               std::FILE* out, std::FILE* err) {
    const Request request = ParseArguments(args);
    if (request.kind == Request::Kind::kUsageError) {
        const std::string usage = UsageText();
        // The reason is passed as an argument and not as the format, so a per cent sign in it is
        // printed as it stands.
        std::fprintf(err, "korveline-batch: %s\n%sTry 'korveline-batch --help' for more.\n",
                     request.error.c_str(), usage.c_str());
        return kExitUsageError;
    }
    int status = kExitOk;
    StreamOutput output(out, err);
    switch (request.kind) {
        case Request::Kind::kHelp:
            output.WriteText(HelpText());
            break;
        case Request::Kind::kVersion:
            output.WriteText(std::string(kVersion) + "\n");
            break;
        // Already returned above; listing it keeps the switch complete without a default, so that
        // a compiler can warn when a new kind is not handled.
        case Request::Kind::kUsageError:
            break;
        case Request::Kind::kRun: {
            // One session serves the whole run, so each command works on the table that the ones
            // before it left.
            Session session(settings, output);
            for (const Command& command : request.commands) {
                // The loop does not look at MessageShown: a command that showed a message does not
                // stop the later ones, and the status is worked out once after the last.
                session.Run(command);
                output.Flush(out);
            }
            status = session.MessageShown() ? kExitMessage : kExitOk;
            break;
        }
    }
    // The help and the version have not been flushed until here, and a write error can only be
    // judged after the last flush.
    output.Flush(out);
    std::string write_error = output.WriteError();
    // Catches a failure that the stream recorded but `output` did not report. The stream's error
    // flag does not tell the cause, so the general input/output error text stands in.
    if (write_error.empty() && std::ferror(out) != 0) {
        write_error = std::strerror(EIO);
    }
    if (!write_error.empty()) {
        // A lost result must not pass for success.
        std::fprintf(err, "korveline-batch: cannot write standard output: %s\n",
                     write_error.c_str());
        // Replaces whatever status was reached, so even --help gives 1 when its text cannot be
        // written.
        return kExitMessage;
    }
    return status;
}

}  // namespace korveline::batch
