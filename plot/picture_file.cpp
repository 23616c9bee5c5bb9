#include "plot/picture_file.h"

#include <stdexcept>

#include "files/file_name.h"
#include "files/save_file.h"
#include "plot/file_format.h"

namespace korveline::plot {

PictureFile CheckPictureFile(std::u16string_view name) {
    files::CheckedFileName(name);
    // The endings are ASCII, which the name for a message keeps as it is.
    const std::optional<KorvelinePlotFormat> format = PlotFormatOf(files::DisplayFileName(name));
    if (!format) {
        throw std::runtime_error("Cannot plot to " + files::DisplayFileName(name)
                                 + ": the file name must end in .svg, .png or .pdf");
    }
    return {std::u16string(name), *format};
}

void SavePictureFile(const PictureFile& file, const std::string& bytes) {
    files::SaveFile(file.name, [&](const files::WriteBytesFn& write) { write(bytes); });
}

}  // namespace korveline::plot
