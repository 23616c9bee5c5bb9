/*
 * Punctuates error messages for display.
 */
#include "numtext/display_text.h"

namespace korveline::numtext {

std::u16string DisplayText(std::u16string_view message) {
    std::u16string text(message);
    // Tests emptiness before back(); "?" (U+003F) also gains a stop.
    if (!text.empty() && text.back() > u'.') {
        text += u'.';
    }
    return text;
}

}  // namespace korveline::numtext
