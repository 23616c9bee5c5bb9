/*
 * Passes the box's text between Qt's QString and the UTF-16 strings its callers use.
 */
#include "app/edit_box.h"

#include "app/qt_text.h"

namespace korveline::app {

std::u16string Edit::Text() const {
    return FromQString(text());
}

void Edit::SetText(std::u16string_view text) {
    setText(ToQString(text));
}

}  // namespace korveline::app
