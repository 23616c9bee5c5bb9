#pragma once

#include <string>
#include <string_view>

#include "plot/module_api.h"

namespace korveline::plot {

/// A file that a picture is to be saved to.
struct PictureFile {
    std::u16string name;         ///< as the file functions hold names (files/file_name.h)
    KorvelinePlotFormat format;  ///< what its ending asks for
};

/// The file `name` names, checked before anything is drawn. Throws files::EInOutError for
/// a name that Save refuses ("Invalid file name - <name>"), and std::runtime_error for a
/// name without a known ending:
///   "Cannot plot to <name>: the file name must end in .svg, .png or .pdf"
PictureFile CheckPictureFile(std::u16string_view name);

/// Writes `bytes`, a picture drawn for `file` (DrawPictureFile), to the file by the one
/// writer of every saved file, files::SaveFile: whatever Save keeps of a file it replaces
/// (its links, owner, bits, attributes), a picture keeps too; what Save refuses, it
/// refuses, with the same message (files::EInOutError).
void SavePictureFile(const PictureFile& file, const std::string& bytes);

}  // namespace korveline::plot
