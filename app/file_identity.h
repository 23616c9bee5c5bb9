#pragma once

#include <string_view>

namespace korveline::app {

/// What the file system says of the names the window is given, for the questions Save asks.

/// Whether `name` names an existing regular file (or a link to one): not a new name, a
/// folder or a device.
bool IsExistingFile(std::u16string_view name);

/// Whether `name` and `other` name one existing file, by the same path, by another path to
/// it, or through a link (their canonical paths are equal). An empty name names no file.
bool IsSameFile(std::u16string_view name, std::u16string_view other);

}  // namespace korveline::app
