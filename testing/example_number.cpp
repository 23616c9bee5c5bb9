/*
 * Evaluates a short C++ arithmetic expression by recursive descent. NumberOf trims the text and
 * hands it to a reader that starts at Sum; Sum joins Products, a Product joins Unary operands, and
 * Unary ends in a Literal or goes back to Sum for a parenthesis or a nextafter argument. They
 * share one position that only moves forward, and a failure travels up as an empty optional.
 */
#include "testing/example_number.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "testing/example_literal.h"

namespace korveline::testing {
namespace {

// A small recursive-descent reader for NumberOf.
class NumberReader {
public:
    explicit NumberReader(std::string_view text) : text_(text) {}

    // Works once per reader, as the position is not reset. Text left over fails the whole
    // expression: "1 2" reads 1, stops at the 2 and gives nothing.
    std::optional<ExampleNumber> Read() {
        std::optional<ExampleNumber> value = Sum();
        Skip();
        if (!value || pos_ != text_.size()) {
            return std::nullopt;
        }
        return value;
    }

private:
    using Kind = ExampleNumber::Kind;

    static ExampleNumber Combine(const ExampleNumber& a, const ExampleNumber& b, char op) {
        ExampleNumber r;
        // Kind is declared from narrow to wide, so the larger enumerator is the wider kind;
        // reordering the enumerators would change this result.
        r.kind = std::max(a.kind, b.kind);
        if (r.kind == Kind::kInteger) {
            // Whole numbers go back to long long so that division truncates: in "-100 + 110 / 4"
            // the quotient is 27, not 27.5, and the sum -73.
            const auto x = static_cast<long long>(a.value);
            const auto y = static_cast<long long>(b.value);
            const long long v = op == '+' ? x + y : op == '-' ? x - y : op == '*' ? x * y : x / y;
            r.value = static_cast<long double>(v);
        } else if (r.kind == Kind::kDouble) {
            const auto x = static_cast<double>(a.value);
            const auto y = static_cast<double>(b.value);
            r.value = op == '+' ? x + y : op == '-' ? x - y : op == '*' ? x * y : x / y;
        } else {
            const long double x = a.value;
            const long double y = b.value;
            r.value = op == '+' ? x + y : op == '-' ? x - y : op == '*' ? x * y : x / y;
        }
        return r;
    }

    void Skip() {
        while (pos_ < text_.size() && text_[pos_] == ' ') {
            ++pos_;
        }
    }

    bool Take(char c) {
        Skip();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    // Operands of `operand` joined by the operators in `ops`, left to right.
    std::optional<ExampleNumber> Chain(std::string_view ops,
                                       std::optional<ExampleNumber> (NumberReader::*operand)()) {
        std::optional<ExampleNumber> left = (this->*operand)();
        while (left) {
            Skip();
            // The end is tested first, so text_[pos_] is read only within the text. A character
            // outside ops, such as ')' or ',', is left for the caller.
            if (pos_ == text_.size() || ops.find(text_[pos_]) == std::string_view::npos) {
                break;
            }
            const char op = text_[pos_++];
            const std::optional<ExampleNumber> right = (this->*operand)();
            // Folding into left groups from the left: "10 - 4 - 3" becomes 6, then 3. A missing
            // right operand empties left, which ends the loop.
            left = right ? std::optional(Combine(*left, *right, op)) : std::nullopt;
        }
        return left;
    }

    std::optional<ExampleNumber> Sum() { return Chain("+-", &NumberReader::Product); }

    std::optional<ExampleNumber> Product() { return Chain("*/", &NumberReader::Unary); }

    std::optional<ExampleNumber> Unary() {
        if (Take('-')) {
            // The sign belongs to the operand and leaves its kind alone: "-2 * 3" negates 2 before
            // multiplying, and "--2" is 2.
            std::optional<ExampleNumber> value = Unary();
            if (value) {
                value->value = -value->value;
            }
            return value;
        }
        if (Take('(')) {
            std::optional<ExampleNumber> value = Sum();
            return Take(')') ? value : std::nullopt;
        }
        Skip();
        if (text_.substr(pos_, 10) == "nextafter(") {
            pos_ += 10;
            const std::optional<ExampleNumber> from = Sum();
            if (!Take(',')) {
                return std::nullopt;
            }
            const std::optional<ExampleNumber> to = Sum();
            if (!from || !to || !Take(')')) {
                return std::nullopt;
            }
            // The result is a double whatever the kinds of the arguments, so an integer 2 can be
            // the bound for 1.0.
            return ExampleNumber{Kind::kDouble, std::nextafter(static_cast<double>(from->value),
                                                               static_cast<double>(to->value))};
        }
        return Literal();
    }

    std::optional<ExampleNumber> Literal() {
        const std::size_t start = pos_;
        // A sign joins the literal only right after an exponent's e, so "1e-3" is one literal; in
        // "0xE+1" the E is a digit, the + stays an operator and the sum is 15.
        while (pos_ < text_.size()
               && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.'
                   || ((text_[pos_] == '+' || text_[pos_] == '-') && pos_ > start
                       && (text_[pos_ - 1] == 'e' || text_[pos_ - 1] == 'E')
                       && text_.substr(start, 2) != "0x"))) {
            ++pos_;
        }
        // A copy, because the strto functions need a terminating null, which a view does not
        // promise.
        std::string literal(text_.substr(start, pos_ - start));
        if (literal.empty()) {
            return std::nullopt;
        }
        ExampleNumber number;
        char* end = nullptr;
        if (literal.size() > 2 && (literal[1] == 'x' || literal[1] == 'X')) {
            number.value = static_cast<long double>(std::strtoull(literal.c_str(), &end, 16));
        } else if (literal.find_first_of(".eE") == std::string::npos) {
            number.value = static_cast<long double>(std::strtoull(literal.c_str(), &end, 10));
        } else if (literal.back() == 'L' || literal.back() == 'l') {
            literal.pop_back();
            number.kind = Kind::kLongDouble;
            number.value = std::strtold(literal.c_str(), &end);
        } else {
            number.kind = Kind::kDouble;
            number.value = std::strtod(literal.c_str(), &end);
        }
        // The conversion must use up the whole literal: "1.5f" stops at the f and gives nothing.
        if (end != literal.c_str() + literal.size()) {
            return std::nullopt;
        }
        return number;
    }

    std::string_view text_;
    // Never exceeds text_.size(), which Unary relies on: substr throws for a start beyond the end.
    std::size_t pos_ = 0;
};

}  // namespace

std::optional<ExampleNumber> NumberOf(std::string_view text) {
    return NumberReader(TrimBlanks(text)).Read();
}

}  // namespace korveline::testing
