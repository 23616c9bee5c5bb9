#pragma once

#include <optional>
#include <string_view>

// The numbers that header examples write: literals joined by arithmetic, valued as C++
// would value them.

namespace korveline::testing {

/// A number as C++ arithmetic gives it, for literals joined by + - * / with parentheses,
/// a unary minus and nextafter(a, b): integer literals (decimal or 0x) stay whole numbers,
/// floating literals are doubles unless suffixed L, and each operation takes the wider
/// kind. Nothing when the text is no such expression.
struct ExampleNumber {
    enum class Kind { kInteger, kDouble, kLongDouble };
    Kind kind = Kind::kInteger;
    long double value = 0;
};

/// The value of `text` as NumberOf reads it; the examples give the kind, then the value.
///   NumberOf("-100 + 110 / 4")       -> integer, -73
///   NumberOf("0.5L + 0.25L")         -> long double, 0.75L
///   NumberOf("1 + 0.5")              -> double, 1.5
///   NumberOf("0xA0")                 -> integer, 160
///   NumberOf("nextafter(1.0, 2)")    -> double, 1.0000000000000002
///   NumberOf("1 +")                  -> nothing
std::optional<ExampleNumber> NumberOf(std::string_view text);

}  // namespace korveline::testing
