/*
 * Checks how a list of words becomes a Request, and that the command list, the manual page and the
 * examples in command_list.h agree with the code. Parse calls ParseArguments, and Describe turns
 * each resulting Command back into a short text, so that a table of cases can compare whole
 * command lists as strings. The CommandList tests work on the list and its lookup directly; the
 * last one takes its cases from the header's own comments.
 */
#include "batch/arguments.h"

#include <cstddef>
#include <fstream>
#include <iterator>
#include <regex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "batch/command_list.h"
#include "batch/escape.h"
#include "calc/all_rates.h"
#include "table/cell_table.h"
#include "testing/header_examples.h"

namespace korveline::batch {
namespace {

using korveline::testing::Bytes;
using korveline::testing::HeaderExample;

// One command as a short text, for comparing whole command lists.
std::string Describe(const Command& c) {
    // The kind's number is the index, so the names must stand in the order of CommandKind; a new
    // kind needs its name at the same place.
    static constexpr const char* kNames[] = {
        "load",        "load-",  "save",  "pv",     "rr",       "clear-memo",
        "clear-table", "select", "count", "repeat", "cell",     "table",
        "rates",       "plot",   "pv-at", "mirr",   "appraise",
    };
    std::string text = kNames[static_cast<int>(c.kind)];
    // Adds only the fields that the kind uses; kinds without arguments fall to default. `load -`
    // becomes "load-" without a blank, which keeps reading standard input apart from loading a
    // file.
    switch (c.kind) {
        case CommandKind::kLoad:
        case CommandKind::kSave:
        case CommandKind::kPlot:
            text += " " + EscapeText(c.file_name);
            break;
        case CommandKind::kSelect:
            text += " " + std::to_string(c.row);
            break;
        case CommandKind::kCell:
            text += " " + std::to_string(c.row)
                    + (c.column == table::kColTime ? " time " : " amount ") + EscapeText(c.text);
            break;
        case CommandKind::kCount:
        case CommandKind::kPresentValueAt:
        case CommandKind::kAppraise:
            text += " " + EscapeText(c.text);
            break;
        case CommandKind::kModifiedRate:
            text += " " + EscapeText(c.text) + " " + EscapeText(c.text2);
            break;
        default:
            break;
    }
    return text;
}

Request Parse(const std::vector<std::string_view>& args) {
    return ParseArguments(args);
}

TEST(Arguments, ReadsEveryCommand) {
    struct Case {
        std::vector<std::string_view> args;
        std::vector<std::string> commands;
    };

    // Words that follow a command are its arguments, whatever they look like: in `plot rates` the
    // file is named "rates", and `cell 0 amount --help` stores the text "--help". A lone "-" means
    // standard input for load but stays a file name for save, and "./-" is a file for load too.
    // Row "007" reads as 7. An empty TEXT is allowed, so "count " ends in the blank that Describe
    // adds.
    const Case cases[] = {
        {{"pv", "rr"}, {"pv", "rr"}},
        {{"load", "a b.tsv", "load", "-", "load", "./-", "save", "-"},
         {"load a b.tsv", "load-", "load ./-", "save -"}},
        {{"load", "caf\xC3\xA9.tsv"}, {"load caf\xC3\xA9.tsv"}},
        {{"clear-memo", "clear-table", "repeat", "table"},
         {"clear-memo", "clear-table", "repeat", "table"}},
        {{"select", "0", "select", "99", "select", "007"}, {"select 0", "select 99", "select 7"}},
        {{"count", "", "count", R"(-$1\t)"}, {"count ", R"(count -$1\t)"}},
        {{"cell", "5", "time", "1,5", "cell", "99", "amount", R"(\0\u0001 x)"},
         {"cell 5 time 1,5", R"(cell 99 amount \0\u0001 x)"}},
        {{"cell", "0", "time", "pv"}, {"cell 0 time pv"}},
        {{"cell", "0", "amount", "--help"}, {"cell 0 amount --help"}},
        {{"rates", "plot", "caf\xC3\xA9.svg", "plot", "rates"},
         {"rates", "plot caf\xC3\xA9.svg", "plot rates"}},
        {{"appraise", "7,5 %", "pv-at", "1", "mirr", "2", "3", "appraise", "rates"},
         {"appraise 7,5 %", "pv-at 1", "mirr 2 3", "appraise rates"}},
    };
    for (const Case& c : cases) {
        // Takes the first expected command as the label, so each case here needs at least one.
        SCOPED_TRACE(c.commands.front());
        const Request request = Parse(c.args);
        ASSERT_EQ(request.kind, Request::Kind::kRun) << request.error;
        std::vector<std::string> described;
        for (const Command& command : request.commands) {
            described.push_back(Describe(command));
        }
        EXPECT_EQ(described, c.commands);
    }
}

TEST(Arguments, HelpAndVersionEndTheReading) {
    struct Case {
        std::vector<std::string_view> args;
        Request::Kind kind;
    };

    // Words are read from left to right and the first that decides wins. In `pv --version bogus`
    // the bad word is never reached, while in `bogus --help` it comes first and the help is not
    // given.
    const Case cases[] = {
        {{"--help"}, Request::Kind::kHelp},
        {{"--version"}, Request::Kind::kVersion},
        {{"pv", "--version", "bogus"}, Request::Kind::kVersion},
        {{"--help", "--version"}, Request::Kind::kHelp},
        {{"bogus", "--help"}, Request::Kind::kUsageError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(Parse(c.args).kind, c.kind);
    }
}

TEST(Arguments, NamesEachUsageError) {
    struct Case {
        std::vector<std::string_view> args;
        std::string error;
    };

    // A quoted word is escaped in the message, so the argument a\b appears as 'a\\b' and a line
    // feed as \n. Command and column names are matched by case. ROW takes digits alone: a sign, a
    // blank or an exponent is refused, and the row of twenty nines, too large for 64 bits, must be
    // refused rather than wrap round to a valid row.
    const Case cases[] = {
        {{}, "no command given"},
        {{"pv", "bogus"}, "unknown command 'bogus'"},
        {{"PV"}, "unknown command 'PV'"},
        {{"-"}, "unknown command '-'"},
        {{"--helps"}, "unknown command '--helps'"},
        {{"pv\n"}, R"(unknown command 'pv\n')"},
        {{"load"}, "load: missing FILE"},
        {{"save"}, "save: missing FILE"},
        {{"select"}, "select: missing ROW"},
        {{"select", "100"}, "select: ROW '100' is not a row number from 0 to 99"},
        {{"select", "-1"}, "select: ROW '-1' is not a row number from 0 to 99"},
        {{"select", "+1"}, "select: ROW '+1' is not a row number from 0 to 99"},
        {{"select", ""}, "select: ROW '' is not a row number from 0 to 99"},
        {{"select", " 1"}, "select: ROW ' 1' is not a row number from 0 to 99"},
        {{"select", "1e1"}, "select: ROW '1e1' is not a row number from 0 to 99"},
        {{"select", "99999999999999999999"},
         "select: ROW '99999999999999999999' is not a row number from 0 to 99"},
        {{"cell", "x", "time", "1"}, "cell: ROW 'x' is not a row number from 0 to 99"},
        {{"cell", "0"}, "cell: missing column (time or amount)"},
        {{"cell", "0", "Time", "1"}, "cell: column 'Time' is neither time nor amount"},
        {{"cell", "0", "time"}, "cell: missing TEXT"},
        {{"cell", "0", "time", R"(a\b)"},
         R"(cell: TEXT 'a\\b' has a backslash that starts no escape)"},
        {{"count"}, "count: missing TEXT"},
        {{"appraise"}, "appraise: missing RATE"},
        {{"count", R"(\u12)"}, R"(count: TEXT '\\u12' has a backslash that starts no escape)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        const Request request = Parse(c.args);
        EXPECT_EQ(request.kind, Request::Kind::kUsageError);
        EXPECT_EQ(request.error, c.error);
        // Commands read before the bad word must be dropped as well: `pv bogus` leaves no pv to
        // run.
        EXPECT_TRUE(request.commands.empty());
    }
}

// The one command list: each entry is found by its name and read by ParseArguments, and
// no other word is.
TEST(CommandList, EveryEntryIsFoundByItsName) {
    for (const CommandInfo& entry : CommandList()) {
        SCOPED_TRACE(std::string(entry.name));
        const CommandInfo* found = FindCommand(entry.name);
        ASSERT_NE(found, nullptr);
        // Compares addresses, not contents. Two entries with the same name would fail here, since
        // one lookup cannot return both.
        EXPECT_EQ(found, &entry);
        EXPECT_EQ(entry.synopsis.substr(0, entry.name.size()), entry.name);
        EXPECT_FALSE(entry.summary.empty());
        EXPECT_FALSE(entry.help.empty());
    }
    // Near misses: another case, the empty word, the start of two names, an option, and a name
    // with a letter added.
    for (const std::string_view word : {"PV", "", "clear", "--help", "tables"}) {
        EXPECT_EQ(FindCommand(word), nullptr) << word;
    }
}

// The manual page writes the range that rates searches by hand; each mention of it must be
// the range of calc/all_rates.h, as the help texts write it (RangeRateText, a minus sign
// escaped for roff).
TEST(CommandList, ManualPageNamesTheRatesRange) {
    // Puts a backslash before each minus sign. The search goes on two places after the match, past
    // the new backslash and the minus itself; one place would find the same minus again without
    // end. "-99.99" becomes "\-99.99".
    const auto roff = [](std::string text) {
        for (std::size_t at = text.find('-'); at != std::string::npos;
             at = text.find('-', at + 2)) {
            text.insert(at, 1, '\\');
        }
        return text;
    };
    std::ifstream file(KORVELINE_BATCH_MANUAL_PAGE);
    ASSERT_TRUE(file) << KORVELINE_BATCH_MANUAL_PAGE;
    const std::string page((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    // The blanks are literal, so a mention broken over two lines of the page does not match and
    // shows up as a wrong count below.
    const std::regex mention(R"(above (\S+) % up to (\S+) %)");
    const std::string lowest = roff(RangeRateText(calc::kLowestRatePercent));
    const std::string highest = roff(RangeRateText(calc::kHighestRatePercent));
    int mentions = 0;
    for (auto it = std::sregex_iterator(page.begin(), page.end(), mention);
         it != std::sregex_iterator(); ++it) {
        SCOPED_TRACE(it->str());
        EXPECT_EQ((*it)[1], lowest);
        EXPECT_EQ((*it)[2], highest);
        ++mentions;
    }
    // Without this count the loop would pass on a page where nothing matched. Adding or removing a
    // mention in the manual page means changing the number.
    EXPECT_EQ(mentions, 2);
}

// A FindCommand example of command_list.h: nullptr, or "the entry of K", the entry of the
// command list named by the argument whose kind is K.
void CheckFindCommandExample(const HeaderExample& e) {
    // Indexed by the kind's number like the names in Describe, but it ends at kPlot. The assertion
    // below ties its length to that kind, so a kind inserted earlier stops the build until its
    // name is added.
    static constexpr std::string_view kKinds[] = {
        "kLoad",         "kLoadStandardInput",
        "kSave",         "kPresentValue",
        "kRateOfReturn", "kClearMemo",
        "kClearTable",   "kSelect",
        "kCount",        "kRepeat",
        "kCell",         "kTable",
        "kRates",        "kPlot",
    };
    static_assert(std::size(kKinds) == static_cast<std::size_t>(CommandKind::kPlot) + 1);
    const std::string name = Bytes(e.args[0]);
    const CommandInfo* found = FindCommand(name);
    if (e.result == "nullptr") {
        EXPECT_EQ(found, nullptr);
        return;
    }
    constexpr std::string_view kEntryOf = "the entry of ";
    ASSERT_EQ(e.result.substr(0, kEntryOf.size()), kEntryOf);
    const std::string_view kind = std::string_view(e.result).substr(kEntryOf.size());
    ASSERT_NE(found, nullptr);
    // Kinds after kPlot, such as kPresentValueAt, have no name in kKinds; an example that names
    // one of them fails here instead of reading past the array.
    ASSERT_LT(static_cast<std::size_t>(found->kind), std::size(kKinds));
    EXPECT_EQ(kKinds[static_cast<std::size_t>(found->kind)], kind);
    EXPECT_EQ(found->name, name);
    const std::span<const CommandInfo> list = CommandList();
    // The result must point into the command list itself, not to a copy of an entry.
    EXPECT_TRUE(found >= list.data() && found < list.data() + list.size());
}

// The examples of command_list.h, read from the header.
TEST(CommandList, CommentExamples) {
    // Pairs each function with the check for its examples. The rate example is passed on as a
    // double, and the expected text goes through Bytes before it is compared.
    korveline::testing::CheckHeaderExamples(
        "batch/command_list.h",
        {{"FindCommand", {1, CheckFindCommandExample}},
         {"RangeRateText",
          {1, [](const HeaderExample& e) {
               EXPECT_EQ(RangeRateText(static_cast<double>(korveline::testing::Value(e.args[0]))),
                         Bytes(e.result));
           }}}});
}

}  // namespace
}  // namespace korveline::batch
