/*
 * Checks how the answers of a Windows-style locale query become settings, with an in-memory map in
 * place of a real locale. Each table row supplies item texts, FakeLocale turns them into a query
 * callback, and SettingsFromLocaleInfo calls it to build the settings that are compared with the
 * row. The last test passes its own callback, which answers nothing and records the buffer size
 * offered for each item. Those sizes explain several table rows, since a value that does not fit
 * is reported like a missing one.
 */
#include "numtext/settings_from_windows_locale.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "testing/expect_settings.h"

namespace korveline::numtext {
namespace {

// A locale as GetLocaleInfoW answers for it: the value and its terminator when they fit
// the buffer, 0 when they do not or when the locale has no such item.
class FakeLocale {
public:
    explicit FakeLocale(std::map<LocaleItem, std::u16string> items) : items_(std::move(items)) {}

    // The callback captures this, not a copy of the map, so the FakeLocale must outlive every use
    // of it.
    LocaleInfoFn Query() const {
        return [this](LocaleItem item, char16_t* buffer, int size) {
            const auto found = items_.find(item);
            if (found == items_.end()) {
                return 0;
            }
            const std::u16string& value = found->second;
            // The size includes the terminator: a buffer of 2 holds one unit, and u".." needs 3.
            // An empty value needs 1 and returns 1, which keeps it distinct from the 0 of a
            // failure.
            if (static_cast<int>(value.size()) + 1 > size) {
                return 0;  // ERROR_INSUFFICIENT_BUFFER
            }
            std::copy(value.begin(), value.end(), buffer);
            buffer[value.size()] = u'\0';
            return static_cast<int>(value.size()) + 1;
        };
    }

private:
    std::map<LocaleItem, std::u16string> items_;
};

// All six parameters have the same type, so a swapped pair would still compile; the order matches
// the expected fields of Case. No short date is supplied, which is why the rows expect
// kIsoDateForm.
std::map<LocaleItem, std::u16string> Items(std::u16string decimal, std::u16string thousand,
                                           std::u16string currency, std::u16string format,
                                           std::u16string negative, std::u16string digits) {
    return {{LocaleItem::kDecimal, decimal},        {LocaleItem::kThousand, thousand},
            {LocaleItem::kCurrency, currency},      {LocaleItem::kCurrencyFormat, format},
            {LocaleItem::kNegCurrFormat, negative}, {LocaleItem::kCurrencyDigits, digits}};
}

struct Case {
    const char* name;
    std::map<LocaleItem, std::u16string> items;
    char16_t decimal;
    char16_t thousand;
    std::u16string currency;
    std::uint8_t format;
    std::uint8_t negative;
    std::uint8_t digits;
};

TEST(LocaleInfo, SettingsFollowTheItemsByTheirRules) {
    // With its terminator, the first text exactly fills the 256-unit currency buffer; the second
    // needs 257 and cannot be read.
    const std::u16string k255(255, u'\u00A4');
    const std::u16string k256(256, u'\u00A4');
    // Number texts may have leading blanks and a $ or 0x prefix, but a trailing blank makes them
    // invalid. Parsed values keep their low 8 bits: 300 - 256 = 44, and -1 becomes 255.
    const Case kCases[] = {
        {"en-US", Items(u".", u",", u"$", u"0", u"0", u"2"), u'.', u',', u"$", 0, 0, 2},
        {"de-DE", Items(u",", u".", u"\u20AC", u"3", u"8", u"2"), u',', u'.', u"\u20AC", 3, 8, 2},
        {"fr-FR", Items(u",", u"\u00A0", u"\u20AC", u"3", u"15", u"2"), u',', u'\u00A0', u"\u20AC",
         3, 15, 2},
        {"empty separators give NUL", Items(u"", u"", u"", u"0", u"0", u"0"), u'\0', u'\0', u"", 0,
         0, 0},
        {"two-character separators do not fit", Items(u"..", u"''", u"$", u"1", u"1", u"1"), u'.',
         u',', u"$", 1, 1, 1},
        {"a surrogate pair does not fit",
         Items(u"\U0001F600", u"\U0001F600", u"\U0001F600", u"2", u"5", u"3"), u'.', u',',
         u"\U0001F600", 2, 5, 3},
        {"255 units of currency fit", Items(u".", u",", k255, u"0", u"0", u"2"), u'.', u',', k255,
         0, 0, 2},
        {"256 units of currency do not", Items(u".", u",", k256, u"0", u"0", u"2"), u'.', u',', u"",
         0, 0, 2},
        {"numbers by the integer parse", Items(u".", u",", u"$", u"  3", u"$F", u"0x12"), u'.',
         u',', u"$", 3, 15, 18},
        {"rejected numbers give 0", Items(u".", u",", u"$", u"3 ", u"1.5", u"x"), u'.', u',', u"$",
         0, 0, 0},
        {"numbers kept in 8 bits", Items(u".", u",", u"$", u"256", u"300", u"-1"), u'.', u',', u"$",
         0, 44, 255},
        {"items that cannot be read", {}, u'.', u',', u"", 0, 0, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const FakeLocale locale(c.items);
        testing::ExpectSettings(
            SettingsFromLocaleInfo(locale.Query()),
            {c.decimal, c.thousand, c.currency, c.format, c.negative, c.digits, kIsoDateForm});
    }
}

// Each item is asked for once, through the buffer its rule names.
TEST(LocaleInfo, BufferSizes) {
    std::map<LocaleItem, int> sizes;
    SettingsFromLocaleInfo([&](LocaleItem item, char16_t*, int size) {
        sizes[item] = size;
        // Zero means the item could not be read, so the buffer is left unwritten.
        return 0;
    });
    // Separators get room for one unit and the terminator, the other items for 255 and the
    // terminator. Comparing whole maps also fails on an item that is missing or unexpected.
    const std::map<LocaleItem, int> expected = {
        {LocaleItem::kDecimal, 2},         {LocaleItem::kThousand, 2},
        {LocaleItem::kCurrency, 256},      {LocaleItem::kCurrencyFormat, 256},
        {LocaleItem::kNegCurrFormat, 256}, {LocaleItem::kCurrencyDigits, 256},
        {LocaleItem::kShortDate, 256}};
    EXPECT_EQ(sizes, expected);
}

}  // namespace
}  // namespace korveline::numtext
