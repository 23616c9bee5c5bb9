// Runs the built korveline-batch as a user would, under real locales, and checks what it
// prints, the files it leaves and its exit status.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "batch/testing/help_example.h"
#include "batch/testing/run_program.h"
#include "batch/testing/scripts.h"
#include "plot/drawing.h"

#ifndef KORVELINE_BATCH_PROGRAM
#error "KORVELINE_BATCH_PROGRAM must name the built program"
#endif

namespace korveline::batch::testing {
namespace {

namespace fs = std::filesystem;

// These four write money differently, which the expected texts rely on: $1,234,567.50 for kUs,
// 1.234.567,50 € for kDe, the same with narrow no-break spaces between the groups for kFr, and for
// kC no symbol, no decimals and parentheses around a negative amount.
constexpr const char* kUs = "en_US.UTF-8";
constexpr const char* kDe = "de_DE.UTF-8";
constexpr const char* kFr = "fr_FR.UTF-8";
constexpr const char* kC = "C.UTF-8";

// A line of standard output; a negative index counts from the end (-1 the last line).
struct Line {
    int index;
    std::string text;
};

// A file in the test's folder: its bytes, or nothing when it must not exist.
struct File {
    // The name may hold "{dir}"; the bytes are taken literally, with no expansion.
    std::string name;
    std::optional<std::string> bytes;
};

// One run. "{dir}" in the arguments, the expected texts and the file names stands for a
// fresh folder of the test's own. Built by chained setters: Case("name").Args({...})...
struct Case {
    explicit Case(std::string case_name) : name(std::move(case_name)) {}

    Case& Locale(std::string value) { return Set(locale, std::move(value)); }

    Case& Args(std::vector<std::string> value) { return Set(args, std::move(value)); }

    Case& Input(std::string value) { return Set(input, std::move(value)); }

    Case& Before(std::vector<File> value) { return Set(files_before, std::move(value)); }

    // With both streams in one pipe, the messages are expected in Out or Lines, in their order
    // among the results, and the expected standard error stays empty.
    Case& Merged() { return Set(merge_stderr, true); }

    // Wrapping the text in an optional keeps two cases apart: Out("") demands that nothing was
    // printed, while a case without Out leaves the whole text unchecked and may still look at
    // single lines or their count.
    Case& Out(std::string value) { return Set(out, std::optional(std::move(value))); }

    Case& Lines(std::vector<Line> value) { return Set(out_lines, std::move(value)); }

    Case& LineCount(int value) { return Set(out_line_count, value); }

    Case& Err(std::string value) { return Set(err, std::move(value)); }

    Case& Status(int value) { return Set(status, value); }

    // The run stops with status 1 and `message` on standard error, printing nothing.
    Case& Fails(std::string message) { return Out("").Err(std::move(message)).Status(1); }

    Case& After(std::vector<File> value) { return Set(files_after, std::move(value)); }

    std::string name;
    std::string locale = kUs;
    std::vector<std::string> args;
    std::string input;
    std::vector<File> files_before;
    bool merge_stderr = false;       // standard error into standard output, in order
    std::optional<std::string> out;  // the whole standard output, when given
    std::vector<Line> out_lines;
    int out_line_count = -1;  // not checked when negative
    // Unlike the standard output, this and the status are compared in every case. The defaults,
    // empty and 0, therefore mean that a case which says nothing about them demands a run without
    // messages.
    std::string err;          // the whole standard error
    int status = 0;
    std::vector<File> files_after;

private:
    // Returns the case itself, so that the setters chain. The reference may point to a temporary,
    // which lives until the end of the full expression; by then the case has been copied into the
    // list it is written in.
    template <typename T, typename V>
    Case& Set(T& field, V&& value) {
        field = std::forward<V>(value);
        return *this;
    }
};

// Opened as binary so that the bytes, above all "\r\n", are compared as they lie on disk. A file
// that cannot be opened reads as empty, which is why Check asserts that the file exists before it
// compares.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Gives each test a folder of its own and the means to run the program in it. Run returns the
// result for a test that judges it itself; Check takes a list of cases, runs them one after
// another in the same folder, emptied before each, and compares the results with the expectations.
class BatchRun : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tmp = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset; otherwise the folder would be made directly under the
        // root.
        std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp")
                              + "/korveline-batch-test-XXXXXX";
        // mkdtemp replaces the six X's in the string's own buffer, so the pattern must be writable
        // and afterwards holds the folder's real name. dir_ is set from it only once that has
        // worked.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr) << pattern;
        dir_ = pattern;
    }

    void TearDown() override {
        std::error_code ignored;
        // The error_code form reports a failed removal without throwing, so a leftover folder does
        // not fail a test that has already passed.
        fs::remove_all(dir_, ignored);
    }

    std::string Expand(std::string text) const {
        // Replaces each "{dir}", 5 characters long, and searches on behind the inserted name, so
        // that the replacement is never expanded again. With /tmp/x as the folder, "{dir}/a
        // {dir}/b" becomes "/tmp/x/a /tmp/x/b".
        for (std::size_t at = text.find("{dir}"); at != std::string::npos;
             at = text.find("{dir}", at + dir_.size())) {
            text.replace(at, 5, dir_);
        }
        return text;
    }

    // One run with nothing checked and the folder left as it is. Without `input` the child meets
    // the end of its standard input at once.
    RunResult Run(const std::string& locale, const std::vector<std::string>& args,
                  const std::string& input = {}) {
        RunOptions options;
        options.locale = locale;
        for (const std::string& arg : args) {
            options.args.push_back(Expand(arg));
        }
        options.input = input;
        return RunProgram(KORVELINE_BATCH_PROGRAM, options);
    }

    // Runs each case in a clean folder and checks everything it names.
    void Check(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + " (" + c.locale + ")");
            // Empties the folder first, so that a file left by the case before can neither satisfy
            // nor spoil what this one expects to find.
            for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
                fs::remove_all(entry.path());
            }
            for (const File& file : c.files_before) {
                // The stream is a temporary, closed at the end of the statement, so the bytes are
                // written out before the program starts. A file listed here without bytes is
                // created empty; the meaning "must not exist" belongs to files_after.
                std::ofstream(Expand(file.name), std::ios::binary) << file.bytes.value_or("");
            }
            RunOptions options;
            options.locale = c.locale;
            for (const std::string& arg : c.args) {
                options.args.push_back(Expand(arg));
            }
            options.input = c.input;
            options.merge_stderr = c.merge_stderr;
            const RunResult result = RunProgram(KORVELINE_BATCH_PROGRAM, options);

            if (c.out) {
                EXPECT_EQ(result.out, Expand(*c.out));
            }
            const std::vector<std::string> lines = SplitLines(result.out);
            if (c.out_line_count >= 0) {
                EXPECT_EQ(lines.size(), static_cast<std::size_t>(c.out_line_count));
            }
            for (const Line& line : c.out_lines) {
                // A negative index is added to the number of lines: with 32 lines, -1 becomes 31,
                // the last. The sum is signed because an index reaching too far back, such as -1
                // of no lines, must come out negative and be caught by the next assertion.
                const long index =
                    line.index >= 0 ? line.index : static_cast<long>(lines.size()) + line.index;
                // A missing line ends the whole of Check, the later cases included, since the
                // lookup below would otherwise read outside the vector. Wrong texts, in contrast,
                // are only noted and the cases go on.
                ASSERT_TRUE(index >= 0 && index < static_cast<long>(lines.size()))
                    << "no line " << line.index << " in:\n"
                    << result.out;
                EXPECT_EQ(lines[static_cast<std::size_t>(index)], Expand(line.text))
                    << "line " << line.index;
            }
            EXPECT_EQ(result.err, Expand(c.err));
            EXPECT_EQ(result.status, c.status);
            for (const File& file : c.files_after) {
                const fs::path path = Expand(file.name);
                // No bytes means that the file must be absent, which is how a case shows that a
                // refused command wrote nothing.
                if (file.bytes) {
                    ASSERT_TRUE(fs::exists(path)) << path;
                    EXPECT_EQ(ReadFile(path), *file.bytes) << path;
                } else {
                    EXPECT_FALSE(fs::exists(path)) << path;
                }
            }
        }
    }

    std::string dir_;
};

TEST_F(BatchRun, PresentValueLinesFollowTheLocale) {
    Check({
        Case("every line")
            .Args(With(kTenPercent, {"pv"}))
            .Out("at 0 % PV is $10.00\n"
                 "at 1 % PV is $8.91\n"
                 "at 2 % PV is $7.84\n"
                 "at 3 % PV is $6.80\n"
                 "at 4 % PV is $5.77\n"
                 "at 5 % PV is $4.76\n"
                 "at 6 % PV is $3.77\n"
                 "at 7 % PV is $2.80\n"
                 "at 8 % PV is $1.85\n"
                 "at 9 % PV is $0.92\n"
                 "at 10 % PV is $0.00\n"
                 "at 11 % PV is -$0.90\n"
                 "at 12 % PV is -$1.79\n"
                 "at 13 % PV is -$2.65\n"
                 "at 14 % PV is -$3.51\n"
                 "at 15 % PV is -$4.35\n"
                 "at 16 % PV is -$5.17\n"
                 "at 17 % PV is -$5.98\n"
                 "at 18 % PV is -$6.78\n"
                 "at 19 % PV is -$7.56\n"
                 "at 20 % PV is -$8.33\n"
                 "at 21 % PV is -$9.09\n"
                 "at 22 % PV is -$9.84\n"
                 "at 23 % PV is -$10.57\n"
                 "at 24 % PV is -$11.29\n"
                 "at 25 % PV is -$12.00\n"
                 "at 26 % PV is -$12.70\n"
                 "at 27 % PV is -$13.39\n"
                 "at 28 % PV is -$14.06\n"
                 "at 29 % PV is -$14.73\n"
                 "at 30 % PV is -$15.38\n"),
        Case("euro after the number")
            .Locale(kDe)
            .Args(With(kTenPercent, {"pv"}))
            .Lines({{0, "at 0 % PV is 10,00 €"},
                    {1, "at 1 % PV is 8,91 €"},
                    {10, "at 10 % PV is 0,00 €"},
                    {30, "at 30 % PV is -15,38 €"}})
            .LineCount(31),
        Case("euro after the number")
            .Locale(kFr)
            .Args(With(kTenPercent, {"pv"}))
            .Lines({{0, "at 0 % PV is 10,00 €"}, {30, "at 30 % PV is -15,38 €"}})
            .LineCount(31),
        Case("no symbol, no decimals, parentheses")
            .Locale(kC)
            .Args(With(kTenPercent, {"pv"}))
            .Lines({{0, "at 0 % PV is 10"}, {1, "at 1 % PV is 9"}, {30, "at 30 % PV is (15)"}})
            .LineCount(31),
        Case("thousands grouped")
            .Args({"cell", "0", "amount", "1234567.5", "pv"})
            .Lines({{0, "at 0 % PV is $1,234,567.50"}})
            .LineCount(31),
        Case("thousands grouped")
            .Locale(kDe)
            .Args({"cell", "0", "amount", "1234567,5", "pv"})
            .Lines({{0, "at 0 % PV is 1.234.567,50 €"}})
            .LineCount(31),
        Case("thousands grouped by a narrow no-break space")
            .Locale(kFr)
            .Args({"cell", "0", "amount", "1234567,5", "pv"})
            .Lines({{0, "at 0 % PV is 1\u202F234\u202F567,50 €"}})
            .LineCount(31),
        Case("no complete rows")
            .Args({"pv"})
            .Lines({{0, "at 0 % PV is $0.00"}, {30, "at 30 % PV is $0.00"}})
            .LineCount(31),
        Case("twice, with the memo cleared between")
            .Args(With(kTenPercent, {"pv", "clear-memo", "pv"}))
            .Lines({{30, "at 30 % PV is -$15.38"}, {31, "at 0 % PV is $10.00"}})
            .LineCount(62),
    });
}

// A locale whose codeset is not UTF-8: the flows -1000 and 2100.5 written its way, and
// the first line printed in UTF-8 all the same.
TEST_F(BatchRun, PresentValueOfALegacyCodesetLocaleIsUtf8) {
    // The codeset serves only to label the case; the amount uses the locale's decimal sign, as a
    // user there would type it.
    struct Legacy {
        const char* codeset;
        const char* locale;
        const char* amount;
        const char* first_line;
    };

    // Each sum is -1000 + 2100.5 = 1100.5 at 0 %. The Japanese locale writes no decimals, so the
    // half is rounded up to 1,101. The no-break space and the currency signs are given as code
    // points, since they must arrive as UTF-8 and not as bytes of the locale's codeset.
    static constexpr Legacy kLocales[] = {
        {"ISO-8859-15", "de_DE@euro", "2100,5", "at 0 % PV is 1.100,50 €"},
        {"KOI8-R", "ru_RU.KOI8-R", "2100,5", "at 0 % PV is 1\u00A0100,50 \u0440\u0443\u0431"},
        {"EUC-JP", "ja_JP.eucJP", "2100.5", "at 0 % PV is \uFFE51,101"},
    };
    std::vector<Case> cases;
    for (const Legacy& legacy : kLocales) {
        cases.push_back(
            Case(std::string("a locale in ") + legacy.codeset + ", written in UTF-8")
                .Locale(legacy.locale)
                .Args({"cell", "0", "amount", "-1000", "cell", "1", "amount", legacy.amount, "pv"})
                .Lines({{0, legacy.first_line}})
                .LineCount(31));
    }
    Check(cases);
}

TEST_F(BatchRun, RateOfReturnLinesFollowTheLocale) {
    struct TenPerCent {
        const char* locale;
        const char* rate;  // as the locale writes it
    };

    // The same flows under each locale: 110 / 100 is a growth of 1.1 in one period, so the rate is
    // 10 %. Only the decimal sign may differ; unlike money, the rate keeps its two decimals under
    // kC.
    static constexpr TenPerCent kTenPerCent[] = {
        {kUs, "10.00"}, {kC, "10.00"}, {kDe, "10,00"}, {kFr, "10,00"}};
    std::vector<Case> cases;
    for (const TenPerCent& ten : kTenPerCent) {
        cases.push_back(
            Case("ten per cent")
                .Locale(ten.locale)
                .Args(With(kTenPercent, {"rr"}))
                .Out(std::string("Rate of return is ") + ten.rate + " % after 1 iterations\n"));
    }
    Check(cases);
    // Half a period that grows 100 to 110 makes 1.1 * 1.1 = 1.21 for a whole one, hence 21 %. Ten
    // periods that halve 100 give 0.5 to the power 1/10 = 0.9330, hence -6.70 %. "Failed to
    // converge" is a result line, not a message: it goes to standard output and the status stays
    // 0. The flows -100, 230, -132 have rates at 10 % and 20 %, and rr reports the one its search
    // reaches first; the count of iterations is part of the text and changes with the search.
    Check({
        Case("half a period, decimal comma in the cell")
            .Locale(kDe)
            .Args({"cell", "0", "amount", "-100", "cell", "1", "time", "0,5", "cell", "1", "amount",
                   "110", "rr"})
            .Out("Rate of return is 21,00 % after 3 iterations\n"),
        Case("a negative rate")
            .Args({"cell", "0", "amount", "-100", "cell", "1", "time", "10", "cell", "1", "amount",
                   "50", "rr"})
            .Out("Rate of return is -6.70 % after 6 iterations\n"),
        Case("no complete rows").Args({"rr"}).Out("Failed to converge\n"),
        Case("a search that ends at a growth factor below 0")
            .Args({"cell", "0", "time", "1", "cell", "0", "amount", "230", "cell", "1", "time", "2",
                   "cell", "1", "amount", "-132", "rr"})
            .Out("Failed to converge\n"),
        Case("amounts that never change sign")
            .Args({"cell", "0", "time", "1", "cell", "0", "amount", "5", "cell", "1", "time", "2",
                   "cell", "1", "amount", "3", "rr"})
            .Out("Failed to converge\n"),
        Case("two negative amounts")
            .Args({"cell", "0", "time", "1", "cell", "0", "amount", "-100", "cell", "1", "time",
                   "2", "cell", "1", "amount", "-50", "rr"})
            .Out("Failed to converge\n"),
        Case("two rates: the first found")
            .Args({"cell", "0", "amount", "-100", "cell", "1", "amount", "230", "cell", "2",
                   "amount", "-132", "rr"})
            .Out("Rate of return is 10.00 % after 1 iterations\n"),
        Case("present value and rate of return in one run")
            .Args(With(kTenPercent, {"pv", "rr"}))
            .Lines(
                {{0, "at 0 % PV is $10.00"}, {-1, "Rate of return is 10.00 % after 1 iterations"}})
            .LineCount(32),
    });
}

// A message makes the status 1 but does not stop the run, and a later command that works does not
// set it back to 0. A cell that cannot be read fails before the first line, whereas a fault during
// the calculation leaves the lines already printed. The cases use merged streams where the order
// of results and messages matters.
TEST_F(BatchRun, EachMessageGoesToStandardErrorAsOneLine) {
    Check({
        Case("bad time")
            .Args({"cell", "2", "time", "abc", "cell", "2", "amount", "5", "pv"})
            .Fails("time value abc in row 2 is no good.\n"),
        Case("bad amount, shown once by rate of return")
            .Args({"cell", "0", "amount", "x", "rr"})
            .Fails("amount x in row 0 is no good.\n"),
        Case("a decimal point is no number under a comma locale")
            .Locale(kDe)
            .Args({"cell", "0", "amount", "1.5", "pv"})
            .Fails("amount 1.5 in row 0 is no good.\n"),
        Case("raw cell quoted with its NUL")
            .Args({"cell", "3", "time", R"(\0)", "cell", "3", "amount", "5", "pv"})
            .Fails(R"(time value \0 in row 3 is no good.)"
                   "\n"),
        Case("control characters escaped in the message")
            .Args({"cell", "0", "time", R"(a\tb\u0001\\)", "cell", "0", "amount", "1", "rr"})
            .Fails(R"(time value a\tb\u0001\\ in row 0 is no good.)"
                   "\n"),
        Case("the run goes on after a message")
            .Args({"cell", "0", "amount", "x", "pv", "cell", "0", "amount", "1", "rr"})
            .Merged()
            .Out("amount x in row 0 is no good.\nFailed to converge\n")
            .Status(1),
        Case("overflow after 27 lines, with a full stop")
            .Args({"cell", "0", "time", "-3000", "cell", "0", "amount", "1", "pv"})
            .Merged()
            .Lines({{0, "at 0 % PV is $1.00"}, {27, "Floating point overflow."}})
            .LineCount(28)
            .Status(1),
        Case("invalid operation, no line")
            .Args({"cell", "0", "amount", "-100", "cell", "1", "time", "0.5", "cell", "1", "amount",
                   "10", "rr"})
            .Fails("Invalid floating point operation.\n"),
        Case("file not found")
            .Args({"load", "{dir}/missing.tsv"})
            .Fails("The specified file was not found.\n"),
        Case("missing folder")
            .Args({"load", "{dir}/no/such.tsv"})
            .Fails("Invalid file name - {dir}/no/such.tsv.\n"),
        Case("save into a missing folder")
            .Args(With(kTenPercent, {"save", "{dir}/no/out.tsv"}))
            .Fails("Invalid file name - {dir}/no/out.tsv.\n"),
        // A name is a text like any other in a message line: its backslash doubled, a tab
        // escaped, so that the line reads back to the very name.
        Case("a missing folder whose name holds a backslash and a tab")
            .Args({"load", "{dir}/C:\\no/such\t.tsv"})
            .Fails(R"(Invalid file name - {dir}/C:\\no/such\t.tsv.)"
                   "\n"),
        Case("empty name: its message ends in a blank, no full stop")
            .Args({"load", ""})
            .Fails("Invalid file name - \n"),
        Case("a folder is no file").Args({"load", "{dir}"}).Fails("File access denied.\n"),
        Case("lines left out of a load")
            .Args({"load", "-", "table"})
            .Input(std::string(101 * 2, '\n'))
            .Lines({{99, "99\t\t"}})
            .LineCount(100)
            .Err("The file has 202 lines; the table holds 100 rows, so the last 102 lines were "
                 "not loaded.\n")
            .Status(1),
        Case("a refused save leaves the file as it was")
            .Args({"cell", "5", "amount", R"(1\r\n2)", "save", "{dir}/keep.tsv"})
            .Before({{"{dir}/keep.tsv", "kept"}})
            .Fails(
                "Cannot save: the amount in row 5 holds a carriage return, which the file cannot "
                "keep. Nothing was written.\n")
            .After({{"{dir}/keep.tsv", "kept"}}),
        Case("one line for each message")
            .Args({"load", "{dir}/missing.tsv", "cell", "0", "amount", "x", "pv", "pv"})
            .Fails("The specified file was not found.\n"
                   "amount x in row 0 is no good.\n"
                   "amount x in row 0 is no good.\n"),
    });
}

// Save and load do not mirror the whole table. Saving writes only the rows worth keeping and
// closes the gaps, so rows 3 and 7 come back as rows 0 and 1, and the rows after them have their
// starting times again. The expected bytes matter as much as the rows: every saved line ends in a
// tab and "\r\n".
TEST_F(BatchRun, LoadAndSaveRoundTrip) {
    // A fresh table has times but no amounts and saves as an empty file. Loading also accepts a
    // line that ends in a bare line feed without the last tab, and it drops what was there before,
    // such as the 9 in row 5. The escape \0 takes a single digit, so \012 is a NUL followed by
    // "12" and is saved as "12". A lone surrogate has no UTF-8 form: the file gets "?", while the
    // table in memory keeps it. For a name with the byte E9, the absent second file shows that the
    // replacement character is used in messages only.
    Check({
        Case("two complete rows")
            .Args({"cell", "3", "amount", "100", "cell", "7", "amount", "-50.5", "save",
                   "{dir}/a.tsv", "clear-table", "load", "{dir}/a.tsv", "table"})
            .Lines({{0, "0\t3\t100"}, {1, "1\t7\t-50.5"}, {2, "2\t2\t"}, {99, "99\t99\t"}})
            .LineCount(100)
            .After({{"{dir}/a.tsv", "3\t100\t\r\n7\t-50.5\t\r\n"}}),
        Case("a fresh table saves an empty file")
            .Args({"save", "{dir}/empty.tsv"})
            .Out("")
            .After({{"{dir}/empty.tsv", ""}}),
        Case("an existing file is replaced")
            .Args(With(kTenPercent, {"save", "{dir}/old.tsv"}))
            .Before({{"{dir}/old.tsv", "old text"}})
            .Out("")
            .After({{"{dir}/old.tsv", "0\t-100\t\r\n1\t110\t\r\n"}}),
        Case("a prepared file, then both calculations")
            .Args({"load", "{dir}/in.tsv", "rr", "table"})
            .Before({{"{dir}/in.tsv", "0\t-100\t\r\n1\t110\n"}})
            .Lines({{0, "Rate of return is 10.00 % after 1 iterations"},
                    {1, "0\t0\t-100"},
                    {2, "1\t1\t110"},
                    {3, "2\t2\t"}})
            .LineCount(101),
        Case("standard input")
            .Args({"cell", "5", "amount", "9", "load", "-", "rr", "table"})
            .Input("0\t-100\t\r\n1\t110\t\r\n")
            .Lines({{0, "Rate of return is 10.00 % after 1 iterations"},
                    {1, "0\t0\t-100"},
                    {2, "1\t1\t110"},
                    {6, "5\t5\t"}})
            .LineCount(101),
        Case("standard input under a comma locale")
            .Locale(kDe)
            .Args({"load", "-", "rr"})
            .Input("0\t-100\t\r\n0,5\t110\t\r\n")
            .Out("Rate of return is 21,00 % after 3 iterations\n"),
        Case("a NUL cell is saved cleaned")
            .Args({"cell", "4", "time", R"(\0)", "cell", "4", "amount", R"(\012)", "save",
                   "{dir}/n.tsv"})
            .Out("")
            .After({{"{dir}/n.tsv", "\t12\t\r\n"}}),
        Case("UTF-8 text both ways")
            .Args({"cell", "0", "amount", R"(é€\uD83D\uDE00 x)", "save", "{dir}/u.tsv",
                   "clear-table", "load", "{dir}/u.tsv", "table"})
            .Lines({{0, "0\t0\té€\U0001F600 x"}})
            .LineCount(100)
            .After({{"{dir}/u.tsv", "0\té€\U0001F600 x\t\r\n"}}),
        Case("a lone surrogate is saved as a question mark")
            .Args({"cell", "0", "amount", R"(a\uD800)", "save", "{dir}/s.tsv", "table"})
            .Lines({{0, "0\t0\ta\\uD800"}})
            .LineCount(100)
            .After({{"{dir}/s.tsv", "0\ta?\t\r\n"}}),
        Case("a name beyond ASCII")
            .Args(With(kTenPercent, {"save", "{dir}/café €.tsv", "load", "{dir}/café €.tsv"}))
            .Out("")
            .After({{"{dir}/café €.tsv", "0\t-100\t\r\n1\t110\t\r\n"}}),
        Case("a name that is not UTF-8 is written and read as its bytes")
            .Args(With(kTenPercent, {"save", "{dir}/caf\xE9.tsv", "clear-table", "load",
                                     "{dir}/caf\xE9.tsv", "rr"}))
            .Out("Rate of return is 10.00 % after 1 iterations\n")
            .After({{"{dir}/caf\xE9.tsv", "0\t-100\t\r\n1\t110\t\r\n"},
                    {"{dir}/caf\xEF\xBF\xBD.tsv", std::nullopt}}),
        Case("a name that is not UTF-8 shows readably in a message")
            .Args({"load", "{dir}/none/caf\xE9.tsv", "save", "{dir}/none/caf\xE9.tsv"})
            .Fails("Invalid file name - {dir}/none/caf\xEF\xBF\xBD.tsv.\n"
                   "Invalid file name - {dir}/none/caf\xEF\xBF\xBD.tsv.\n"),
    });
}

// The count includes the selected row: 5 from row 2 fills rows 2 to 6 and leaves row 7 alone.
// Amounts are copied as text, so even "x" is repeated, and each time is the one before plus 1.
TEST_F(BatchRun, RepeatFillsFromTheSelectedRow) {
    // From 0,5 the next times are 1,5 and 2,5, written with the locale's decimal sign; row 3 lies
    // outside the count and keeps its own time 3. The selected row is not rewritten, so "7.0"
    // stays while the rows below get 8 and 9. Starting at row 97, the default count of 10 is cut
    // off at row 99 without a message. In the last case rows 1 to 3 hold 110 each, so the value at
    // 0 % is 330 - 300 = 30.
    Check({
        Case("count 5 from row 2")
            .Args({"select", "2", "cell", "2", "amount", "100", "count", "5", "repeat", "table"})
            .Lines({{2, "2\t2\t100"}, {3, "3\t3\t100"}, {6, "6\t6\t100"}, {7, "7\t7\t"}})
            .LineCount(100),
        Case("half periods under a comma locale")
            .Locale(kDe)
            .Args({"cell", "0", "time", "0,5", "cell", "0", "amount", "1", "count", "3", "repeat",
                   "table"})
            .Lines({{0, "0\t0,5\t1"}, {1, "1\t1,5\t1"}, {2, "2\t2,5\t1"}, {3, "3\t3\t"}})
            .LineCount(100),
        Case("the selected time keeps its text")
            .Args({"cell", "0", "time", "7.0", "cell", "0", "amount", "x", "count", "3", "repeat",
                   "table"})
            .Lines({{0, "0\t7.0\tx"}, {1, "1\t8\tx"}, {2, "2\t9\tx"}})
            .LineCount(100),
        Case("the repeat box starts at 10 and stops at the last row")
            .Args({"select", "97", "cell", "97", "amount", "5", "repeat", "table"})
            .Lines({{97, "97\t97\t5"}, {98, "98\t98\t5"}, {99, "99\t99\t5"}})
            .LineCount(100),
        Case("a count that is no number does nothing and shows nothing")
            .Args({"cell", "0", "amount", "5", "count", "abc", "repeat", "table"})
            .Lines({{0, "0\t0\t5"}, {1, "1\t1\t"}})
            .LineCount(100),
        Case("repeated rows take part in the present value")
            .Args({"cell", "0", "amount", "-300", "cell", "1", "amount", "110", "select", "1",
                   "count", "3", "repeat", "pv"})
            .Lines({{0, "at 0 % PV is $30.00"}})
            .LineCount(31),
    });
}

TEST_F(BatchRun, UsageErrorsRunNoCommand) {
    struct UsageCase {
        std::vector<std::string> args;
        std::string first_line;
    };

    const UsageCase cases[] = {
        {{"cell", "0", "time", "5", "table", "bogus"}, "korveline-batch: unknown command 'bogus'"},
        {{}, "korveline-batch: no command given"},
        {{"save", "{dir}/never.tsv", "select", "100"},
         "korveline-batch: select: ROW '100' is not a row number from 0 to 99"},
        {{"save", "{dir}/never.tsv", "pv", "cell", "0", "amount"},
         "korveline-batch: cell: missing TEXT"},
        {{"save", "{dir}/never.tsv", "count", R"(\q)"},
         R"(korveline-batch: count: TEXT '\\q' has a backslash that starts no escape)"},
        {{"save", "{dir}/never.tsv", "rates", "plot"}, "korveline-batch: plot: missing FILE"},
        {{"save", "{dir}/never.tsv", "mirr", "10"}, "korveline-batch: mirr: missing REINVEST"},
        {{"save", "{dir}/never.tsv", "pv-at", R"(1\q)"},
         R"(korveline-batch: pv-at: RATE '1\\q' has a backslash that starts no escape)"},
    };
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.first_line);
        const RunResult result = Run(kUs, c.args);
        // Status 2 marks a wrong command line and stands apart from 1, the status after a message
        // from a command that did run.
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.out, "");
        const std::vector<std::string> lines = SplitLines(result.err);
        ASSERT_GE(lines.size(), 2U) << result.err;
        EXPECT_EQ(lines[0], c.first_line);
        EXPECT_EQ(lines[1], "Usage: korveline-batch [--help] [--version] COMMAND...");
        EXPECT_FALSE(fs::exists(dir_ + "/never.tsv"));
    }
}

TEST_F(BatchRun, PrintsVersionAndHelp) {
    const RunResult version = Run(kUs, {"--version"});
    // The version macro is a string literal, joined to its neighbours when the test is compiled,
    // so the test and the program must be built with the same version.
    EXPECT_EQ(version.out, "korveline-batch " KORVELINE_VERSION "\n");
    EXPECT_EQ(version.err, "");
    EXPECT_EQ(version.status, 0);

    const RunResult help = Run(kUs, {"--help"});
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(help.status, 0);
    // Looks for words and not for the whole text, so the help can be reworded freely. The blank in
    // "pv " and "rr " is part of the search: without it, "pv-at" alone would satisfy the first.
    for (const char* word : {"load FILE", "save FILE", "pv ", "rr ", "clear-memo", "clear-table",
                             "select ROW", "count TEXT", "repeat", "cell ROW time|amount TEXT",
                             "table", "\\uXXXX", "Exit status", "standard error"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
}

// The help's example is run as written, and each line it shows must be what it prints.
TEST_F(BatchRun, HelpExampleHolds) {
    // The example is started without a shell. Its first word must be an LC_ALL setting, its second
    // the program's name, and the rest are passed on as arguments, split at blanks; quotes in the
    // help's example would therefore reach the program as they stand.
    const HelpExample example = FindHelpExample(SplitLines(Run(kUs, {"--help"}).out), "$ ");
    ASSERT_GE(example.words.size(), 2U) << "the help shows no example";
    const std::string& locale = example.words[0];
    ASSERT_EQ(locale.rfind("LC_ALL=", 0), 0U) << locale;
    ASSERT_EQ(example.words[1], "korveline-batch");
    // Drops the 7 characters of "LC_ALL=" and hands the remaining name over as the child's locale.
    const RunResult result = Run(
        locale.substr(7), std::vector<std::string>(example.words.begin() + 2, example.words.end()));
    EXPECT_EQ(result.status, 0);
    // An example that shows no lines would pass the next check without proving anything. That
    // check asks only whether each shown line occurs somewhere in the output, so the help may
    // leave lines out.
    EXPECT_FALSE(example.shown.empty());
    EXPECT_EQ(NotPrinted(example, SplitLines(result.out)), std::vector<std::string>{});
}

// The flows -100, 230, -132 at times 0, 1, 2: rates of return at 10 % and 20 %.
const std::vector<std::string> kTwoRates = {"cell",   "0",   "amount", "-100", "cell",   "1",
                                            "amount", "230", "cell",   "2",    "amount", "-132"};

// Both rates can be checked by hand: at 10 % the flows are worth -100 + 209.09 - 109.09 = 0, at 20
// % -100 + 191.67 - 91.67 = 0. Unlike rr, which stops at one rate, rates must list both, the lower
// first. Finding none is a result and not an error, so that case expects the status 0; a cell that
// cannot be read is a message and gives 1.
TEST_F(BatchRun, RatesFollowTheLocale) {
    Check({
        Case("two rates, lowest first")
            .Locale(kDe)
            .Args(With(kTwoRates, {"rates"}))
            .Out("The amounts change sign 2 times: several rates of return may exist\n"
                 "Rate of return is 10,00 %\n"
                 "Rate of return is 20,00 %\n"),
        Case("none in the range")
            .Args({"cell", "0", "amount", "5", "rates"})
            .Out("The amounts never change sign\n"
                 "No rate of return from -99.99 % to 10000.00 %\n"),
        Case("a bad cell: pv's message, no line")
            .Args({"cell", "3", "amount", "1,5", "rates"})
            .Err("amount 1,5 in row 3 is no good.\n")
            .Status(1),
    });
}

// The textbook investment: -120000, then 39000, 30000, 21000, 37000, 46000 a year later each.
const std::vector<std::string> kFiveYears = {
    "cell", "0", "amount", "-120000", "cell", "1", "amount", "39000",
    "cell", "2", "amount", "30000",   "cell", "3", "amount", "21000",
    "cell", "4", "amount", "37000",   "cell", "5", "amount", "46000"};

// For the modified rate, the receipts grow to the last time at the second rate, and the outlay is
// taken back to the start at the first. At 12 % the five receipts become about 217,298; divided by
// 120,000 that is 1.8108, whose fifth root is 1.1261, hence 12,61 %. At 14 % they become about
// 225,787, which gives 13,48 %. The outlay is at time 0 already, so the 10 % changes nothing in
// these cases.
TEST_F(BatchRun, PresentValueAtARateAndTheModifiedRate) {
    // At 7,25 % the value is 110 / 1.0725 - 100 = 2.56. One per-cent sign is accepted, with or
    // without a blank before it, but two are not. The lower limit is itself excluded: -100 % would
    // make the growth factor 0, while -50 % is valid and gives 110 / 0.5 - 100 = 120. The number
    // may have an exponent, so -1e3 is read as -1000 and refused for its size, not its form. After
    // the four messages the last pv-at still prints its line, and the status stays 1.
    Check({
        Case("a rate typed in the locale's format")
            .Locale(kDe)
            .Args(With(kTenPercent, {"pv-at", "7,25", "pv-at", "10"}))
            .Out("at 7,25 % PV is 2,56 €\nat 10 % PV is 0,00 €\n"),
        Case("a whole rate is pv's line")
            .Args(With(kTenPercent, {"pv-at", "30", "pv"}))
            .LineCount(32),
        Case("a per-cent sign after the rate")
            .Locale(kDe)
            .Args(With(kTenPercent, {"pv-at", "7,25 %", "pv-at", "10%"}))
            .Out("at 7,25 % PV is 2,56 €\nat 10 % PV is 0,00 €\n"),
        Case("per-cent signs after the modified rate's rates")
            .Locale(kDe)
            .Args(With(kFiveYears, {"mirr", "10%", "12 %"}))
            .Out("Modified rate of return is 12,61 %\n"),
        Case("a rate that is no number")
            .Args(With(kTenPercent, {"pv-at", "7.25%%"}))
            .Fails("rate 7.25%% is no good.\n"),
        Case("the textbook modified rate")
            .Locale(kDe)
            .Args(With(kFiveYears, {"mirr", "10", "12", "mirr", "10", "14"}))
            .Out("Modified rate of return is 12,61 %\nModified rate of return is 13,48 %\n"),
        Case("no outlay")
            .Args({"cell", "0", "amount", "5", "mirr", "10", "12"})
            .Fails("The amounts have no negative value: a modified rate of return needs one to "
                   "finance.\n"),
        Case("a bad reinvestment rate")
            .Args(With(kFiveYears, {"mirr", "10", "x"}))
            .Fails("rate x is no good.\n"),
        Case("rates at or below -100 % are no rates; the run goes on")
            .Locale(kDe)
            .Args(With(kTenPercent, {"pv-at", "-150", "pv-at", "-100 %", "mirr", "-100,5", "12",
                                     "mirr", "10", "-1e3", "pv-at", "-50"}))
            .Out("at -50 % PV is 120,00 €\n")
            .Err("rate -150 is no good: a rate must be above -100 %.\n"
                 "rate -100 % is no good: a rate must be above -100 %.\n"
                 "rate -100,5 is no good: a rate must be above -100 %.\n"
                 "rate -1e3 is no good: a rate must be above -100 %.\n")
            .Status(1),
    });
}

// A dated table typed in each locale's short date (the first row in ISO): 1000 paid out
// on 2026-01-01, 500 back on 2026-02-01 and 1000 on 2026-12-01. The running total turns
// in the last flow, half of which is needed: 31 + 303 / 2 days, 2026-07-02.
std::vector<std::string> DatedTable(const std::string& february, const std::string& december) {
    // The first date is written the same way for every locale, so each table also checks that ISO
    // dates are read beside the locale's own. The other two come from the caller, who decides
    // their order of day and month.
    return {"cell", "0", "time", "2026-01-01", "cell", "0", "amount", "-1000",
            "cell", "1", "time", february,     "cell", "1", "amount", "500",
            "cell", "2", "time", december,     "cell", "2", "amount", "1000"};
}

// With dates in the time column, rates count per year and the output says "a year"; a period is
// the number of days divided by 365. At 10 % the 500 after 31 days is worth 495.97 and the 1000
// after 334 days 916.48, so the present value is 412.45 and the index 1412.45 / 1000 = 1.41. The
// future value carries the 412.45 forward 334 days, to 450.04. Discounted payback needs 504.03 of
// the last 916.48, or 0.55 of its 303 days: 31 + 166.6 days, which is 2026-07-17.
TEST_F(BatchRun, DatedTablesAndTheAppraisal) {
    // The same commands for two locales, so that the two expected texts may differ only in signs,
    // symbols and the order of the dates. They cover the commands that read dates: appraise,
    // rates, pv-at and mirr.
    const std::vector<std::string> answers = {"appraise", "10",   "rates", "pv-at",
                                              "7",        "mirr", "10",    "12"};
    // Without dates the same appraisal speaks of times. After time 2 the total is -1000 + 300 +
    // 400 = -300, and 300 of the next 500 is 0.6, hence 2.60; discounted at 10 %, 21.03 is still
    // needed after time 3 out of 136.60, hence 3.15. In the XIRR case 1000 shrinks to 1 in exactly
    // 365 days, a factor of 0.001 and so -99.90 %. Under kDe the text 2/1/2026 is refused rather
    // than read in another order, and pv and rr each report the first dated cell, since they work
    // with plain times.
    Check({
        Case("en_US: month/day/year")
            .Args(With(DatedTable("2/1/2026", "12/01/2026"), answers))
            .Out("at 10 % a year PV is $412.45\n"
                 "at 10 % a year future value is $450.04\n"
                 "at 10 % a year profitability index is 1.41\n"
                 "Payback on 07/02/2026\n"
                 "at 10 % a year discounted payback on 07/17/2026\n"
                 "The amounts change sign once\n"
                 "Rate of return is 100.66 % a year\n"
                 "at 7 % a year PV is $437.10\n"
                 "Modified rate of return is 61.36 % a year\n"),
        Case("de_DE: day.month.year")
            .Locale(kDe)
            .Args(With(DatedTable("1.2.2026", "01.12.2026"), answers))
            .Out("at 10 % a year PV is 412,45 \u20AC\n"
                 "at 10 % a year future value is 450,04 \u20AC\n"
                 "at 10 % a year profitability index is 1,41\n"
                 "Payback on 02.07.2026\n"
                 "at 10 % a year discounted payback on 17.07.2026\n"
                 "The amounts change sign once\n"
                 "Rate of return is 100,66 % a year\n"
                 "at 7 % a year PV is 437,10 \u20AC\n"
                 "Modified rate of return is 61,36 % a year\n"),
        Case("fr_FR: day/month/year")
            .Locale(kFr)
            .Args(With(DatedTable("01/02/2026", "2026-12-01"), {"appraise", "10"}))
            .Lines({{3, "Payback on 02/07/2026"},
                    {4, "at 10 % a year discounted payback on 17/07/2026"}}),
        Case("C: month/day/year from its %m/%d/%y, four-digit years")
            .Locale(kC)
            .Args(With(DatedTable("02/01/2026", "12/1/2026"), {"appraise", "10", "rates"}))
            .Out("at 10 % a year PV is 412\n"
                 "at 10 % a year future value is 450\n"
                 "at 10 % a year profitability index is 1.41\n"
                 "Payback on 07/02/2026\n"
                 "at 10 % a year discounted payback on 07/17/2026\n"
                 "The amounts change sign once\n"
                 "Rate of return is 100.66 % a year\n"),
        Case("a date in another locale's order is no date")
            .Locale(kDe)
            .Args(With(DatedTable("2/1/2026", "12/1/2026"), {"rates"}))
            .Fails("time value 2/1/2026 in row 1 is no date.\n"),
        Case("pv and rr read no dates")
            .Args(With(DatedTable("2/1/2026", "12/1/2026"), {"pv", "rr"}))
            .Out("")
            .Err("time value 2026-01-01 in row 0 is no good.\n"
                 "time value 2026-01-01 in row 0 is no good.\n")
            .Status(1),
        Case("a spreadsheet's XIRR fails here: -99.90 % a year, no guess")
            .Args({"cell", "0", "time", "2026-01-01", "cell", "0", "amount", "-1000", "cell", "1",
                   "time", "2027-01-01", "cell", "1", "amount", "1", "rates"})
            .Out("The amounts change sign once\n"
                 "Rate of return is -99.90 % a year\n"),
        Case("the appraisal of periods")
            .Args({"cell", "0", "amount", "-1000", "cell",     "1", "amount", "300",
                   "cell", "2", "amount", "400",   "cell",     "3", "amount", "500",
                   "cell", "4", "amount", "200",   "appraise", "10"})
            .Out("at 10 % PV is $115.57\n"
                 "at 10 % future value is $169.20\n"
                 "at 10 % profitability index is 1.12\n"
                 "Payback at time 2.60\n"
                 "at 10 % discounted payback at time 3.15\n"),
        Case("an appraisal rate that is no number")
            .Args({"cell", "0", "amount", "-1", "appraise", "x"})
            .Fails("rate x is no good.\n"),
    });
}

// The picture is written only after the calculation has succeeded, so any message leaves the disk
// as it was: no new file, and an older picture intact. The overflow is the one pv meets at 27 %,
// where 1.27 to the power 3000 exceeds a double.
TEST_F(BatchRun, PlotWritesNothingAfterAMessage) {
    // An ending other than the three named is refused by its file name, before a file is made. For
    // the missing folder, the expected message depends on the macro KORVELINE_DRAWS, so this case
    // holds for builds with drawing and without; either way the status is 1.
    Check({
        Case("a bad cell")
            .Args({"cell", "0", "amount", "x", "plot", "{dir}/p.svg"})
            .Err("amount x in row 0 is no good.\n")
            .Status(1)
            .After({{"{dir}/p.svg", std::nullopt}}),
        Case("a fault at 27 %, as pv meets it; the old picture stays")
            .Args({"cell", "0", "time", "-3000", "cell", "0", "amount", "1", "plot", "{dir}/p.svg"})
            .Before({{"{dir}/p.svg", "old"}})
            .Err("Floating point overflow.\n")
            .Status(1)
            .After({{"{dir}/p.svg", "old"}}),
        Case("an unknown ending")
            .Args(With(kTwoRates, {"plot", "{dir}/p.jpg"}))
            .Err("Cannot plot to {dir}/p.jpg: the file name must end in .svg, .png or .pdf.\n")
            .Status(1)
            .After({{"{dir}/p.jpg", std::nullopt}}),
        // Found when the file is written; a build that draws nothing says so before.
        Case("a missing folder")
            .Args(With(kTwoRates, {"plot", "{dir}/none/p.png"}))
            .Err(KORVELINE_DRAWS ? "Invalid file name - {dir}/none/p.png.\n"
                                 : std::string(plot::kNoDrawingInThisBuild) + "\n")
            .Status(1),
    });
}

// Edits and clearing show nothing on standard error and leave the status at 0. The table command
// prints all 100 rows, although none has an amount after clear-table.
TEST_F(BatchRun, ExitStatusZeroWithoutMessages) {
    const RunResult result = Run(kC, {"cell", "0", "amount", "1", "clear-table", "table"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(SplitLines(result.out).size(), 100U);
}

// A save that would pass the file-size limit fails as any failed write does: the file keeps
// its previous contents and no temporary file is left, by rename and in place alike.
TEST_F(BatchRun, AFileSizeLimitFailsTheSaveAndKeepsTheFile) {
    const std::string kept = "kept\t\t\r\n";
    // Runs once for a file with a single name and once for a file with two. Replacing a name by
    // rename would part it from its hard link, so the second form covers a save that writes into
    // the existing file, where keeping the old contents is harder.
    for (const bool hard_link : {false, true}) {
        SCOPED_TRACE(hard_link ? "in place" : "by rename");
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
            fs::remove_all(entry.path());
        }
        const fs::path target = fs::path(dir_) / "keep.tsv";
        std::ofstream(target, std::ios::binary) << kept;
        std::vector<std::string> names = {"keep.tsv"};
        if (hard_link) {
            fs::create_hard_link(target, fs::path(dir_) / "also.tsv");
            // Put in front because the names are compared with a sorted list.
            names.insert(names.begin(), "also.tsv");
        }
        RunOptions options;
        options.locale = kC;
        // An amount of 4096 digits makes the saved file larger than the limit of 1024 bytes set
        // below, so the write must fail. Saving keeps cells as text, so it does not matter what
        // number the digits form.
        options.args = {"cell", "0", "amount", std::string(4096, '7'), "save", target.string()};
        options.file_size_limit = 1024;
        const RunResult result = RunProgram(KORVELINE_BATCH_PROGRAM, options);

        // Status 1 also shows that the child reported the failure itself: RunProgram would give
        // 128 plus the signal's number if the limit had ended it by a signal. The 27 in the
        // message is EFBIG on Linux, the error for a file that grows too large.
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "I/O error 27.\n");
        EXPECT_EQ(ReadFile(target), kept);
        std::vector<std::string> left;
        // A temporary file left behind would appear as an extra name. Directories are listed in no
        // fixed order, hence the sort before the comparison.
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
            left.push_back(entry.path().filename().string());
        }
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, names);
    }
}

TEST_F(BatchRun, AFailedWriteOfStandardOutputIsNoSuccess) {
    // On Linux each write to /dev/full fails with ENOSPC, as on a full disk. Other systems may
    // lack the device, and there the test is skipped, not failed.
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "this machine has no /dev/full to fail a write";
    }
    RunOptions options;
    options.locale = kUs;
    options.args = {"pv"};
    options.stdout_path = "/dev/full";
    // pv tries to write 31 lines and flushes each one, yet the error is expected once:
    // StreamOutput keeps only the first failure on standard output, and later ones do not replace
    // it. The system's text may follow the user's language, so the English locale set above
    // matters for the comparison with strerror.
    const RunResult result = RunProgram(KORVELINE_BATCH_PROGRAM, options);
    EXPECT_EQ(result.status, 1);
    // The system's own words for the error that the write met.
    EXPECT_EQ(result.err, "korveline-batch: cannot write standard output: "
                              + std::string(std::strerror(ENOSPC)) + "\n");
}

}  // namespace
}  // namespace korveline::batch::testing
