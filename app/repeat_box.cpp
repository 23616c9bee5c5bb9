/*
 * Converts the box's text between QString and std::u16string, unit for unit.
 */
#include "app/repeat_box.h"

#include "app/qt_text.h"

namespace korveline::app {

std::u16string RepeatBox::Text() const {
    return FromQString(text());
}

void RepeatBox::SetText(std::u16string_view text) {
    setText(ToQString(text));
}

}  // namespace korveline::app
