/*
 * Builds a date's text by appending day, month and year to one string in the order the short date
 * form gives, with one digit writer padding all three.
 */
#include "numtext/date_text.h"

#include <cstdlib>

#include "numtext/short_date.h"

namespace korveline::numtext {

namespace {

// `value` (0 or more) in decimal, with leading zeros to at least `width` digits.
void AppendNumber(std::u16string& out, int value, int width) {
    char16_t digits[16];
    int count = 0;
    // The body runs once even for 0, so zero still gives a digit; 987 is stored as 7, 8, 9 and
    // read backwards below.
    do {
        digits[count++] = static_cast<char16_t>(u'0' + value % 10);
        value /= 10;
    } while (value > 0);
    // The width pads but never cuts: at width 4, 987 gets one zero and 12026 none.
    for (int i = count; i < width; ++i) {
        out += u'0';
    }
    while (count > 0) {
        out += digits[--count];
    }
}

}  // namespace

std::u16string DateText(const CivilDate& date, const TFormatSettings& fs) {
    const ShortDateForm& form = fs.ShortDate;
    std::u16string out;
    // Each lambda appends to `out` when called, so call order is text order.
    const auto day = [&] { AppendNumber(out, date.day, form.two_digit_day ? 2 : 1); };
    const auto month = [&] { AppendNumber(out, date.month, form.two_digit_month ? 2 : 1); };
    const auto year = [&] {
        // The sign must precede the padding: year -5 gives -0005.
        if (date.year < 0) {
            out += u'-';
        }
        AppendNumber(out, std::abs(date.year), 4);
    };
    switch (form.order) {
        case DateOrder::kMonthDayYear:
            month();
            out += form.separator;
            day();
            out += form.separator;
            year();
            break;
        case DateOrder::kDayMonthYear:
            day();
            out += form.separator;
            month();
            out += form.separator;
            year();
            break;
        case DateOrder::kYearMonthDay:
            year();
            out += form.separator;
            month();
            out += form.separator;
            day();
            break;
    }
    return out;
}

}  // namespace korveline::numtext
