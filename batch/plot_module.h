#pragma once

// The boundary between korveline-batch and its drawing module, which links Cairo and is
// loaded only when the plot command runs, so that every other command starts without
// loading Cairo and the libraries it needs. Plain C types only: the two sides may carry
// different copies of the C++ runtime.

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

/// A rate of return, marked where the curve crosses zero, with its label (UTF-8).
struct KorvelinePlotRate {
    double rate;
    const char* label;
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

/// Draws `plot` and passes the file's bytes to `write`. Returns 0 on success; otherwise
/// writes a one-line reason (UTF-8, NUL-terminated, cut to `error_size`) to `error`.
typedef int (*KorvelinePlotDrawFn)(const struct KorvelinePlot* plot, KorvelinePlotWriteFn write,
                                   void* closure, char* error, size_t error_size);

}  // extern "C"

namespace korveline::batch {

/// The file name of the drawing module and the name of its one entry point, a
/// KorvelinePlotDrawFn.
inline constexpr const char* kPlotModuleName = "korveline-plot.so";
inline constexpr const char* kPlotDrawSymbol = "korveline_plot_draw";

/// The picture's size in points (SVG and PDF) or pixels (PNG), and the plotting area's
/// margins within it: a rate r lies at x = left + (r - rate_low) / (rate_high - rate_low) *
/// (kPlotWidth - left - kPlotRight), a value v at y = kPlotTop + (value_high - v) /
/// (value_high - value_low) * (kPlotHeight - kPlotTop - kPlotBottom). The left margin
/// `left` is a whole number, at least kPlotLeft, widened to hold the widest value label
/// beside the value axis's title (up to half the width).
inline constexpr int kPlotWidth = 800;
inline constexpr int kPlotHeight = 500;
inline constexpr int kPlotLeft = 110;
inline constexpr int kPlotRight = 30;
inline constexpr int kPlotTop = 50;
inline constexpr int kPlotBottom = 60;

/// The curve's colour, as 0xRRGGBB, and the rate markers'.
inline constexpr unsigned kPlotCurveColour = 0x1F5FBF;
inline constexpr unsigned kPlotRateColour = 0xD02020;

}  // namespace korveline::batch
