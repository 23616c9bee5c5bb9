#include "plot/picture_file.h"

#include <stdexcept>

#include "plot/file_format.h"
#include "table/file_name.h"
#include "table/save_file.h"

namespace korveline::plot {

PictureFile CheckPictureFile(std::u16string_view name) {
    std::string path = table::CheckedFileName(name);
    const std::optional<KorvelinePlotFormat> format = PlotFormatOf(path);
    if (!format) {
        throw std::runtime_error("Cannot plot to " + table::DisplayFileName(name)
                                 + ": the file name must end in .svg, .png or .pdf");
    }
    return {std::u16string(name), std::move(path), *format};
}

void SavePictureFile(const PictureFile& file, const std::string& bytes) {
    table::SaveFile(file.name, [&](const table::WriteBytesFn& write) { write(bytes); });
}

}  // namespace korveline::plot
