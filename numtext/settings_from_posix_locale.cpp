#include "numtext/settings_from_posix_locale.h"

#include <climits>
#include <cstddef>
#include <cstdint>

#include "numtext/short_date.h"
#include "numtext/utf.h"

namespace korveline::numtext {

namespace {

constexpr std::size_t kMaxCurrencyUnits = 255;

// A separator must be exactly one UTF-16 unit once decoded: U+202F (three UTF-8 bytes)
// fits, a two-character separator does not.
char16_t SeparatorFromItem(const std::string& item, char16_t fallback) {
    const std::u16string units = FromUtf8(item);
    if (units.empty()) {
        return u'\0';
    }
    return units.size() == 1 ? units[0] : fallback;
}

// Whether the symbol precedes the number: 1 yes, 0 no, -1 not known.
int Precedes(int item) {
    return item == 0 || item == 1 ? item : -1;
}

// Whether a space separates symbol and number: 1 yes, 0 no, -1 not known. Value 2 puts
// the space next to the sign in C, which the fixed layouts can only show as a space
// between symbol and number.
int Spaced(int item) {
    if (item == 0) {
        return 0;
    }
    return item == 1 || item == 2 ? 1 : -1;
}

std::uint8_t CurrencyFormatFrom(int cs_precedes, int sep_by_space) {
    const int precedes = Precedes(cs_precedes);
    const int spaced = Spaced(sep_by_space);
    if (precedes < 0 || spaced < 0) {
        return 0;
    }
    // Sn, nS, S n, n S.
    static constexpr std::uint8_t kFormats[2][2] = {{1, 0}, {3, 2}};
    return kFormats[spaced][precedes];
}

std::uint8_t NegCurrFormatFrom(int cs_precedes, int sep_by_space, int sign_posn) {
    const int precedes = Precedes(cs_precedes);
    const int spaced = Spaced(sep_by_space);
    if (precedes < 0 || spaced < 0 || sign_posn < 0 || sign_posn > 4) {
        return 0;
    }
    // Rows: sign position 0 to 4. Columns: symbol first unspaced, symbol last unspaced,
    // symbol first spaced, symbol last spaced.
    static constexpr std::uint8_t kFormats[5][4] = {
        {0, 4, 14, 15},  // parentheses
        {1, 5, 9, 8},    // sign first
        {3, 7, 11, 10},  // sign last
        {1, 6, 9, 13},   // sign before the symbol
        {2, 7, 12, 10},  // sign after the symbol
    };
    const int column = spaced * 2 + (precedes == 1 ? 0 : 1);
    return kFormats[sign_posn][column];
}

}  // namespace

TFormatSettings SettingsFromItems(const LocaleItems& items) {
    TFormatSettings fs;
    fs.DecimalSeparator = SeparatorFromItem(items.decimal_point, u'.');
    fs.ThousandSeparator = SeparatorFromItem(items.thousands_sep, u',');
    fs.CurrencyString = FromUtf8(items.currency_symbol);
    if (fs.CurrencyString.size() > kMaxCurrencyUnits) {
        fs.CurrencyString.clear();
    }
    // CHAR_MAX is C's "not known"; a negative count means nothing either.
    fs.CurrencyDecimals = items.frac_digits >= 0 && items.frac_digits < CHAR_MAX
                              ? static_cast<std::uint8_t>(items.frac_digits)
                              : std::uint8_t{0};
    fs.CurrencyFormat = CurrencyFormatFrom(items.p_cs_precedes, items.p_sep_by_space);
    fs.NegCurrFormat =
        NegCurrFormatFrom(items.n_cs_precedes, items.n_sep_by_space, items.n_sign_posn);
    fs.ShortDate = ShortDateFromPosix(FromUtf8(items.d_fmt));
    return fs;
}

}  // namespace korveline::numtext
