#pragma once

#include <functional>
#include <string_view>

namespace korveline::table {

/// Shows one text to the user and returns when it has been seen: the window's modal
/// message box, or a line on standard error in the batch program.
using ShowMessageFn = std::function<void(std::u16string_view text)>;

}  // namespace korveline::table
