#pragma once

// The font of the picture's texts, as the drawing (draw.cpp) finds it on each platform:
// through fontconfig on Linux (draw_font_posix.cpp), carried by the program on Windows
// (draw_font_windows.cpp).

namespace korveline::plot {

/// The family the picture's texts are drawn in (UTF-8), for cairo_select_font_face:
/// "DejaVu Sans" on both: on Linux as fontconfig finds it (the nearest where it is
/// missing), on Windows the copy the program carries (picture_font.h), which Cairo's
/// Windows font support draws with (the system's message font where GDI refuses it).
const char* PictureFontFamily();

/// Gives back the caches of the font library for the life of the process (fontconfig's);
/// for a process that draws no more and in which nothing else uses them.
void ReleaseFonts();

}  // namespace korveline::plot
