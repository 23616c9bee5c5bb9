#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "numtext/format_settings.h"

namespace korveline::fuzz {

/// Takes typed values off the front of the fuzzer's bytes; past the end it gives zeros.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    template <typename T>
    T Take() {
        T value{};
        const std::size_t n = sizeof(T) < size_ ? sizeof(T) : size_;
        std::memcpy(&value, data_, n);
        data_ += n;
        size_ -= n;
        return value;
    }

    /// The rest of the bytes, read as UTF-16 units (an odd last byte is dropped).
    std::u16string RestAsUtf16() {
        std::u16string text(size_ / 2, u'\0');
        std::memcpy(text.data(), data_, text.size() * 2);
        data_ += size_;
        size_ = 0;
        return text;
    }

    /// A UTF-16 text of at most `max_units` units, its length taken from the input.
    std::u16string TakeText(std::size_t max_units) {
        std::size_t n = Take<std::uint8_t>() % (max_units + 1);
        if (n * 2 > size_) {
            n = size_ / 2;
        }
        std::u16string text(n, u'\0');
        std::memcpy(text.data(), data_, n * 2);
        data_ += n * 2;
        size_ -= n * 2;
        return text;
    }

    const std::uint8_t* data() const { return data_; }

    std::size_t size() const { return size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

/// Regional settings chosen by the input: any separators (NUL and non-ASCII included),
/// any currency text, any format numbers.
inline numtext::TFormatSettings TakeSettings(FuzzInput& in) {
    numtext::TFormatSettings fs;
    fs.DecimalSeparator = in.Take<char16_t>();
    fs.ThousandSeparator = in.Take<char16_t>();
    fs.CurrencyFormat = in.Take<std::uint8_t>();
    fs.NegCurrFormat = in.Take<std::uint8_t>();
    fs.CurrencyDecimals = in.Take<std::uint8_t>();
    fs.CurrencyString = in.TakeText(8);
    return fs;
}

}  // namespace korveline::fuzz
