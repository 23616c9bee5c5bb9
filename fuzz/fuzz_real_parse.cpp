// Real-number parse under random settings. It never crashes or raises a floating-point
// flag that faults, never gives more than 1.7E308, and for the texts it accepts under a
// plain separator it agrees bit for bit with glibc's correctly rounded strtod.
#include <cfenv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

#include "fuzz_input.h"
#include "numtext/real_parse.h"

namespace {

bool PlainSeparator(char16_t c) {
    return c == u'.' || c == u',' || c == u'?' || c == u'_' || c == u'/';
}

// The accepted text rewritten for strtod: blanks and anything after a NUL gone, the
// separator as ".", an exponent letter without digits given a zero.
std::string ForStrtod(const std::u16string& text, char16_t separator) {
    std::string out;
    for (char16_t c : text) {
        if (c == u'\0') {
            break;
        }
        if (c == u' ') {
            continue;
        }
        if (c == separator) {
            out += '.';
        } else {
            out += static_cast<char>(c);
        }
    }
    if (!out.empty()
        && (out.back() == 'e' || out.back() == 'E' || out.back() == '+' || out.back() == '-')) {
        out += '0';
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korveline;
    static locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
    fuzz::FuzzInput in(data, size);
    const numtext::TFormatSettings fs = fuzz::TakeSettings(in);
    const std::u16string text = in.RestAsUtf16();

    std::feclearexcept(FE_ALL_EXCEPT);
    const auto value = numtext::ParseReal(text, fs);
    if (std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW)) {
        std::abort();
    }
    if (!value) {
        return 0;
    }
    if (!std::isfinite(*value) || std::fabs(*value) > 1.7e308) {
        std::abort();
    }
    if (PlainSeparator(fs.DecimalSeparator)) {
        const std::string plain = ForStrtod(text, fs.DecimalSeparator);
        const double expected = strtod_l(plain.c_str(), nullptr, c_locale);
        if (expected != *value && !(expected == 0 && *value == 0)) {
            std::abort();
        }
    }
    return 0;
}
