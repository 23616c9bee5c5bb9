#pragma once

#include <string>
#include <string_view>

#include <QString>
#include <QStringView>

namespace korveline::app {

/// The QString holding exactly the UTF-16 units of `text`, NUL characters included.
///   ToQString(u"a\0b"sv) -> u"a\0b"  (all 3 units, the NUL too)
inline QString ToQString(std::u16string_view text) {
    return QStringView(text.data(), static_cast<qsizetype>(text.size())).toString();
}

/// Replaces `out` with the UTF-16 units of `text`, NUL characters included.
inline void AssignFromQString(const QString& text, std::u16string& out) {
    out.assign(reinterpret_cast<const char16_t*>(text.utf16()),
               static_cast<std::size_t>(text.size()));
}

/// The UTF-16 units of `text`, NUL characters included.
inline std::u16string FromQString(const QString& text) {
    std::u16string out;
    AssignFromQString(text, out);
    return out;
}

}  // namespace korveline::app
