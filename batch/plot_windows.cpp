// plot on Windows: the pictures are drawn with Cairo, which this build does not have.
#include <stdexcept>

#include "batch/plot.h"

namespace korveline::batch {

void PlotCommand(const table::CellTable&, const numtext::TFormatSettings&, std::u16string_view,
                 const table::ShowMessageFn&) {
    throw std::runtime_error("Pictures are not available in this build of korveline-batch");
}

}  // namespace korveline::batch
