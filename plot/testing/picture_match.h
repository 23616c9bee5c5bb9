#pragma once

// Whether two drawings of one profile show the same: the same plotting area, curve, rate
// markers, table points, zero line and grid, and labels in the same places. Pixels drawn
// by two renderers (Cairo's text through fontconfig and FreeType on Linux, through GDI on
// Windows) differ at the edges of every glyph and by a pixel or two in where a text ends,
// so each part is compared within a tolerance of its own; what the labels say is compared
// from the PDF's text, not from pixels.

#include <cstdint>
#include <string>
#include <vector>

namespace korveline::plot::testing {

/// A picture's pixels as Cairo and the drawing module hold them: `height` rows of `stride`
/// bytes, each pixel 32 bits in the machine's byte order, 0xAARRGGBB (opaque).
struct Pixels {
    const unsigned char* data = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;
};

/// How far apart the parts of two pictures may lie and still be the same part.
/// The plotting area's sides, the rate markers' centres and the grid lines: a pixel.
inline constexpr int kPlacementTolerance = 1;
/// A pixel of the curve, the zero line or a table point has its like in the other picture
/// within this many pixels ...
inline constexpr int kLineTolerance = 1;
/// ... for at least this share of them.
inline constexpr double kLineShare = 0.98;
/// A pixel of a label's text has text of the other picture within this many pixels ...
inline constexpr int kTextTolerance = 3;
/// ... for at least this share of each label's pixels.
inline constexpr double kTextShare = 0.9;

/// What differs between `a` and `b` in what they show, one line a difference naming the
/// part and where it is; empty where they show the same within the tolerances above.
/// Pictures of different sizes differ in that alone.
std::vector<std::string> PictureDifferences(const Pixels& a, const Pixels& b);

}  // namespace korveline::plot::testing
