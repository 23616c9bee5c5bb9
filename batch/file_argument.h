#pragma once

#include <string>
#include <string_view>

namespace korveline::batch {

/// The file name that a FILE argument (load, save, plot) stands for, as the file
/// functions take it: the argument's bytes, without escapes, held by the one file-name
/// rule (files::FileNameFromBytes), so that a name that is not UTF-8 passes unchanged.
///   FileNameFromArgument("a.tsv")          -> u"a.tsv"
///   FileNameFromArgument("\xE2\x82\xAC")   -> u"\u20AC"
///   FileNameFromArgument("caf\xE9.tsv")    -> u"caf\xDCE9.tsv"
/// On Windows the arguments are UTF-16, handed on as generalized UTF-8 (a lone surrogate
/// as its own three-byte form), and read back to the same UTF-16 name
/// (numtext::FromWtf8, file_argument_windows.cpp).
std::u16string FileNameFromArgument(std::string_view argument);

}  // namespace korveline::batch
