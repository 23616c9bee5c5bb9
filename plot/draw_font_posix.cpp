// The picture's font on Linux: fontconfig finds it for Cairo.
#include <fontconfig/fontconfig.h>

#include "plot/draw_font.h"

namespace korveline::plot {

const char* PictureFontFamily() {
    return "DejaVu Sans";
}

void ReleaseFonts() {
    FcFini();
}

}  // namespace korveline::plot
