#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "table/file_system.h"
#include "table/write_bytes.h"

namespace korveline::table {

/// Gives a file's whole contents, in order, to `write` (in as many pieces as it likes).
using ProduceBytesFn = std::function<void(const WriteBytesFn& write)>;

/// The one writer of every file the programs save, the table's and the pictures' alike:
/// writes what `produce` gives to the file `file_name`, whose bytes `path` are what
/// CheckedFileName gave for it, by SafeSave (safe_save.h). So every file is saved by the
/// same rules: never is its previous contents lost, nor its owner, group, permission bits
/// (set-id bits too), ACL, extended attributes or hard links; a symbolic link stays and
/// the file it names is written; a target that may not be written stays as it was.
/// Throws EInOutError with Save's messages (file_error.h) for a failure.
void SaveFile(std::u16string_view file_name, const std::string& path, const ProduceBytesFn& produce,
              FileSystem& fs = RealFileSystem());

}  // namespace korveline::table
