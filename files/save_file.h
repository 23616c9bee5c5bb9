#pragma once

#include <string_view>

#include "files/file_system.h"
#include "files/write_bytes.h"

namespace korveline::files {

/// The one writer of every file the programs save, on both platforms, the table's and
/// the pictures' alike: writes what `produce` gives to the file `file_name` by SafeSave
/// (safe_save.h). So every file is saved by the same rules: never is its previous contents
/// lost, nor its owner, group, permission bits (set-id bits too), ACL, extended
/// attributes or hard links; a symbolic link stays and the file it names is written; a
/// target that may not be written stays as it was. Throws EInOutError with Save's
/// messages (file_error.h) for a refused name (CheckedFileName) or a failure.
void SaveFile(std::u16string_view file_name, const ProduceBytesFn& produce,
              FilePort& port = RealFileSystem());

}  // namespace korveline::files
