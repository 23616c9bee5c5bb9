// File names on POSIX: a name is its bytes.
#include "files/file_name.h"

namespace korveline::files {

std::optional<NativeName> PlatformFileName(std::u16string_view name) {
    return FileNameToBytes(name);
}

}  // namespace korveline::files
