#pragma once

#include <cstdint>
#include <string_view>

namespace korveline::numtext {

/// The order of a short date's three numbers.
enum class DateOrder : std::uint8_t {
    kMonthDayYear,  ///< 08/01/2026
    kDayMonthYear,  ///< 01.08.2026
    kYearMonthDay,  ///< 2026-08-01
};

/// The user's short date form: three numbers in `order` with one `separator` between
/// them, as the regional settings' short date writes a day. Dates are read with one or two
/// digits for day and month and four for the year whatever the form says; they are
/// written with a leading zero where the form asks for one, and always four year digits
/// (a form with a two-digit year reads and writes four).
struct ShortDateForm {
    DateOrder order = DateOrder::kMonthDayYear;
    char16_t separator = u'/';
    bool two_digit_day = true;    ///< written "08" rather than "8"
    bool two_digit_month = true;  ///< written "01" rather than "1"
    bool operator==(const ShortDateForm&) const = default;
};

/// The form of a pattern that is not three numbers with one separator (a month or day
/// name, an era, other text before, between or after the numbers, two separators that
/// differ): year, month and day with "-" and two digits, the ISO form, which every locale
/// reads anyway. ja_JP's "%Y年%m月%d日" and hu_HU's "%Y. %m. %d." give it.
inline constexpr ShortDateForm kIsoDateForm{DateOrder::kYearMonthDay, u'-', true, true};

/// The form of a POSIX date pattern (`nl_langinfo(D_FMT)` of LC_TIME, decoded to UTF-16):
/// the pattern must be exactly three conversions, day (%d, %e), month (%m) and year (%Y,
/// %y), each once, with one UTF-16 unit between the first and the second and the same
/// unit between the second and the third; %D stands for "%m/%d/%y" and %F for
/// "%Y-%m-%d". The flags "-" and "_" (and %e) write a day or month without a leading
/// zero; "0", "^", "#", a field width and the E and O modifiers change nothing. Any other
/// pattern gives kIsoDateForm.
///   ShortDateFromPosix(u"%m/%d/%Y")  -> month-day-year, u"/", two digits    (en_US)
///   ShortDateFromPosix(u"%d.%m.%Y")  -> day-month-year, u".", two digits    (de_DE)
///   ShortDateFromPosix(u"%m/%d/%y")  -> month-day-year, u"/", two digits    (C)
///   ShortDateFromPosix(u"%-d/%-m/%y") -> day-month-year, u"/", one digit
///   ShortDateFromPosix(u"%Y年%m月%d日") -> year-month-day, u"-", two digits (ja_JP)
ShortDateForm ShortDateFromPosix(std::u16string_view pattern);

/// The form of a Windows short date pattern (LOCALE_SSHORTDATE): exactly three fields,
/// day (d or dd), month (M or MM) and year (y, yy, yyyy or more), each once, with one
/// UTF-16 unit between the first and the second and the same unit between the second and
/// the third; a single d or M writes that number without a leading zero. Any other
/// pattern (ddd, MMM, an era g, quoted text) gives kIsoDateForm.
///   ShortDateFromWindows(u"M/d/yyyy")   -> month-day-year, u"/", one digit   (en-US)
///   ShortDateFromWindows(u"dd.MM.yyyy") -> day-month-year, u".", two digits  (de-DE)
///   ShortDateFromWindows(u"dd/MM/yyyy") -> day-month-year, u"/", two digits  (fr-FR)
///   ShortDateFromWindows(u"yyyy/MM/dd") -> year-month-day, u"/", two digits  (ja-JP)
///   ShortDateFromWindows(u"d.M.yyyy 'г.'") -> year-month-day, u"-", two digits (bg-BG)
ShortDateForm ShortDateFromWindows(std::u16string_view pattern);

}  // namespace korveline::numtext
