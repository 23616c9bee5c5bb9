/*
 * Drives a batch session with command lines and checks what a user would see of it. RunSession
 * parses the arguments, feeds the commands in order to one Session that writes to a Transcript,
 * and returns that transcript with the session's final state. State carries over from command to
 * command, so the order of the arguments matters in each case. The tests compare log lines,
 * messages and table rows with texts in decimal comma format.
 */
#include "batch/session.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "batch/arguments.h"
#include "batch/escape.h"
#include "batch/testing/transcript.h"
#include "numtext/format_settings.h"
#include "testing/example_settings.h"

namespace korveline::batch {
namespace {

using testing::Transcript;

// DeDeSettings() (a decimal comma and a symbol after the number) with an ASCII symbol, so
// that the expected log lines stay ASCII.
numtext::TFormatSettings EurSettings() {
    numtext::TFormatSettings fs = korveline::testing::DeDeSettings();
    fs.CurrencyString = u"EUR";
    return fs;
}

std::vector<std::string> Escaped(const std::vector<std::u16string>& texts) {
    std::vector<std::string> out;
    for (const std::u16string& text : texts) {
        out.push_back(EscapeText(text));
    }
    return out;
}

// Runs the commands of a command line in one session and keeps what it shows.
struct SessionRun {
    Transcript transcript;
    bool message_shown = false;
    std::u16string repeat_count;
};

SessionRun RunSession(const std::vector<std::string_view>& args) {
    SessionRun run;
    const Request request = ParseArguments(args);
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. After a parse
    // error the run still goes on with whatever commands the request holds, and the error text is
    // printed with the failure.
    EXPECT_EQ(request.kind, Request::Kind::kRun) << request.error;
    Session session(EurSettings(), run.transcript);
    for (const Command& command : request.commands) {
        session.Run(command);
    }
    run.message_shown = session.MessageShown();
    run.repeat_count = session.RepeatCount();
    return run;
}

TEST(Session, KeepsTheLogAsTheWindowHoldsIt) {
    struct Case {
        const char* name;
        std::vector<std::string_view> args;
        std::vector<std::string> log;
        std::vector<std::string> messages;
    };

    // Time cells start out as their row number, so setting two amounts is enough: -100 at 0 and
    // 110 at 1 give 110 / 1.1 = 100, a rate of 10 %. In the last case 1.5 is no number where the
    // decimal sign is a comma, and pv and rr each report it once.
    const Case cases[] = {
        {"rate of return",
         {"cell", "0", "amount", "-100", "cell", "1", "amount", "110", "rr"},
         {"Rate of return is 10,00 % after 1 iterations"},
         {}},
        {"clear-memo empties the log",
         {"cell", "0", "amount", "-100", "cell", "1", "amount", "110", "rr", "clear-memo", "rr",
          "rr"},
         {"Rate of return is 10,00 % after 1 iterations",
          "Rate of return is 10,00 % after 1 iterations"},
         {}},
        {"a bad cell: one message, no line",
         {"cell", "0", "amount", "1.5", "pv", "rr"},
         {},
         {"amount 1.5 in row 0 is no good.", "amount 1.5 in row 0 is no good."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SessionRun run = RunSession(c.args);
        EXPECT_EQ(Escaped(run.transcript.log), c.log);
        EXPECT_EQ(Escaped(run.transcript.messages), c.messages);
        EXPECT_EQ(run.message_shown, !c.messages.empty());
    }
}

TEST(Session, AFaultEndsTheCommandAndKeepsItsLines) {
    const SessionRun run = RunSession({"cell", "0", "time", "-3000", "cell", "0", "amount", "1",
                                       "pv", "cell", "0", "time", "0", "rr"});
    // With amount 1 at time -3000 the present value is x^3000: about 1e301 at x = 1.26, but beyond
    // the double range at 1.27. So pv leaves 27 lines, 0 to 26 %, before its message, and rr adds
    // the 28th. At time 0 the value is 1 at every rate, so rr finds no root. ASSERT guards front()
    // and back() against an empty log.
    ASSERT_EQ(run.transcript.log.size(), 28U);
    EXPECT_EQ(EscapeText(run.transcript.log.front()), "at 0 % PV is 1,00 EUR");
    EXPECT_EQ(EscapeText(run.transcript.log.back()), "Failed to converge");
    EXPECT_EQ(Escaped(run.transcript.messages),
              std::vector<std::string>{"Floating point overflow."});
    EXPECT_TRUE(run.message_shown);
}

TEST(Session, StartsAsAFreshWindow) {
    const SessionRun run = RunSession({"table"});
    EXPECT_EQ(run.repeat_count, u"10");
    ASSERT_EQ(run.transcript.rows.size(), 100U);
    for (int row = 0; row < 100; ++row) {
        SCOPED_TRACE(row);
        const Transcript::Row& printed = run.transcript.rows[static_cast<std::size_t>(row)];
        EXPECT_EQ(printed.row, row);
        EXPECT_EQ(EscapeText(printed.time), std::to_string(row));
        EXPECT_EQ(printed.amount, u"");
    }
}

TEST(Session, TypedTextsReachTheTableAndTheRepeatBox) {
    // The raw string passes the backslashes through, so it is the argument parsing that turns them
    // into a NUL and a tab. The second count comes after repeat and must keep its spaces without
    // touching the table.
    const SessionRun run = RunSession({"select", "4", "cell", "4", "amount", R"(\0x\t)", "count",
                                       "3", "repeat", "count", " 7 ", "table"});
    EXPECT_EQ(run.repeat_count, u" 7 ");
    ASSERT_EQ(run.transcript.rows.size(), 100U);
    using std::string_literals::operator""s;
    // A count of 3 from row 4 covers rows 4 to 6, the selected one included; row 7 shows where it
    // stops. The s suffix keeps the full length of 3, since a plain literal would end at the
    // leading NUL.
    const std::vector<Transcript::Row> expected = {
        {4, u"4", u"\0x\t"s},
        {5, u"5", u"\0x\t"s},
        {6, u"6", u"\0x\t"s},
        {7, u"7", u""},
    };
    for (const Transcript::Row& row : expected) {
        SCOPED_TRACE(row.row);
        EXPECT_EQ(run.transcript.rows[static_cast<std::size_t>(row.row)], row);
    }
}

}  // namespace
}  // namespace korveline::batch
