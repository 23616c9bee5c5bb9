#include "batch/plot.h"

#include <optional>
#include <string>

#include "batch/interruption.h"
#include "plot/drawing.h"
#include "plot/picture.h"
#include "plot/picture_file.h"

namespace korveline::batch {

namespace {

// Gives the drawing's caches back when the drawing is done, however it ended:
// korveline-batch draws one picture at most per command and nothing else in it uses them.
class ReleaseAfterDrawing {
public:
    ReleaseAfterDrawing() = default;
    ReleaseAfterDrawing(const ReleaseAfterDrawing&) = delete;
    ReleaseAfterDrawing& operator=(const ReleaseAfterDrawing&) = delete;

    ~ReleaseAfterDrawing() { plot::ReleaseDrawing(); }
};

}  // namespace

void PlotCommand(const table::CellTable& table, const numtext::TFormatSettings& fs,
                 std::u16string_view name, const table::ShowMessageFn& show_message) {
    const plot::PictureFile file = plot::CheckPictureFile(name);
    const std::optional<plot::PlotPicture> picture = plot::MakePlotPicture(table, fs, show_message);
    if (!picture) {
        return;
    }
    std::string bytes;
    {
        const ReleaseAfterDrawing release;
        bytes = plot::DrawPictureFile(*picture, file.format);
    }
    RunUninterrupted([&] { plot::SavePictureFile(file, bytes); });
}

}  // namespace korveline::batch
