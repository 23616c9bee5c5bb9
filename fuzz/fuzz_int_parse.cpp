// Integer parse over any UTF-16 text: never crashes, and whatever it accepts reads back
// from its own decimal text.
#include <cstdint>
#include <cstdlib>

#include "fuzz_input.h"
#include "numtext/int_parse.h"
#include "numtext/real_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korveline;
    fuzz::FuzzInput in(data, size);
    const std::u16string text = in.RestAsUtf16();
    const auto value = numtext::ParseInt(text);
    if (value) {
        const auto again = numtext::ParseInt(numtext::IntText(*value));
        if (!again || *again != *value) {
            std::abort();
        }
    }
    return 0;
}
