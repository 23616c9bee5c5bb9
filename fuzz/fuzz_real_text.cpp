// General, fixed and money texts over random 80-bit bit patterns and random settings:
// every finite value gives a text, and the general text of a value below 1.7E308 reads
// back through the real parse to the double nearest the value rounded to 15 significant
// digits (worked out here from glibc's exact printf, independently of the program's own
// digit code).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

#include "fuzz_input.h"
#include "numtext/real_parse.h"
#include "numtext/real_text.h"

namespace {

// A separator the general text can use without making its output ambiguous.
bool ReadableSeparator(char16_t c) {
    return c != u'\0' && c != u' ' && c != u'+' && c != u'-' && c != u'E' && c != u'e'
           && !(c >= u'0' && c <= u'9');
}

// |x| to 18 significant digits, ties to even on the exact value, then cut to 15 with ties
// away from zero on the 18-digit form; the result as a C-locale decimal text.
std::string RoundedTo15(long double x, locale_t c_locale) {
    char buf[64];
    locale_t old = uselocale(c_locale);
    std::snprintf(buf, sizeof buf, "%.17Le", fabsl(x));
    uselocale(old);
    // buf: d.ddddddddddddddddde[+-]X
    std::string digits;
    digits += buf[0];
    digits.append(buf + 2, 17);
    int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    std::string kept = digits.substr(0, 15);
    if (digits[15] >= '5') {
        int i = 14;
        while (i >= 0 && kept[static_cast<std::size_t>(i)] == '9') {
            kept[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i < 0) {
            kept.insert(kept.begin(), '1');
            kept.pop_back();
            ++exponent;
        } else {
            ++kept[static_cast<std::size_t>(i)];
        }
    }
    return std::string(x < 0 ? "-" : "") + kept.substr(0, 1) + "." + kept.substr(1) + "e"
           + std::to_string(exponent);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korveline;
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    fuzz::FuzzInput in(data, size);
    // The 80-bit pattern: 64-bit significand, then sign and exponent.
    const std::uint64_t significand = in.Take<std::uint64_t>();
    const std::uint16_t sign_exponent = in.Take<std::uint16_t>();
    long double value = 0;
    std::memcpy(&value, &significand, 8);
    std::memcpy(reinterpret_cast<char*>(&value) + 8, &sign_exponent, 2);
    const numtext::TFormatSettings fs = fuzz::TakeSettings(in);
    const bool explicit_one = (significand >> 63) != 0;
    const bool zero_exponent = (sign_exponent & 0x7FFF) == 0;
    if (explicit_one == zero_exponent) {
        return 0;  // unnormals and pseudo-denormals: no arithmetic makes them
    }
    if (!std::isfinite(value)) {
        return 0;
    }

    const std::u16string general = numtext::GeneralText(value, fs);
    const std::u16string fixed0 = numtext::FixedText(value, 0, fs);
    const std::u16string fixed2 = numtext::FixedText(value, 2, fs);
    const std::u16string money = numtext::MoneyText(value, fs);
    if (general.empty() || fixed0.empty() || fixed2.empty()) {
        std::abort();
    }
    if (money.empty() && fs.CurrencyString.empty()) {
        std::abort();
    }

    if (fabsl(value) < 1.7e308L && ReadableSeparator(fs.DecimalSeparator)) {
        const auto back = numtext::ParseReal(general, fs);
        if (!back) {
            std::abort();
        }
        const double expected = strtod_l(RoundedTo15(value, c_locale).c_str(), nullptr, c_locale);
        if (*back != expected && !(*back == 0 && expected == 0)) {
            std::abort();
        }
    }
    return 0;
}
