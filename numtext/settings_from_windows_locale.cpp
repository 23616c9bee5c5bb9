#include "numtext/settings_from_windows_locale.h"

#include <array>
#include <optional>
#include <string_view>

#include "numtext/int_parse.h"
#include "numtext/short_date.h"

namespace korveline::numtext {

namespace {

// The value of `item` read into a buffer of N units, without its terminator; nothing
// when the query fails (the value does not fit, or cannot be read).
template <std::size_t N>
std::optional<std::u16string> Query(const LocaleInfoFn& query, LocaleItem item) {
    std::array<char16_t, N> buffer{};
    const int written = query(item, buffer.data(), static_cast<int>(N));
    if (written <= 0 || written > static_cast<int>(N)) {
        return std::nullopt;
    }
    // The count includes the terminator; a value is never read past it.
    const std::u16string_view text(buffer.data(), static_cast<std::size_t>(written - 1));
    return std::u16string(text.substr(0, text.find(u'\0')));
}

char16_t Separator(const LocaleInfoFn& query, LocaleItem item, char16_t fallback) {
    const std::optional<std::u16string> text = Query<2>(query, item);
    if (!text) {
        return fallback;
    }
    return text->empty() ? u'\0' : (*text)[0];
}

std::uint8_t Number(const LocaleInfoFn& query, LocaleItem item) {
    // The numbers are short texts; a buffer as large as the currency's never cuts one.
    const std::optional<std::u16string> text = Query<256>(query, item);
    if (!text) {
        return 0;
    }
    const std::optional<std::int32_t> value = ParseInt(*text);
    return value ? static_cast<std::uint8_t>(static_cast<std::uint32_t>(*value) & 0xFFu) : 0;
}

}  // namespace

TFormatSettings SettingsFromLocaleInfo(const LocaleInfoFn& query) {
    TFormatSettings fs;
    fs.DecimalSeparator = Separator(query, LocaleItem::kDecimal, u'.');
    fs.ThousandSeparator = Separator(query, LocaleItem::kThousand, u',');
    fs.CurrencyString = Query<256>(query, LocaleItem::kCurrency).value_or(std::u16string());
    fs.CurrencyFormat = Number(query, LocaleItem::kCurrencyFormat);
    fs.NegCurrFormat = Number(query, LocaleItem::kNegCurrFormat);
    fs.CurrencyDecimals = Number(query, LocaleItem::kCurrencyDigits);
    fs.ShortDate =
        ShortDateFromWindows(Query<256>(query, LocaleItem::kShortDate).value_or(std::u16string()));
    return fs;
}

}  // namespace korveline::numtext
