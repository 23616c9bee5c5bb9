#pragma once

// The boundary between the programs and their drawing module, which links Cairo and is
// loaded only when a picture is drawn (korveline-batch's plot, the window's picture), so
// that nothing else loads Cairo and the libraries it needs. Plain C types only: the two
// sides may carry different copies of the C++ runtime.

#include <stddef.h>

extern "C" {

/// The picture formats the module writes.
enum KorvelinePlotFormat { kKorvelinePlotSvg = 0, kKorvelinePlotPng = 1, kKorvelinePlotPdf = 2 };

/// A point of the curve or of the table: the discount rate in per cent and the present
/// value. A curve point whose value is not finite breaks the curve there.
struct KorvelinePlotPoint {
    double rate;
    double value;
};

/// A tick on an axis: where it is (a rate or a value) and its label (UTF-8).
struct KorvelinePlotTick {
    double at;
    const char* label;
};

/// A rate of return, marked where the curve crosses zero, with its label (UTF-8), and
/// whether the present value rises through it (non-zero) or falls: the label goes to the
/// side of the marker that the curve leaves free.
struct KorvelinePlotRate {
    double rate;
    const char* label;
    int rising;
};

/// Everything the picture shows; the texts are UTF-8, the axis ranges are those of the
/// plotting area (rate_low < rate_high, value_low < value_high).
struct KorvelinePlot {
    int format;  ///< a KorvelinePlotFormat
    const char* title;
    const char* rate_title;
    const char* value_title;
    double rate_low;
    double rate_high;
    double value_low;
    double value_high;
    const KorvelinePlotPoint* curve;
    size_t curve_count;
    const KorvelinePlotPoint* table;
    size_t table_count;
    const KorvelinePlotRate* rates;
    size_t rate_count;
    const KorvelinePlotTick* rate_ticks;
    size_t rate_tick_count;
    const KorvelinePlotTick* value_ticks;
    size_t value_tick_count;
};

/// Receives the picture's bytes in order; returns 0 to go on, anything else to stop.
typedef int (*KorvelinePlotWriteFn)(void* closure, const unsigned char* data, size_t length);

/// Draws `plot` at kPlotWidth x kPlotHeight and passes the file's bytes to `write`.
/// Returns 0 on success; otherwise writes a one-line reason (UTF-8, NUL-terminated, cut to
/// `error_size`) to `error`.
typedef int (*KorvelinePlotDrawFn)(const struct KorvelinePlot* plot, KorvelinePlotWriteFn write,
                                   void* closure, char* error, size_t error_size);

/// Draws `plot` (its `format` is not read) laid out for `width` x `height` pixels into
/// `pixels`, a caller's buffer of `height` rows of `stride` bytes, each pixel 32 bits in
/// the machine's byte order, 0xAARRGGBB with premultiplied alpha (Cairo's ARGB32, Qt's
/// QImage::Format_ARGB32_Premultiplied); every pixel is painted. `stride` is at least
/// 4 * width and a multiple of 4. Returns 0 on success, or 1 with a reason as
/// KorvelinePlotDrawFn does.
typedef int (*KorvelinePlotDrawPixelsFn)(const struct KorvelinePlot* plot, unsigned char* pixels,
                                         int width, int height, int stride, char* error,
                                         size_t error_size);

/// Gives back the caches that Cairo and fontconfig keep for the life of the process: for
/// a process that draws no more and in which nothing else uses fontconfig (korveline-batch
/// after plot; never the window, whose toolkit uses fontconfig too).
typedef void (*KorvelinePlotReleaseFn)(void);

}  // extern "C"

namespace korveline::plot {

/// The file name of the drawing module and the names of its entry points, a
/// KorvelinePlotDrawFn, a KorvelinePlotDrawPixelsFn and a KorvelinePlotReleaseFn.
inline constexpr const char* kPlotModuleName = "korveline-plot.so";
inline constexpr const char* kPlotDrawSymbol = "korveline_plot_draw";
inline constexpr const char* kPlotDrawPixelsSymbol = "korveline_plot_draw_pixels";
inline constexpr const char* kPlotReleaseSymbol = "korveline_plot_release";

/// The picture's size in points (SVG and PDF) or pixels (PNG) in a file, and the plotting
/// area's margins within a picture of width W and height H: a rate r lies at x = left +
/// (r - rate_low) / (rate_high - rate_low) * (W - left - kPlotRight), a value v at
/// y = kPlotTop + (value_high - v) / (value_high - value_low) * (H - kPlotTop -
/// kPlotBottom). The left margin `left` is a whole number, at least kPlotLeft, widened to
/// hold the widest value label beside the value axis's title (up to half the width).
/// Pixels smaller than kPlotMinWidth x kPlotMinHeight get the picture laid out for that
/// size and scaled down to fit, so that its margins always leave a plotting area.
inline constexpr int kPlotWidth = 800;
inline constexpr int kPlotHeight = 500;
inline constexpr int kPlotMinWidth = 400;
inline constexpr int kPlotMinHeight = 250;
inline constexpr int kPlotLeft = 110;
inline constexpr int kPlotRight = 30;
inline constexpr int kPlotTop = 50;
inline constexpr int kPlotBottom = 60;

/// The curve's colour, as 0xRRGGBB, and the rate markers'.
inline constexpr unsigned kPlotCurveColour = 0x1F5FBF;
inline constexpr unsigned kPlotRateColour = 0xD02020;

}  // namespace korveline::plot
