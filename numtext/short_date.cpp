/*
 * Reduces a date pattern, in POSIX or Windows syntax, to the order, separator and leading zeros
 * that dates are read and written with. Each of the two readers walks its own syntax once and adds
 * pieces, fields and single units of literal text, to a local list; FormOf then judges that list
 * by one set of rules for both. A reader does not reject a name or an era itself but adds a kOther
 * piece, which fits no accepted order, so the judgement gives kIsoDateForm. Nothing is kept
 * between calls.
 */
#include "numtext/short_date.h"

#include <optional>
#include <vector>

namespace korveline::numtext {

namespace {

// One piece of a pattern: a number field or one unit of literal text.
struct Piece {
    enum class Kind { kDay, kMonth, kYear, kText, kOther };
    Kind kind = Kind::kOther;
    // Set for years and text as well, where FormOf does not look at it.
    bool two_digits = true;  // a day or month written with a leading zero
    char16_t text = 0;       // kText: the unit
};

// The form of the pieces when they are exactly field, unit, field, same unit, field,
// with a day, a month and a year; kIsoDateForm otherwise.
ShortDateForm FormOf(const std::vector<Piece>& pieces) {
    using Kind = Piece::Kind;
    // The size is tested first, since the tests after it index up to piece 4. "%d. %m. %y" has
    // seven pieces, because each dot and each blank is one, and ends here.
    if (pieces.size() != 5 || pieces[1].kind != Kind::kText || pieces[3].kind != Kind::kText
        || pieces[1].text != pieces[3].text) {
        return kIsoDateForm;
    }
    const Kind first = pieces[0].kind;
    const Kind second = pieces[2].kind;
    const Kind third = pieces[4].kind;
    ShortDateForm form;
    if (first == Kind::kMonth && second == Kind::kDay && third == Kind::kYear) {
        form.order = DateOrder::kMonthDayYear;
    } else if (first == Kind::kDay && second == Kind::kMonth && third == Kind::kYear) {
        form.order = DateOrder::kDayMonthYear;
    } else if (first == Kind::kYear && second == Kind::kMonth && third == Kind::kDay) {
        form.order = DateOrder::kYearMonthDay;
    } else {
        return kIsoDateForm;
    }
    const char16_t separator = pieces[1].text;
    if (separator >= u'0' && separator <= u'9') {
        return kIsoDateForm;  // the numbers could not be told apart
    }
    form.separator = separator;
    // The order matched above holds exactly one day and one month, so both flags are set here,
    // each on its own: "%e.%m.%Y" gives an unpadded day and a padded month.
    for (const Piece& piece : pieces) {
        if (piece.kind == Kind::kDay) {
            form.two_digit_day = piece.two_digits;
        } else if (piece.kind == Kind::kMonth) {
            form.two_digit_month = piece.two_digits;
        }
    }
    return form;
}

// One piece per unit, so that two units between fields raise the count past five instead of
// passing as one separator.
void AddText(std::vector<Piece>& pieces, std::u16string_view text) {
    for (const char16_t unit : text) {
        pieces.push_back({Piece::Kind::kText, true, unit});
    }
}

}  // namespace

ShortDateForm ShortDateFromPosix(std::u16string_view pattern) {
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < pattern.size();) {
        if (pattern[i] != u'%') {
            AddText(pieces, pattern.substr(i, 1));
            ++i;
            continue;
        }
        ++i;
        // Flags, a width and a modifier before the conversion letter.
        bool padded = true;
        // The last padding flag wins, so "%-0d" is padded again. In "%02d" this loop takes the "0"
        // as a flag and leaves the "2" to the width loop.
        while (i < pattern.size()
               && (pattern[i] == u'-' || pattern[i] == u'_' || pattern[i] == u'0'
                   || pattern[i] == u'^' || pattern[i] == u'#')) {
            if (pattern[i] == u'-' || pattern[i] == u'_') {
                padded = false;
            } else if (pattern[i] == u'0') {
                padded = true;
            }
            ++i;
        }
        while (i < pattern.size() && pattern[i] >= u'0' && pattern[i] <= u'9') {
            ++i;
        }
        if (i < pattern.size() && (pattern[i] == u'E' || pattern[i] == u'O')) {
            ++i;
        }
        // "%m/%d/%" ends here; without the test the switch would read past the view.
        if (i == pattern.size()) {
            return kIsoDateForm;
        }
        switch (pattern[i++]) {
            case u'd':
                pieces.push_back({Piece::Kind::kDay, padded, 0});
                break;
            case u'e':  // the day padded with a blank: written without a leading zero
                pieces.push_back({Piece::Kind::kDay, false, 0});
                break;
            case u'm':
                pieces.push_back({Piece::Kind::kMonth, padded, 0});
                break;
            case u'Y':
            case u'y':
                pieces.push_back({Piece::Kind::kYear, true, 0});
                break;
            case u'D':
                pieces.push_back({Piece::Kind::kMonth, true, 0});
                AddText(pieces, u"/");
                pieces.push_back({Piece::Kind::kDay, true, 0});
                AddText(pieces, u"/");
                pieces.push_back({Piece::Kind::kYear, true, 0});
                break;
            case u'F':
                pieces.push_back({Piece::Kind::kYear, true, 0});
                AddText(pieces, u"-");
                pieces.push_back({Piece::Kind::kMonth, true, 0});
                AddText(pieces, u"-");
                pieces.push_back({Piece::Kind::kDay, true, 0});
                break;
            case u'%':
                AddText(pieces, u"%");
                break;
            default:
                pieces.push_back({Piece::Kind::kOther, true, 0});
                break;
        }
    }
    return FormOf(pieces);
}

ShortDateForm ShortDateFromWindows(std::u16string_view pattern) {
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < pattern.size();) {
        const char16_t letter = pattern[i];
        // A run of one letter is one field: "yyyy" gives one year, not four.
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == letter) {
            ++run;
        }
        if (letter == u'd' || letter == u'M') {
            // ddd and dddd are the day's name, MMM and MMMM the month's.
            const Piece::Kind kind = letter == u'd' ? Piece::Kind::kDay : Piece::Kind::kMonth;
            // A run of 1 keeps the kind with two_digits false, a run of 2 sets it true, and from 3
            // on the field is a name.
            pieces.push_back({run <= 2 ? kind : Piece::Kind::kOther, run == 2, 0});
        } else if (letter == u'y') {
            pieces.push_back({Piece::Kind::kYear, true, 0});
        } else if (letter == u'g' || letter == u'\'') {
            // The text between the quotes is still read like the rest of the pattern; the kOther
            // piece of a quote alone settles the result, whatever the others are.
            pieces.push_back({Piece::Kind::kOther, true, 0});  // an era, quoted text
        } else {
            AddText(pieces, pattern.substr(i, run));
        }
        i += run;
    }
    return FormOf(pieces);
}

}  // namespace korveline::numtext
