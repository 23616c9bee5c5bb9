// Runs the built korveline-batch.exe as a Windows user would (under Wine in this
// project's tests) and checks what it prints, the files it leaves and its exit status.
// The regional settings are the user's: each run of this test names the locale it runs
// under in KORVELINE_TEST_LOCALE (en-US unless told), and the child takes it over.
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

#include <gtest/gtest.h>

#include "batch/testing/help_example.h"
#include "batch/testing/run_program.h"
#include "batch/testing/scripts.h"
#include "files/testing/windows_file_bytes.h"
#include "plot/drawing.h"

#ifndef KORVELINE_BATCH_PROGRAM
#error "KORVELINE_BATCH_PROGRAM must name the built program"
#endif

namespace korveline::batch::testing {
namespace {

using files::testing::ReadBytes;

// What the program prints under each locale the tests run in.
struct LocaleLines {
    std::string_view locale;
    std::string_view pv_at_0;    // kTenPercent, pv, first line
    std::string_view pv_at_30;   // kTenPercent, pv, last line
    std::string_view rr;         // kTenPercent, rr
    std::string_view thousands;  // -10000, 12000: pv, first line
};

constexpr LocaleLines kLocales[] = {
    // A negative amount in brackets, the dollar sign first.
    {"en-US", "at 0 % PV is $10.00", "at 30 % PV is ($15.38)",
     "Rate of return is 10.00 % after 1 iterations", "at 0 % PV is $2,000.00"},
    // The euro after the amount, a comma for decimals, a full stop between thousands.
    {"de-DE", "at 0 % PV is 10,00 \xE2\x82\xAC", "at 30 % PV is -15,38 \xE2\x82\xAC",
     "Rate of return is 10,00 % after 1 iterations", "at 0 % PV is 2.000,00 \xE2\x82\xAC"},
    // The euro after the amount, a no-break space between thousands.
    {"fr-FR", "at 0 % PV is 10,00 \xE2\x82\xAC", "at 30 % PV is (15,38 \xE2\x82\xAC)",
     "Rate of return is 10,00 % after 1 iterations",
     "at 0 % PV is 2\xC2\xA0"
     "000,00 \xE2\x82\xAC"},
};

const LocaleLines& CurrentLocale() {
    const char* named = std::getenv("KORVELINE_TEST_LOCALE");
    const std::string_view locale = named != nullptr ? named : "en-US";
    for (const LocaleLines& lines : kLocales) {
        if (lines.locale == locale) {
            return lines;
        }
    }
    ADD_FAILURE() << "no lines known for the locale " << locale;
    return kLocales[0];
}

std::wstring Wide(std::string_view ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

class WindowsBatchRun : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t base[MAX_PATH + 1] = {};
        const DWORD length = GetTempPathW(MAX_PATH + 1, base);
        ASSERT_GT(length, 0u);
        for (unsigned attempt = 0;; ++attempt) {
            folder_ = std::string(base, base + length) + "korveline-batch-test-"
                      + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt);
            if (CreateDirectoryW(Wide(folder_).c_str(), nullptr)) {
                break;
            }
            ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
        }
    }

    void TearDown() override {
        for (const std::wstring& file : made_) {
            SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(file.c_str());
        }
        RemoveDirectoryW(Wide(folder_).c_str());
    }

    // A file of the test's folder (ASCII names; others are made by the program itself),
    // removed after the test.
    std::string File(std::string_view name) {
        const std::string path = folder_ + "\\" + std::string(name);
        made_.push_back(Wide(path));
        return path;
    }

    RunResult Run(const std::vector<std::string>& args, const std::string& input = {}) {
        RunOptions options;
        options.args = args;
        options.input = input;
        return RunProgram(KORVELINE_BATCH_PROGRAM, options);
    }

    std::string folder_;
    std::vector<std::wstring> made_;
};

TEST_F(WindowsBatchRun, ResultLinesFollowTheUserLocale) {
    const LocaleLines& expected = CurrentLocale();
    const RunResult pv = Run(With(kTenPercent, {"pv", "rr"}));
    const std::vector<std::string> lines = SplitLines(pv.out);
    ASSERT_EQ(lines.size(), 32u) << pv.out;
    EXPECT_EQ(lines[0], expected.pv_at_0);
    EXPECT_EQ(lines[30], expected.pv_at_30);
    EXPECT_EQ(lines[31], expected.rr);
    EXPECT_EQ(pv.err, "");
    EXPECT_EQ(pv.status, 0);
    // UTF-8 with line feeds, byte for byte, as on Linux.
    EXPECT_EQ(pv.out.find('\r'), std::string::npos);

    const RunResult thousands =
        Run({"cell", "0", "amount", "-10000", "cell", "1", "amount", "12000", "pv"});
    ASSERT_FALSE(thousands.out.empty());
    EXPECT_EQ(SplitLines(thousands.out)[0], expected.thousands);
}

// A dated table in the user's short date (LOCALE_SSHORTDATE): 1000 paid out on 2026-01-01
// (typed in ISO), 500 back on 2026-02-01 and 1000 on 2026-12-01; the running total turns on
// 2026-07-02, the discounted one on 2026-07-17, each written in the user's short date.
struct ShortDateLines {
    std::string_view locale;
    std::string_view february;  // 2026-02-01 as the user types it
    std::string_view december;  // 2026-12-01
    std::string_view pv;        // appraise 10, first line
    std::string_view payback;
    std::string_view discounted;
    std::string_view rate;  // rates, the rate's line
};

constexpr ShortDateLines kShortDates[] = {
    // M/d/yyyy: no leading zeros.
    {"en-US", "2/1/2026", "12/01/2026", "at 10 % a year PV is $412.45", "Payback on 7/2/2026",
     "at 10 % a year discounted payback on 7/17/2026", "Rate of return is 100.66 % a year"},
    // Windows' de-DE writes dd.MM.yyyy, Wine's d.M.yyyy: a German user's dates of either
    // width are read, and the days are written as Wine's pattern says.
    {"de-DE", "01.02.2026", "1.12.2026", "at 10 % a year PV is 412,45 \xE2\x82\xAC",
     "Payback on 2.7.2026", "at 10 % a year discounted payback on 17.7.2026",
     "Rate of return is 100,66 % a year"},
    // dd/MM/yyyy: the day first, leading zeros.
    {"fr-FR", "1/2/2026", "01/12/2026", "at 10 % a year PV is 412,45 \xE2\x82\xAC",
     "Payback on 02/07/2026", "at 10 % a year discounted payback on 17/07/2026",
     "Rate of return is 100,66 % a year"},
};

TEST_F(WindowsBatchRun, ResultLinesFollowTheUserShortDate) {
    const std::string_view locale = CurrentLocale().locale;
    const auto expected = std::find_if(std::begin(kShortDates), std::end(kShortDates),
                                       [&](const ShortDateLines& l) { return l.locale == locale; });
    ASSERT_NE(expected, std::end(kShortDates)) << locale;
    const RunResult result = Run({"cell",     "0",  "time",   "2026-01-01",
                                  "cell",     "0",  "amount", "-1000",
                                  "cell",     "1",  "time",   std::string(expected->february),
                                  "cell",     "1",  "amount", "500",
                                  "cell",     "2",  "time",   std::string(expected->december),
                                  "cell",     "2",  "amount", "1000",
                                  "appraise", "10", "rates"});
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
    const std::vector<std::string> lines = SplitLines(result.out);
    ASSERT_EQ(lines.size(), 7u) << result.out;
    EXPECT_EQ(lines[0], expected->pv);
    EXPECT_EQ(lines[3], expected->payback);
    EXPECT_EQ(lines[4], expected->discounted);
    EXPECT_EQ(lines[5], "The amounts change sign once");
    EXPECT_EQ(lines[6], expected->rate);

    // Another locale's order is no date here, and says so.
    const RunResult other =
        Run({"cell", "0", "time", "2026-01-01", "cell", "0", "amount", "-1", "cell", "1", "time",
             "2026/02/01", "cell", "1", "amount", "2", "rates"});
    EXPECT_EQ(other.err, "time value 2026/02/01 in row 1 is no date.\n");
    EXPECT_EQ(other.status, 1);
}

std::wstring FromUtf8(const std::string& bytes) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                        size);
    return wide;
}

// The arguments reach the program as UTF-16, and its files bear those names.
TEST_F(WindowsBatchRun, SaveAndLoadUnderUtf16Names) {
    const std::string names[] = {"caf\xC3\xA9.tsv", "\xD0\xB4\xD0\xB5\xD0\xBD.tsv",
                                 "\xF0\x9F\x98\x80 \xE2\x82\xAC.tsv"};
    for (const std::string& base : names) {
        SCOPED_TRACE(base);
        const std::string name = folder_ + "\\" + base;
        made_.push_back(FromUtf8(name));
        const RunResult save = Run(With(kTenPercent, {"save", name}));
        EXPECT_EQ(save.err, "");
        EXPECT_EQ(save.status, 0);
        EXPECT_EQ(ReadBytes(FromUtf8(name)), "0\t-100\t\r\n1\t110\t\r\n");
        const RunResult load = Run({"load", name, "rr"});
        EXPECT_EQ(load.out, std::string(CurrentLocale().rr) + "\n");
        EXPECT_EQ(load.status, 0);
    }
}

TEST_F(WindowsBatchRun, FileMessagesAndExitStatus) {
    const std::string missing = File("missing.tsv");
    const std::string no_folder = folder_ + "\\nowhere\\a.tsv";
    const std::string read_only = File("read-only.tsv");
    {
        const RunResult make = Run({"cell", "0", "amount", "1", "save", read_only});
        ASSERT_EQ(make.status, 0) << make.err;
        ASSERT_TRUE(SetFileAttributesW(Wide(read_only).c_str(), FILE_ATTRIBUTE_READONLY));
    }
    // Standard error shows each message as the window's message box does (a full stop
    // appended), a file name in it as typed: its backslashes as they are, a control
    // character escaped.
    const auto shown = [](const std::string& text) { return text + ".\n"; };
    const std::string tab_folder = folder_ + "\\no\tfolder\\a.tsv";

    struct Case {
        std::vector<std::string> args;
        std::string err;
        int status;
    };

    const Case kCases[] = {
        {{"load", missing}, shown("The specified file was not found"), 1},
        {{"load", no_folder}, shown("Invalid file name - " + no_folder), 1},
        {{"cell", "0", "amount", "2", "save", no_folder},
         shown("Invalid file name - " + no_folder),
         1},
        {{"cell", "0", "amount", "2", "save", read_only}, shown("File access denied"), 1},
        {{"load", folder_}, shown("File access denied"), 1},
        {{"load", std::string(260, 'x')}, shown("Invalid file name - " + std::string(260, 'x')), 1},
        {{"load", tab_folder}, shown("Invalid file name - " + folder_ + "\\no\\tfolder\\a.tsv"), 1},
        {{"frobnicate"}, "", 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        const RunResult result = Run(c.args);
        if (c.status == 2) {
            EXPECT_EQ(result.err.rfind("korveline-batch: ", 0), 0u) << result.err;
        } else {
            EXPECT_EQ(result.err, c.err);
        }
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.status, c.status);
    }
    EXPECT_EQ(ReadBytes(Wide(read_only)), "0\t1\t\r\n");
}

// plot draws the picture into the file its ending names, as on Linux; a build without
// the drawing says so in one line and writes nothing. Either way the commands after it run.
TEST_F(WindowsBatchRun, PlotDrawsThePictureOrSaysWhyNot) {
    const std::string picture = File("profile.png");
    const RunResult result = Run(With(kTenPercent, {"plot", picture, "rr"}));
    EXPECT_EQ(SplitLines(result.out).size(), 1u);
    if (KORVELINE_DRAWS) {
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, 0);
        const std::optional<std::string> bytes = ReadBytes(Wide(picture));
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(bytes->substr(0, 8), "\x89PNG\r\n\x1A\n");
    } else {
        EXPECT_EQ(result.err, std::string(plot::kNoDrawingInThisBuild) + "\n");
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(ReadBytes(Wide(picture)), std::nullopt);
    }
}

// The help says what holds on Windows: where the numbers' settings come from (not a POSIX
// variable), and the picture formats where the build draws (none where it does not).
TEST_F(WindowsBatchRun, HelpSaysWhatHoldsOnWindows) {
    const RunResult result = Run({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("regional\nsettings that Windows keeps for the user"),
              std::string::npos);
    EXPECT_NE(result.out.find("mirr FINANCE REINVEST"), std::string::npos);
    // How a file name shows in a message.
    EXPECT_NE(result.out.find("(Invalid file name - C:\\work\\cash.tsv.)"), std::string::npos);
    for (const char* elsewhere : {"LC_ALL", "LC_NUMERIC", "LANG", "$ "}) {
        EXPECT_EQ(result.out.find(elsewhere), std::string::npos) << elsewhere;
    }
    const RunResult usage = Run({"frobnicate"});
    EXPECT_EQ(usage.status, 2);
    EXPECT_NE(usage.err.find("plot FILE"), std::string::npos);
    for (const char* format : {".svg", ".png", ".pdf"}) {
        EXPECT_EQ(result.out.find(format) != std::string::npos, KORVELINE_DRAWS) << format;
    }
    EXPECT_EQ(result.out.find("draws no pictures") == std::string::npos, KORVELINE_DRAWS);
    EXPECT_EQ(usage.err.find("against the rate") != std::string::npos, KORVELINE_DRAWS)
        << usage.err;
}

// The help's example is run as written, under the regional settings it names, and each
// line it shows must be what it prints.
TEST_F(WindowsBatchRun, HelpExampleHolds) {
    const HelpExample example = FindHelpExample(SplitLines(Run({"--help"}).out), "> ");
    ASSERT_FALSE(example.words.empty()) << "the help shows no example";
    EXPECT_NE(example.heading.find("English (United States)"), std::string::npos)
        << example.heading;
    ASSERT_EQ(CurrentLocale().locale, "en-US");
    ASSERT_EQ(example.words[0], "korveline-batch");
    const RunResult result =
        Run(std::vector<std::string>(example.words.begin() + 1, example.words.end()));
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(example.shown.empty());
    EXPECT_EQ(NotPrinted(example, SplitLines(result.out)), std::vector<std::string>{});
}

// A lone surrogate typed raw in a TEXT argument is that unit, as its escape is and as in
// a FILE argument.
TEST_F(WindowsBatchRun, ALoneSurrogateInTextIsTheUnitItself) {
    const RunResult result =
        Run({"cell", "0", "time",
             "a\xED\xA0\x80"
             "b",
             "cell", "1", "time", "a\\uD800b", "cell", "2", "amount", "\xED\xB8\x80\xED\xA0\xBD",
             "cell", "3", "amount", "\\uDE00\\uD83D", "table"});
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
    const std::vector<std::string> lines = SplitLines(result.out);
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_EQ(lines[0].substr(1), lines[1].substr(1));
    EXPECT_NE(lines[0].find("\\uD800"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[2].substr(lines[2].find('\t', 2)), lines[3].substr(lines[3].find('\t', 2)));
    EXPECT_NE(lines[2].find("\\uDE00\\uD83D"), std::string::npos) << lines[2];
}

// The system's text for `code`, as UTF-8 on one line.
std::string SystemText(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string bytes;
    if (length > 0) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0,
                                             nullptr, nullptr);
        bytes.resize(static_cast<std::size_t>(size));
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), bytes.data(), size, nullptr,
                            nullptr);
        LocalFree(text);
    }
    while (!bytes.empty()
           && (bytes.back() == '\n' || bytes.back() == '\r' || bytes.back() == ' ')) {
        bytes.pop_back();
    }
    return bytes;
}

// When nobody reads standard output (`korveline-batch ... pv | head -1`), the program says
// so in the system's own words for the error its write met, and fails.
TEST_F(WindowsBatchRun, AnUnreadStandardOutputSaysTheSystemsError) {
    // The error that a write into a pipe nobody reads meets.
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    ASSERT_TRUE(CreatePipe(&read_end, &write_end, nullptr, 0));
    CloseHandle(read_end);
    DWORD written = 0;
    ASSERT_FALSE(WriteFile(write_end, "x", 1, &written, nullptr));
    const DWORD error = GetLastError();
    CloseHandle(write_end);
    const std::string text = SystemText(error);
    ASSERT_FALSE(text.empty()) << error;

    for (const char* command : {"pv", "table", "--help"}) {
        SCOPED_TRACE(command);
        RunOptions options;
        options.args = With(kTenPercent, {command});
        options.stdout_unread = true;
        const RunResult result = RunProgram(KORVELINE_BATCH_PROGRAM, options);
        EXPECT_EQ(result.err, "korveline-batch: cannot write standard output: " + text + "\n");
        EXPECT_EQ(result.status, 1);
    }
}

TEST_F(WindowsBatchRun, StandardInputAndAFileAsStandardOutput) {
    const RunResult from_input = Run({"load", "-", "table"}, "0\t-100\t\r\n1\t110\t\r\n");
    const std::vector<std::string> lines = SplitLines(from_input.out);
    ASSERT_EQ(lines.size(), 100u);
    EXPECT_EQ(lines[0], "0\t0\t-100");
    EXPECT_EQ(lines[1], "1\t1\t110");
    EXPECT_EQ(lines[2], "2\t2\t");
    EXPECT_EQ(from_input.status, 0);

    const std::string out = File("out.txt");
    {
        const RunResult make = Run({"save", File("empty.tsv")});
        ASSERT_EQ(make.status, 0);
    }
    // The file must exist for the child to write it.
    ASSERT_TRUE(CopyFileW(Wide(folder_ + "\\empty.tsv").c_str(), Wide(out).c_str(), FALSE));
    RunOptions options;
    options.args = With(kTenPercent, {"rr"});
    options.stdout_path = out;
    const RunResult to_file = RunProgram(KORVELINE_BATCH_PROGRAM, options);
    EXPECT_EQ(to_file.status, 0);
    EXPECT_EQ(ReadBytes(Wide(out)), std::string(CurrentLocale().rr) + "\n");
}

}  // namespace
}  // namespace korveline::batch::testing
