// File names on Windows: a name is its UTF-16 units, and the names of devices name no
// file.
#include "files/file_name.h"

namespace korveline::files {

std::optional<NativeName> PlatformFileName(std::u16string_view name) {
    if (IsReservedDeviceName(name)) {
        return std::nullopt;
    }
    return NativeName(name.begin(), name.end());
}

}  // namespace korveline::files
