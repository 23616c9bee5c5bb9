// Dates: the calendar's day count against a count of its own, the short date patterns of
// both platforms' syntaxes, the date parse and the date text.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "numtext/civil_date.h"
#include "numtext/date_parse.h"
#include "numtext/date_text.h"
#include "numtext/settings_from_windows_locale.h"
#include "numtext/short_date.h"
#include "numtext/utf.h"
#include "testing/example_settings.h"
#include "testing/header_examples.h"

namespace korveline::numtext {
namespace {

using testing::HeaderExample;
using testing::Units;
using testing::Value;

// Names a date for traces and failure messages without DateText, which is itself under test here;
// the numbers are not padded, so 1 March 2000 is "2000-3-1".
std::string DateName(const CivilDate& date) {
    return std::to_string(date.year) + "-" + std::to_string(date.month) + "-"
           + std::to_string(date.day);
}

// Every day from 1 January of year -401 to 31 December 9999 counted one by one, month
// by month, by the leap rule written out here: the day count must rise by one each day
// and come back as the same date.
TEST(CivilDate, CountsEveryDayOneByOne) {
    // Holds for year 0 and below too: 0 and -400 divide by 400 and are leap, while -401 % 4 is -1,
    // not 0, so -401 is not.
    const auto leap = [](int year) {
        if (year % 400 == 0) {
            return true;
        }
        if (year % 100 == 0) {
            return false;
        }
        return year % 4 == 0;
    };
    static constexpr int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Only the start is taken from the code under test, so this test proves steps of one day and
    // not where the count begins; KnownDays pins that with fixed numbers.
    std::int64_t expected = DaysFromCivil({-401, 1, 1});
    int failures = 0;
    // The failure limit is looked at between years, so the year that reaches five is still counted
    // to its end.
    for (int year = -401; year <= 9999 && failures < 5; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const int days = kMonthDays[month - 1] + (month == 2 && leap(year) ? 1 : 0);
            EXPECT_EQ(DaysInMonth(year, month), days);
            for (int day = 1; day <= days; ++day) {
                const CivilDate date{year, month, day};
                // Both directions are held against the counter and not against each other, so two
                // errors that cancel out would still show.
                if (DaysFromCivil(date) != expected || !(CivilFromDays(expected) == date)) {
                    ADD_FAILURE() << DateName(date) << ": " << DaysFromCivil(date) << " not "
                                  << expected;
                    ++failures;
                }
                // Rises after a failure as well: one wrong date is then reported alone and does
                // not shift the days after it.
                ++expected;
            }
        }
    }
}

// Known counts: the epoch, a spreadsheet's serial numbers (days from 1899-12-30 for dates
// after 1900-02-28), the start of the Gregorian calendar, year 0.
TEST(CivilDate, KnownDays) {
    struct Case {
        CivilDate date;
        std::int64_t days;
    };

    // With 1899-12-30 as zero, 1 March 1900 is 61: 2 days to 1 January, 31 for January and 28 for
    // February, as 1900 is no leap year.
    const std::int64_t serial_zero = DaysFromCivil({1899, 12, 30});
    // The rows before 1970 check counts below zero: 1 January 1900 is 70 years of 365 days and 17
    // leap days before the epoch, 25550 + 17 = 25567. The last two rows are one day apart because
    // year 0 has a 29 February.
    const Case kCases[] = {
        {{1970, 1, 1}, 0},
        {{1969, 12, 31}, -1},
        {{2000, 3, 1}, 11017},
        {{1900, 1, 1}, -25567},
        {{2000, 1, 1}, serial_zero + 36526},
        {{2026, 8, 1}, serial_zero + 46235},
        {{1900, 3, 1}, serial_zero + 61},
        {{1582, 10, 15}, -141427},
        {{0, 3, 1}, -719468},
        {{0, 2, 29}, -719469},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(DateName(c.date));
        EXPECT_EQ(DaysFromCivil(c.date), c.days);
        EXPECT_EQ(CivilFromDays(c.days), c.date);
    }
    // At the ends of the range only the way there and back is checked; no count is written down
    // for them.
    EXPECT_EQ(CivilFromDays(DaysFromCivil({kMinCivilYear, 1, 1})),
              (CivilDate{kMinCivilYear, 1, 1}));
    EXPECT_EQ(CivilFromDays(DaysFromCivil({kMaxCivilYear, 12, 31})),
              (CivilDate{kMaxCivilYear, 12, 31}));
}

// The form an example names: "month-day-year, u"/", two digits".
ShortDateForm FormNamed(const HeaderExample& e) {
    // A helper that returns a value cannot use ASSERT_EQ, which returns without one, so the size
    // is expected first and then tested again to keep the indexing below in range.
    EXPECT_EQ(e.fields.size(), 3U);
    if (e.fields.size() != 3) {
        return {};
    }
    const std::map<std::string, DateOrder, std::less<>> orders = {
        {"month-day-year", DateOrder::kMonthDayYear},
        {"day-month-year", DateOrder::kDayMonthYear},
        {"year-month-day", DateOrder::kYearMonthDay}};
    const auto order = orders.find(e.fields[0]);
    EXPECT_NE(order, orders.end()) << e.fields[0];
    const std::u16string separator = Units(e.fields[1]);
    EXPECT_EQ(separator.size(), 1U);
    EXPECT_TRUE(e.fields[2] == "two digits" || e.fields[2] == "one digit") << e.fields[2];
    // One phrase sets both day and month, so an example in the header cannot show a mixed form
    // such as that of "%e.%m.%Y"; the pattern tables below cover those.
    const bool two = e.fields[2] == "two digits";
    return {order == orders.end() ? DateOrder::kMonthDayYear : order->second,
            separator.empty() ? u'\0' : separator[0], two, two};
}

// Expected dates go through ParseDate too, so an error in its ISO rule also shows in the DateText
// examples. A date it refuses fails here and becomes a default CivilDate, which lets the other
// examples run.
CivilDate DateNamed(std::string_view text) {
    // "2026-08-01", read by ParseDate's ISO rule under any settings.
    const std::optional<CivilDate> date = ParseDate(FromUtf8(text), testing::PointSettings());
    EXPECT_TRUE(date.has_value()) << text;
    return date.value_or(CivilDate{});
}

TEST(Dates, CommentExamples) {
    const auto settings = [](const std::string& name) {
        const std::optional<TFormatSettings> fs = testing::SettingsNamed(name);
        EXPECT_TRUE(fs.has_value()) << name;
        return fs.value_or(TFormatSettings{});
    };
    // Each entry pairs a function's name with the number of arguments its examples must have and
    // the check to run. An example in one of these headers for a function with no entry here fails
    // the test, so a new function with examples needs its entry.
    testing::CheckHeaderExamples(
        "numtext/civil_date.h",
        {{"IsLeapYear",
          {1,
           [](const HeaderExample& e) {
               EXPECT_EQ(IsLeapYear(static_cast<int>(Value(e.args[0]))), e.result == "true");
           }}},
         {"DaysInMonth", {2, [](const HeaderExample& e) {
                              EXPECT_EQ(DaysInMonth(static_cast<int>(Value(e.args[0])),
                                                    static_cast<int>(Value(e.args[1]))),
                                        Value(e.result));
                          }}}});
    testing::CheckHeaderExamples(
        "numtext/short_date.h",
        {{"ShortDateFromPosix",
          {1,
           [](const HeaderExample& e) {
               // The closing note, such as (en_US), is already split off by the example reader, so
               // FormNamed sees just the three fields.
               EXPECT_EQ(ShortDateFromPosix(Units(e.args[0])), FormNamed(e));
           }}},
         {"ShortDateFromWindows", {1, [](const HeaderExample& e) {
                                       EXPECT_EQ(ShortDateFromWindows(Units(e.args[0])),
                                                 FormNamed(e));
                                   }}}});
    testing::CheckHeaderExamples(
        "numtext/date_parse.h", {{"ParseDate", {2, [&](const HeaderExample& e) {
                                                    const std::optional<CivilDate> date = ParseDate(
                                                        Units(e.args[0]), settings(e.args[1]));
                                                    // The word "nothing" in the header stands for a text
                                                    // that ParseDate refuses; it is tested before
                                                    // DateNamed, which would report it as a failed date.
                                                    if (e.result == "nothing") {
                                                        EXPECT_FALSE(date.has_value());
                                                    } else {
                                                        EXPECT_EQ(date, DateNamed(e.result));
                                                    }
                                                }}}});
    testing::CheckHeaderExamples(
        "numtext/date_text.h",
        {{"DateText", {2, [&](const HeaderExample& e) {
                           EXPECT_EQ(DateText(DateNamed(e.args[0]), settings(e.args[1])),
                                     Units(e.result));
                       }}}});
}

// Forms shared by the tests below. kDmyDot and kDmySlash differ in the separator alone, kMdy and
// kDmySlash in the order alone, so a result that changes within such a pair has one cause.
constexpr ShortDateForm kMdy{DateOrder::kMonthDayYear, u'/', true, true};
constexpr ShortDateForm kDmyDot{DateOrder::kDayMonthYear, u'.', true, true};
constexpr ShortDateForm kDmySlash{DateOrder::kDayMonthYear, u'/', true, true};

struct PatternCase {
    std::u16string_view pattern;
    ShortDateForm form;
};

// Patterns of glibc's locales (LC_TIME's d_fmt) and a few that no locale has.
TEST(ShortDate, PosixPatterns) {
    // Near misses show which rule refuses them: "%d.%m.%Y." has six pieces, "%d/%m-%Y" has five
    // but two different units between the fields, "%d/%d/%Y" matches no order and "%m1%d1%Y" has a
    // digit as its separator. "%m%%%d%%%Y" is accepted, as each "%%" is one literal percent sign
    // between two fields.
    const PatternCase kCases[] = {
        {u"%m/%d/%Y", kMdy},                                              // en_US
        {u"%m/%d/%y", kMdy},                                              // C, POSIX
        {u"%d.%m.%Y", kDmyDot},                                           // de_DE, ru_RU
        {u"%d/%m/%Y", kDmySlash},                                         // fr_FR, en_GB
        {u"%d.%m.%y", kDmyDot},                                           // several
        {u"%-d/%-m/%y", {DateOrder::kDayMonthYear, u'/', false, false}},  // no leading zeros
        {u"%-m/%-d/%y", {DateOrder::kMonthDayYear, u'/', false, false}},
        {u"%e.%m.%Y", {DateOrder::kDayMonthYear, u'.', false, true}},  // day padded by a blank
        {u"%e-%m-%Y", {DateOrder::kDayMonthYear, u'-', false, true}},
        {u"%d-%m-%y", {DateOrder::kDayMonthYear, u'-', true, true}},  // nl_NL
        {u"%Y-%m-%d", {DateOrder::kYearMonthDay, u'-', true, true}},  // sv_SE
        {u"%Y.%m.%d", {DateOrder::kYearMonthDay, u'.', true, true}},
        {u"%F", {DateOrder::kYearMonthDay, u'-', true, true}},
        {u"%D", kMdy},
        {u"%Od-%Om-%Oy", {DateOrder::kDayMonthYear, u'-', true, true}},  // alternative digits
        {u"%Oy/%Om/%Od", {DateOrder::kYearMonthDay, u'/', true, true}},
        {u"%d/%m/%Ey", kDmySlash},
        {u"%_d/%_m/%Y", {DateOrder::kDayMonthYear, u'/', false, false}},
        {u"%02d/%02m/%Y", kDmySlash},
        // Not three numbers with one separator: the ISO form.
        {u"%Y\u5E74%m\u6708%d\u65E5", kIsoDateForm},    // ja_JP
        {u"%Y\uB144 %m\uC6D4 %d\uC77C", kIsoDateForm},  // ko_KR
        {u"%Y. %m. %d.", kIsoDateForm},                 // hu_HU
        {u"%d. %m. %y", kIsoDateForm},                  // cs_CZ, two units between
        {u"%d.%m.%Y.", kIsoDateForm},                   // text after the year
        {u"%d/%m-%Y", kIsoDateForm},                    // two separators
        {u"%d %b, %Y", kIsoDateForm},                   // a month's name
        {u"%A %d %b %Y", kIsoDateForm},
        {u"%a %e.%b %Y", kIsoDateForm},
        {u"%d/%d/%Y", kIsoDateForm},  // no month
        {u"%m/%d", kIsoDateForm},
        {u"%m/%d/%Y/%y", kIsoDateForm},
        {u"%m%d%Y", kIsoDateForm},
        {u"%m1%d1%Y", kIsoDateForm},  // a digit between the numbers
        {u"%m%%%d%%%Y", {DateOrder::kMonthDayYear, u'%', true, true}},
        {u"%m/%d/%", kIsoDateForm},
        {u"", kIsoDateForm},
    };
    for (const PatternCase& c : kCases) {
        SCOPED_TRACE(ToUtf8(c.pattern));
        EXPECT_EQ(ShortDateFromPosix(c.pattern), c.form);
    }
}

// Patterns of Windows' locales (LOCALE_SSHORTDATE) and a few that no locale has.
TEST(ShortDate, WindowsPatterns) {
    // A single letter clears the flag of that field alone, so "d/MM/yyyy" has an unpadded day and
    // a padded month. "dd.MM.yyyyy" passes because the length of a run of y is not looked at.
    // "ddMMyyyy" has three pieces and no text between them.
    const PatternCase kCases[] = {
        {u"M/d/yyyy", {DateOrder::kMonthDayYear, u'/', false, false}},  // en-US
        {u"dd.MM.yyyy", kDmyDot},                                       // de-DE, ru-RU
        {u"dd/MM/yyyy", kDmySlash},                                     // fr-FR, en-GB
        {u"d.M.yyyy", {DateOrder::kDayMonthYear, u'.', false, false}},  // fi-FI, Wine's de-DE
        {u"d-M-yyyy", {DateOrder::kDayMonthYear, u'-', false, false}},  // nl-NL
        {u"yyyy/MM/dd", {DateOrder::kYearMonthDay, u'/', true, true}},  // ja-JP
        {u"yyyy/M/d", {DateOrder::kYearMonthDay, u'/', false, false}},  // zh-CN
        {u"yyyy-MM-dd", {DateOrder::kYearMonthDay, u'-', true, true}},  // sv-SE
        {u"MM/dd/yy", kMdy},
        {u"d/MM/yyyy", {DateOrder::kDayMonthYear, u'/', false, true}},
        {u"dd.MM.yyyyy", kDmyDot},
        // Not three numbers with one separator: the ISO form.
        {u"yyyy. MM. dd.", kIsoDateForm},       // hu-HU
        {u"d.M.yyyy '\u0433.'", kIsoDateForm},  // bg-BG
        {u"ddd, MMM d yyyy", kIsoDateForm},
        {u"dd MMM yyyy", kIsoDateForm},
        {u"gg y/M/d", kIsoDateForm},
        {u"dd/MM/yyyy g", kIsoDateForm},
        {u"dd/MM-yyyy", kIsoDateForm},
        {u"dd/dd/yyyy", kIsoDateForm},
        {u"ddMMyyyy", kIsoDateForm},
        {u"", kIsoDateForm},
    };
    for (const PatternCase& c : kCases) {
        SCOPED_TRACE(ToUtf8(c.pattern));
        EXPECT_EQ(ShortDateFromWindows(c.pattern), c.form);
    }
}

// The Windows settings read the pattern beside the other items.
TEST(ShortDate, ReadWithTheWindowsLocaleItems) {
    // The third row gives its length, 10 units of pattern, the NUL and 9 units after it, since a
    // view made from the literal alone would end at the NUL. The stub then reports 21 units, yet
    // only those before the first NUL may reach ShortDateFromWindows.
    const PatternCase kCases[] = {
        {u"M/d/yyyy", {DateOrder::kMonthDayYear, u'/', false, false}},
        {u"dd.MM.yyyy", kDmyDot},
        {std::u16string_view(u"dd.MM.yyyy\0 d/M/yyyy", 20), kDmyDot},  // read to its NUL
    };
    for (const PatternCase& c : kCases) {
        SCOPED_TRACE(ToUtf8(c.pattern));
        const TFormatSettings fs =
            SettingsFromLocaleInfo([&](LocaleItem item, char16_t* buffer, int size) {
                // Every other item is answered as unreadable and takes its fallback. The ">="
                // keeps one unit for the terminator: a pattern of 8 units needs a buffer of at
                // least 9.
                if (item != LocaleItem::kShortDate || static_cast<int>(c.pattern.size()) >= size) {
                    return 0;
                }
                std::copy(c.pattern.begin(), c.pattern.end(), buffer);
                buffer[c.pattern.size()] = u'\0';
                // The count includes the terminator, as LocaleInfoFn asks; without the + 1 the
                // reader would drop the last unit of the pattern.
                return static_cast<int>(c.pattern.size()) + 1;
            });
        EXPECT_EQ(fs.ShortDate, c.form);
    }
}

// Starts from the same OddSettings for each form, so that results differ between forms by
// ShortDate alone.
TFormatSettings WithDate(ShortDateForm form) {
    TFormatSettings fs = testing::OddSettings();
    fs.ShortDate = form;
    return fs;
}

// An empty `date` means that the text must be refused.
struct ParseCase {
    std::u16string_view text;
    std::optional<CivilDate> date;
};

// EXPECT_EQ lets the rest of the list run after a failure, and the trace names the text that
// failed.
void ExpectParses(const TFormatSettings& fs, std::initializer_list<ParseCase> cases) {
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text));
        EXPECT_EQ(ParseDate(c.text, fs), c.date);
    }
}

constexpr CivilDate kAugust1{2026, 8, 1};

// An ISO date must be read whatever the user's form is. The last form is the closest to a clash,
// day first with the separator of ISO itself: "26-08-01" could begin with day 26 there, but its
// year has two digits and it is refused.
TEST(ParseDate, IsoInEveryForm) {
    for (const ShortDateForm form : {kMdy, kDmyDot, kDmySlash, kIsoDateForm,
                                     ShortDateForm{DateOrder::kDayMonthYear, u'-', true, true}}) {
        SCOPED_TRACE(static_cast<int>(form.order));
        // Blanks around a date and whatever follows a NUL are dropped, but a blank inside, a sign
        // or a no-break space makes the text no date, and digits and hyphens must be the ASCII
        // ones. 1900 and 2100 have no 29 February, while 2000 and year 0 have one.
        ExpectParses(WithDate(form), {
                                         {u"2026-08-01", kAugust1},
                                         {u"  2026-08-01  ", kAugust1},
                                         {std::u16string_view(u"2026-08-01\0x", 12), kAugust1},
                                         {u"1899-12-31", CivilDate{1899, 12, 31}},
                                         {u"0001-01-01", CivilDate{1, 1, 1}},
                                         {u"0000-02-29", CivilDate{0, 2, 29}},
                                         {u"9999-12-31", CivilDate{9999, 12, 31}},
                                         {u"2000-02-29", CivilDate{2000, 2, 29}},
                                         {u"1900-02-29", std::nullopt},
                                         {u"2100-02-29", std::nullopt},
                                         {u"2023-02-29", std::nullopt},
                                         {u"2024-04-31", std::nullopt},
                                         {u"2024-00-10", std::nullopt},
                                         {u"2024-13-10", std::nullopt},
                                         {u"2024-01-00", std::nullopt},
                                         {u"2024-01-32", std::nullopt},
                                         {u"26-08-01", std::nullopt},
                                         {u"02026-08-01", std::nullopt},
                                         {u"+2026-08-01", std::nullopt},
                                         {u"-2026-08-01", std::nullopt},
                                         {u"2026-08-01T00:00", std::nullopt},
                                         {u"2026 -08-01", std::nullopt},
                                         {u"2026-08-01x", std::nullopt},
                                         {u"\u00A02026-08-01", std::nullopt},
                                         {u"\uFF12\uFF10\uFF12\uFF16-08-01", std::nullopt},
                                         {u"\u0662026-08-01", std::nullopt},
                                         {u"2026\u201108\u201101", std::nullopt},
                                         {u"", std::nullopt},
                                         {u"   ", std::nullopt},
                                         {u"1", std::nullopt},
                                     });
    }
}

TEST(ParseDate, ShortDateOfTheSettings) {
    // Day and month may have one or two digits, the year exactly four. "008/01/2026" and
    // "08/01/02026" fail by width, "02/30/2024" by the calendar.
    ExpectParses(WithDate(kMdy), {
                                     {u"08/01/2026", kAugust1},
                                     {u"8/1/2026", kAugust1},
                                     {u" 8/01/2026 ", kAugust1},
                                     {u"12/31/1899", CivilDate{1899, 12, 31}},
                                     {u"2/29/2024", CivilDate{2024, 2, 29}},
                                     {u"2/29/2023", std::nullopt},
                                     {u"02/30/2024", std::nullopt},
                                     {u"13/01/2026", std::nullopt},  // no thirteenth month
                                     {u"008/01/2026", std::nullopt},
                                     {u"08/01/26", std::nullopt},
                                     {u"08/01/02026", std::nullopt},
                                     {u"08.01.2026", std::nullopt},
                                     {u"08/01-2026", std::nullopt},
                                     {u"/08/01/2026", std::nullopt},
                                     {u"08/01/2026/", std::nullopt},
                                     {u"08//01/2026", std::nullopt},
                                     {u"+8/1/2026", std::nullopt},
                                     {u"8 /1/2026", std::nullopt},
                                 });
    ExpectParses(WithDate(kDmyDot), {
                                        {u"01.08.2026", kAugust1},
                                        {u"1.8.2026", kAugust1},
                                        {u"31.04.2024", std::nullopt},
                                        {u"30.04.2024", CivilDate{2024, 4, 30}},
                                        {u"29.02.1900", std::nullopt},
                                        {u"01/08/2026", std::nullopt},
                                        {u"01.08.26", std::nullopt},
                                    });
    // "08/13/2026" would be 13 August with the month first; with the day first it asks for a
    // thirteenth month and is refused.
    ExpectParses(WithDate(kDmySlash), {
                                          {u"01/08/2026", kAugust1},
                                          {u"13/08/2026", CivilDate{2026, 8, 13}},
                                          {u"08/13/2026", std::nullopt},
                                      });
    ExpectParses(WithDate(ShortDateForm{DateOrder::kYearMonthDay, u'/', true, true}),
                 {
                     {u"2026/08/01", kAugust1},
                     {u"2026/8/1", kAugust1},
                     {u"26/8/1", std::nullopt},
                 });
    // With this form "2026-8-1" is read as the user's short date, though the ISO rule itself wants
    // two digits: the day-first list below refuses the same text.
    ExpectParses(WithDate(kIsoDateForm), {
                                             {u"2026-8-1", kAugust1},
                                             {u"2026-08-1", kAugust1},
                                             {u"1-8-2026", std::nullopt},
                                         });
    // Day first with "-": told from ISO by the width of the first number.
    ExpectParses(WithDate(ShortDateForm{DateOrder::kDayMonthYear, u'-', true, true}),
                 {
                     {u"01-08-2026", kAugust1},
                     {u"1-8-2026", kAugust1},
                     {u"2026-08-01", kAugust1},
                     {u"2026-8-1", std::nullopt},
                 });
}

// Every day of a range of years written in each form reads back as itself.
TEST(DateText, ReadsBackInEveryForm) {
    // The blank as separator, "01 08 2026", checks that trimming takes only the blanks outside the
    // date. The forms without leading zeros check that the shorter texts are read back too.
    const ShortDateForm kForms[] = {
        kMdy,
        kDmyDot,
        kDmySlash,
        kIsoDateForm,
        {DateOrder::kMonthDayYear, u'/', false, false},
        {DateOrder::kDayMonthYear, u'.', false, true},
        {DateOrder::kYearMonthDay, u'/', false, false},
        {DateOrder::kDayMonthYear, u' ', true, true},
    };
    for (const ShortDateForm& form : kForms) {
        SCOPED_TRACE(ToUtf8(DateText(kAugust1, WithDate(form))));
        const TFormatSettings fs = WithDate(form);
        // Stays within years that DateText writes with four digits; a text like "12345-03-15" has
        // five, more than ParseDate takes.
        const std::int64_t first = DaysFromCivil({1, 1, 1});
        const std::int64_t last = DaysFromCivil({9999, 12, 31});
        // A step of 97 days gives 37651 dates for each form instead of 3652059. The 146097 days of
        // a 400-year cycle are not a multiple of 97, so each cycle meets other dates than the one
        // before.
        for (std::int64_t day = first; day <= last; day += 97) {
            const CivilDate date = CivilFromDays(day);
            const std::u16string text = DateText(date, fs);
            // ASSERT_EQ ends the test at the first date that differs, where EXPECT_EQ could print
            // tens of thousands of failures.
            ASSERT_EQ(ParseDate(text, fs), date) << ToUtf8(text);
        }
    }
}

TEST(DateText, LeadingZerosAsTheFormSays) {
    struct Case {
        ShortDateForm form;
        CivilDate date;
        std::u16string_view text;
    };

    // A form without leading zeros still writes two digits where the number has them,
    // "12/31/2026". The year is filled up to four digits, 987 to "0987", and a minus sign stands
    // outside those four, "-0044". A longer year keeps all its digits.
    const Case kCases[] = {
        {kMdy, kAugust1, u"08/01/2026"},
        {{DateOrder::kMonthDayYear, u'/', false, false}, kAugust1, u"8/1/2026"},
        {{DateOrder::kMonthDayYear, u'/', false, false}, {2026, 12, 31}, u"12/31/2026"},
        {{DateOrder::kDayMonthYear, u'.', false, true}, kAugust1, u"1.08.2026"},
        {kDmyDot, {987, 6, 5}, u"05.06.0987"},
        {kIsoDateForm, {5, 1, 1}, u"0005-01-01"},
        {kIsoDateForm, {-44, 3, 15}, u"-0044-03-15"},
        {kIsoDateForm, {12345, 3, 15}, u"12345-03-15"},
    };
    for (const Case& c : kCases) {
        EXPECT_EQ(DateText(c.date, WithDate(c.form)), c.text);
    }
}

}  // namespace
}  // namespace korveline::numtext
