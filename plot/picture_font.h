#pragma once

#include <cstddef>

namespace korveline::plot {

/// The font file of the picture's texts that the Windows build carries (DejaVu Sans,
/// from Debian's fonts-dejavu-core, the font the Linux build draws with), generated into
/// the build (picture_font_data.cpp.in), and its size in bytes.
extern const unsigned char kPictureFontData[];
extern const std::size_t kPictureFontSize;

}  // namespace korveline::plot
