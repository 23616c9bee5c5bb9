#include "app/file_identity.h"

#include <QFileInfo>

#include "app/qt_text.h"

namespace korveline::app {

bool IsExistingFile(std::u16string_view name) {
    return QFileInfo(ToQString(name)).isFile();
}

bool IsSameFile(std::u16string_view name, std::u16string_view other) {
    if (name.empty() || other.empty()) {
        return false;
    }
    // Equal QFileInfos of existing files name the same file (by canonical path).
    return QFileInfo(ToQString(name)) == QFileInfo(ToQString(other));
}

}  // namespace korveline::app
