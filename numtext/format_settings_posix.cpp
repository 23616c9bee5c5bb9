// The regional settings on POSIX: the process locale from the environment, its items
// read through localeconv() and decoded from its codesets by iconv.
#include "numtext/format_settings_posix.h"

#include <cerrno>
#include <clocale>
#include <cstddef>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>

#include "numtext/format_settings.h"

namespace korveline::numtext {

namespace {

// An iconv descriptor, closed when it goes out of scope.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}

    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    ~Converter() {
        if (Valid()) {
            iconv_close(cd_);
        }
    }

    bool Valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    iconv_t Get() const { return cd_; }

private:
    iconv_t cd_;
};

bool IsUtf8Name(std::string_view codeset) {
    return codeset == "UTF-8" || codeset == "utf-8" || codeset == "UTF8" || codeset == "utf8";
}

}  // namespace

std::string LocaleTextToUtf8(std::string_view text, const char* codeset) {
    if (text.empty() || codeset == nullptr || *codeset == '\0' || IsUtf8Name(codeset)) {
        return std::string(text);
    }
    const Converter converter("UTF-8", codeset);
    if (!converter.Valid()) {
        return std::string(text);  // a codeset iconv does not know: read as UTF-8
    }
    std::string in(text);
    // A byte of a legacy codeset becomes at most four UTF-8 bytes.
    std::string out(in.size() * 4 + 4, '\0');
    char* in_ptr = in.data();
    std::size_t in_left = in.size();
    char* out_ptr = out.data();
    std::size_t out_left = out.size();
    while (in_left > 0) {
        if (iconv(converter.Get(), &in_ptr, &in_left, &out_ptr, &out_left)
            != static_cast<std::size_t>(-1)) {
            continue;
        }
        if (errno != EILSEQ && errno != EINVAL) {
            return std::string(text);  // no room: cannot happen with four bytes per byte
        }
        // A byte the codeset does not define reads as U+FFFD, as invalid UTF-8 does.
        static constexpr char kReplacement[] = "\xEF\xBF\xBD";
        if (out_left < 3) {
            return std::string(text);
        }
        std::memcpy(out_ptr, kReplacement, 3);
        out_ptr += 3;
        out_left -= 3;
        ++in_ptr;
        --in_left;
    }
    out.resize(out.size() - out_left);
    return out;
}

LocaleItems CurrentLocaleItems() {
    const std::lconv* conv = std::localeconv();
    // Each category's texts are in the codeset of the locale that category comes from,
    // which need not be UTF-8 (de_DE@euro gives the euro sign as the byte A4).
    const std::string numeric_codeset = nl_langinfo(_NL_NUMERIC_CODESET);
    const std::string monetary_codeset = nl_langinfo(_NL_MONETARY_CODESET);
    LocaleItems items;
    items.decimal_point = LocaleTextToUtf8(conv->decimal_point, numeric_codeset.c_str());
    items.thousands_sep = LocaleTextToUtf8(conv->thousands_sep, numeric_codeset.c_str());
    items.currency_symbol = LocaleTextToUtf8(conv->currency_symbol, monetary_codeset.c_str());
    items.frac_digits = conv->frac_digits;
    items.p_cs_precedes = conv->p_cs_precedes;
    items.p_sep_by_space = conv->p_sep_by_space;
    items.n_cs_precedes = conv->n_cs_precedes;
    items.n_sep_by_space = conv->n_sep_by_space;
    items.n_sign_posn = conv->n_sign_posn;
    items.d_fmt = LocaleTextToUtf8(nl_langinfo(D_FMT), nl_langinfo(_NL_TIME_CODESET));
    return items;
}

TFormatSettings ReadUserSettings() {
    // When the environment names a locale that does not exist, setlocale leaves the
    // process in the "C" locale, and its settings are read instead.
    std::setlocale(LC_ALL, "");
    return SettingsFromItems(CurrentLocaleItems());
}

std::string_view UserSettingsSource() {
    return "of the locale (LC_ALL, LC_NUMERIC, LC_MONETARY, LC_TIME, LANG)";
}

}  // namespace korveline::numtext
