#include "numtext/date_parse.h"

#include <cstddef>

#include "numtext/short_date.h"

namespace korveline::numtext {

namespace {

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// Reads `min` to `max` ASCII digits at `p` as a number, moving `p` past them; nothing
// (and `p` where it was) when there are fewer than `min` or more than `max`.
std::optional<int> ReadDigits(const char16_t*& p, const char16_t* end, int min, int max) {
    const char16_t* q = p;
    int value = 0;
    int count = 0;
    while (q != end && IsDigit(*q)) {
        if (++count > max) {
            return std::nullopt;
        }
        value = value * 10 + (*q - u'0');
        ++q;
    }
    if (count < min) {
        return std::nullopt;
    }
    p = q;
    return value;
}

// Three numbers with `separator` between them, the first of `widths[0]` to `widths[1]`
// digits and so on; the whole of [p, end) must be used.
struct Numbers {
    int first = 0;
    int second = 0;
    int third = 0;
};

std::optional<Numbers> ReadNumbers(const char16_t* p, const char16_t* end, char16_t separator,
                                   const int (&widths)[3][2]) {
    int values[3] = {};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            if (p == end || *p != separator) {
                return std::nullopt;
            }
            ++p;
        }
        const std::optional<int> value = ReadDigits(p, end, widths[i][0], widths[i][1]);
        if (!value) {
            return std::nullopt;
        }
        values[i] = *value;
    }
    if (p != end) {
        return std::nullopt;
    }
    return Numbers{values[0], values[1], values[2]};
}

std::optional<CivilDate> Valid(const CivilDate& date) {
    return IsValidDate(date) ? std::optional(date) : std::nullopt;
}

}  // namespace

std::optional<CivilDate> ParseDate(std::u16string_view text, const TFormatSettings& fs) {
    // The text up to its first NUL, without the blanks around it.
    const std::u16string_view whole = text.substr(0, text.find(u'\0'));
    const std::size_t first = whole.find_first_not_of(u' ');
    if (first == std::u16string_view::npos) {
        return std::nullopt;
    }
    const std::u16string_view date = whole.substr(first, whole.find_last_not_of(u' ') + 1 - first);
    const char16_t* const begin = date.data();
    const char16_t* const end = begin + date.size();

    static constexpr int kIsoWidths[3][2] = {{4, 4}, {2, 2}, {2, 2}};
    if (const std::optional<Numbers> iso = ReadNumbers(begin, end, u'-', kIsoWidths)) {
        return Valid({iso->first, iso->second, iso->third});
    }
    const ShortDateForm& form = fs.ShortDate;
    static constexpr int kYearFirst[3][2] = {{4, 4}, {1, 2}, {1, 2}};
    static constexpr int kYearLast[3][2] = {{1, 2}, {1, 2}, {4, 4}};
    const bool year_first = form.order == DateOrder::kYearMonthDay;
    const std::optional<Numbers> numbers =
        ReadNumbers(begin, end, form.separator, year_first ? kYearFirst : kYearLast);
    if (!numbers) {
        return std::nullopt;
    }
    switch (form.order) {
        case DateOrder::kMonthDayYear:
            return Valid({numbers->third, numbers->first, numbers->second});
        case DateOrder::kDayMonthYear:
            return Valid({numbers->third, numbers->second, numbers->first});
        case DateOrder::kYearMonthDay:
            break;
    }
    return Valid({numbers->first, numbers->second, numbers->third});
}

}  // namespace korveline::numtext
