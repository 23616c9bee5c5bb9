/*
 * Builds a text from a format in one left-to-right scan. At each position the loop tries the
 * directives in turn; PutArgument checks the argument's kind, appends its text and steps the
 * shared argument cursor. `used` carries the outcome: the units consumed, or 0 when nothing was
 * replaced, and then a single unit is copied.
 */
#include "numtext/format_text.h"

#include <cassert>

#include "numtext/real_text.h"

namespace korveline::numtext {

namespace {

// The text of one directive's argument; a missing argument or one of the wrong kind is a
// programming error, which in a release build leaves the directive as it stands.
template <typename T, typename Write>
bool PutArgument(std::u16string& out, const FormatArg*& next, const FormatArg* end, Write write) {
    assert(next != end && std::holds_alternative<T>(*next));
    if (next == end) {
        return false;
    }
    const T* value = std::get_if<T>(next);
    if (value == nullptr) {
        return false;
    }
    // The cursor moves only on success, so a directive left as text uses up no argument.
    ++next;
    out += write(*value);
    return true;
}

}  // namespace

std::u16string FormatText(std::u16string_view format, std::initializer_list<FormatArg> args,
                          const TFormatSettings& fs) {
    std::u16string out;
    out.reserve(format.size() + 32);
    const FormatArg* next = args.begin();
    const FormatArg* const end = args.end();
    std::size_t i = 0;
    while (i < format.size()) {
        const std::u16string_view rest = format.substr(i);
        std::size_t used = 0;
        // Both signs are consumed together, so "%%d" gives "%d" and takes no argument.
        if (rest.starts_with(u"%%")) {
            out += u'%';
            used = 2;
        } else if (rest.starts_with(u"%d")) {
            used = PutArgument<std::int32_t>(out, next, end, IntText) ? 2 : 0;
        } else if (rest.starts_with(u"%.0f")) {
            used = PutArgument<long double>(out, next, end,
                                            [&](long double v) { return FixedText(v, 0, fs); })
                       ? 4
                       : 0;
        } else if (rest.starts_with(u"%.2f")) {
            used = PutArgument<long double>(out, next, end,
                                            [&](long double v) { return FixedText(v, 2, fs); })
                       ? 4
                       : 0;
        } else if (rest.starts_with(u"%m")) {
            used = PutArgument<long double>(out, next, end,
                                            [&](long double v) { return MoneyText(v, fs); })
                       ? 2
                       : 0;
        }
        // After a refused "%.2f" only the "%" is copied here; the next rounds copy ".2f" as
        // ordinary text.
        if (used == 0) {
            out += format[i];
            used = 1;
        }
        i += used;
    }
    // Surplus arguments are a programming error too; a release build ignores them.
    assert(next == end);
    return out;
}

}  // namespace korveline::numtext
