#pragma once

#include <string>
#include <string_view>

namespace korveline::batch {

/// The file name that a FILE argument (load, save) stands for, as the table's file
/// functions take it: the argument's bytes read as UTF-8, without escapes.
///   FileNameFromArgument("a.tsv")        -> u"a.tsv"
///   FileNameFromArgument("\xE2\x82\xAC") -> u"\u20AC"
std::u16string FileNameFromArgument(std::string_view argument);

}  // namespace korveline::batch
