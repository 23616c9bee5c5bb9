#include "plot/picture_file.h"

#include <stdexcept>

#include "plot/file_format.h"
#include "table/file_name.h"
#include "table/save_file.h"

namespace korveline::plot {

PictureFile CheckPictureFile(std::u16string_view name) {
    table::CheckedFileName(name);
    // The endings are ASCII, which the name for a message keeps as it is.
    const std::optional<KorvelinePlotFormat> format = PlotFormatOf(table::DisplayFileName(name));
    if (!format) {
        throw std::runtime_error("Cannot plot to " + table::DisplayFileName(name)
                                 + ": the file name must end in .svg, .png or .pdf");
    }
    return {std::u16string(name), *format};
}

void SavePictureFile(const PictureFile& file, const std::string& bytes) {
    table::SaveFile(file.name, [&](const table::WriteBytesFn& write) { write(bytes); });
}

}  // namespace korveline::plot
