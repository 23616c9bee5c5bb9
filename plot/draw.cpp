// The drawing module: draws a KorvelinePlot with Cairo, which writes SVG, PNG and PDF and
// paints pixels from the one drawing. On Linux built as a module of its own and loaded only
// when a picture is drawn (KORVELINE_PLOT_MODULE); on Windows linked into the programs.
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>

#include "plot/draw_font.h"
#include "plot/module_api.h"

// The entry points: what the loader finds in the module, or what the program links.
#if KORVELINE_PLOT_MODULE
#define KORVELINE_PLOT_ENTRY extern "C" __attribute__((visibility("default")))
#else
#define KORVELINE_PLOT_ENTRY extern "C"
#endif

namespace {

using korveline::plot::kPlotBottom;
using korveline::plot::kPlotHeight;
using korveline::plot::kPlotLeft;
using korveline::plot::kPlotMinHeight;
using korveline::plot::kPlotMinWidth;
using korveline::plot::kPlotRight;
using korveline::plot::kPlotTop;
using korveline::plot::kPlotWidth;

void SetColour(cairo_t* cr, unsigned rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

// The greys of the grid, of the texts and the frame, and of the table's points.
constexpr double kGridGrey = 0.88;
constexpr double kInkGrey = 0.2;
constexpr double kPointGrey = 0.1;

void SetGrey(cairo_t* cr, double grey) {
    cairo_set_source_rgb(cr, grey, grey, grey);
}

// The sizes of the texts, and where the titles lie from the picture's edges.
constexpr double kTitleFontSize = 18;
constexpr double kTickFontSize = 12;
constexpr double kAxisTitleFontSize = 13;
constexpr double kRateLabelFontSize = 12;
constexpr double kTitleY = 14;
constexpr double kValueTitleX = 16;
constexpr double kRateTitleFromBottom = 8;
// The room between a rate tick's label and the plotting area.
constexpr double kTickLabelGap = 8;
// The line widths, the table's points and the rate markers.
constexpr double kCurveWidth = 2.5;
constexpr double kZeroLineWidth = 1.5;
constexpr double kTablePointRadius = 2.5;
constexpr double kRateMarkerRadius = 5;
// A rate's label keeps this far from its marker's centre, across and along the zero line.
constexpr double kRateLabelGap = kRateMarkerRadius + 3;
// How far beyond the picture a curve point is held, so that the path stays within what
// the formats can store.
constexpr double kCurveOverhang = 1000;
// The room between the value axis's title and its labels, and between a label and the
// plotting area.
constexpr double kTitleGap = 10;
constexpr double kLabelGap = 8;

struct Frame {
    const KorvelinePlot& plot;
    double width;
    double height;
    double left;

    double Left() const { return left; }

    double Right() const { return width - kPlotRight; }

    double Top() const { return kPlotTop; }

    double Bottom() const { return height - kPlotBottom; }

    double X(double rate) const {
        return Left()
               + (rate - plot.rate_low) / (plot.rate_high - plot.rate_low) * (Right() - Left());
    }

    double Y(double value) const {
        return Top()
               + (plot.value_high - value) / (plot.value_high - plot.value_low)
                     * (Bottom() - Top());
    }
};

// Draws `text` with its anchor at (x, y): `align_x` 0 left, 0.5 centre, 1 right; `align_y`
// likewise from the top.
void Text(cairo_t* cr, const char* text, double x, double y, double align_x, double align_y) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text, &extents);
    cairo_move_to(cr, x - extents.x_bearing - extents.width * align_x,
                  y - extents.y_bearing - extents.height * align_y);
    cairo_show_text(cr, text);
}

// The left margin: the value axis's title, turned upright, then the widest value label as
// drawn, so that no label is cut at the edge or runs into the title; at least kPlotLeft,
// and at most half the picture, whatever the labels.
double LeftMargin(cairo_t* cr, const KorvelinePlot& plot, double width) {
    cairo_text_extents_t extents;
    cairo_set_font_size(cr, kAxisTitleFontSize);
    cairo_text_extents(cr, plot.value_title, &extents);
    const double title = extents.height;
    cairo_set_font_size(cr, kTickFontSize);
    double widest = 0;
    for (size_t i = 0; i < plot.value_tick_count; ++i) {
        cairo_text_extents(cr, plot.value_ticks[i].label, &extents);
        widest = std::fmax(widest, extents.width);
    }
    const double left = std::ceil(kValueTitleX + title + kTitleGap + widest + kLabelGap);
    return std::fmin(std::fmax(left, kPlotLeft), width / 2);
}

// Where a rate's label goes: on the side of the zero line that `above` names, and to the
// side of the marker that the curve leaves free there (a rising curve lies below the line
// on the left and above it on the right), unless the label would leave the plotting area
// that way; then into the other free corner.
void RateLabel(cairo_t* cr, const Frame& f, const KorvelinePlotRate& rate, bool above) {
    const double x = f.X(rate.rate);
    const double y = f.Y(0);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, rate.label, &extents);
    bool left = (rate.rising != 0) == above;
    if (left ? x - kRateLabelGap - extents.width < f.Left()
             : x + kRateLabelGap + extents.width > f.Right()) {
        left = !left;
        above = !above;
    }
    Text(cr, rate.label, left ? x - kRateLabelGap : x + kRateLabelGap,
         above ? y - kRateLabelGap : y + kRateLabelGap, left ? 1 : 0, above ? 1 : 0);
}

// Draws the picture laid out for `width` x `height`.
void Draw(cairo_t* cr, const KorvelinePlot& plot, double width, double height) {
    // The texts are measured and placed as the font designs them, not as a renderer rounds
    // them to its pixels: the layout is one for every format and every platform's fonts.
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_select_font_face(cr, korveline::plot::PictureFontFamily(), CAIRO_FONT_SLANT_NORMAL,
                           CAIRO_FONT_WEIGHT_NORMAL);
    const Frame f{plot, width, height, LeftMargin(cr, plot, width)};
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    // Grid lines and tick labels.
    cairo_set_line_width(cr, 1);
    cairo_set_font_size(cr, kTickFontSize);
    for (size_t i = 0; i < plot.rate_tick_count; ++i) {
        const double x = std::round(f.X(plot.rate_ticks[i].at)) + 0.5;
        SetGrey(cr, kGridGrey);
        cairo_move_to(cr, x, f.Top());
        cairo_line_to(cr, x, f.Bottom());
        cairo_stroke(cr);
        SetGrey(cr, kInkGrey);
        Text(cr, plot.rate_ticks[i].label, x, f.Bottom() + kTickLabelGap, 0.5, 0);
    }
    for (size_t i = 0; i < plot.value_tick_count; ++i) {
        const double y = std::round(f.Y(plot.value_ticks[i].at)) + 0.5;
        SetGrey(cr, kGridGrey);
        cairo_move_to(cr, f.Left(), y);
        cairo_line_to(cr, f.Right(), y);
        cairo_stroke(cr);
        SetGrey(cr, kInkGrey);
        Text(cr, plot.value_ticks[i].label, f.Left() - kLabelGap, y, 1, 0.5);
    }

    // The frame, and the zero line where the rates lie.
    SetGrey(cr, kInkGrey);
    cairo_rectangle(cr, f.Left() + 0.5, f.Top() + 0.5, f.Right() - f.Left(), f.Bottom() - f.Top());
    cairo_stroke(cr);
    if (plot.value_low < 0 && plot.value_high > 0) {
        cairo_set_line_width(cr, kZeroLineWidth);
        cairo_move_to(cr, f.Left(), f.Y(0));
        cairo_line_to(cr, f.Right(), f.Y(0));
        cairo_stroke(cr);
    }

    // The titles.
    cairo_set_font_size(cr, kTitleFontSize);
    Text(cr, plot.title, width / 2, kTitleY, 0.5, 0);
    cairo_set_font_size(cr, kAxisTitleFontSize);
    Text(cr, plot.rate_title, (f.Left() + f.Right()) / 2, height - kRateTitleFromBottom, 0.5, 1);
    cairo_save(cr);
    cairo_translate(cr, kValueTitleX, (f.Top() + f.Bottom()) / 2);
    cairo_rotate(cr, -std::numbers::pi / 2);
    Text(cr, plot.value_title, 0, 0, 0.5, 0);
    cairo_restore(cr);

    // The curve, inside the plotting area.
    cairo_save(cr);
    cairo_rectangle(cr, f.Left(), f.Top(), f.Right() - f.Left(), f.Bottom() - f.Top());
    cairo_clip(cr);
    SetColour(cr, korveline::plot::kPlotCurveColour);
    cairo_set_line_width(cr, kCurveWidth);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    bool drawing = false;
    for (size_t i = 0; i < plot.curve_count; ++i) {
        const KorvelinePlotPoint& p = plot.curve[i];
        if (!std::isfinite(p.value)) {
            drawing = false;
            continue;
        }
        // Far outside the area a value is held just beyond its edge, where the clip
        // hides it, so that the path stays within what the formats can store.
        const double y =
            std::fmax(-kCurveOverhang, std::fmin(height + kCurveOverhang, f.Y(p.value)));
        if (drawing) {
            cairo_line_to(cr, f.X(p.rate), y);
        } else {
            cairo_move_to(cr, f.X(p.rate), y);
            drawing = true;
        }
    }
    cairo_stroke(cr);

    // The points of the present value table.
    SetGrey(cr, kPointGrey);
    for (size_t i = 0; i < plot.table_count; ++i) {
        cairo_arc(cr, f.X(plot.table[i].rate), f.Y(plot.table[i].value), kTablePointRadius, 0,
                  2 * std::numbers::pi);
        cairo_fill(cr);
    }
    cairo_restore(cr);

    // The rates of return, where the curve crosses zero.
    cairo_set_font_size(cr, kRateLabelFontSize);
    SetColour(cr, korveline::plot::kPlotRateColour);
    for (size_t i = 0; i < plot.rate_count; ++i) {
        cairo_arc(cr, f.X(plot.rates[i].rate), f.Y(0), kRateMarkerRadius, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
        // Labels alternate above and below the line, so that close rates stay legible.
        RateLabel(cr, f, plot.rates[i], i % 2 == 0);
    }
}

// Draws the picture for `width` x `height`, laid out for at least the smallest size and
// scaled down into smaller ones.
void DrawScaled(cairo_t* cr, const KorvelinePlot& plot, double width, double height) {
    const double layout_width = std::fmax(width, kPlotMinWidth);
    const double layout_height = std::fmax(height, kPlotMinHeight);
    const double scale = std::fmin(width / layout_width, height / layout_height);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    Draw(cr, plot, layout_width, layout_height);
}

struct Sink {
    KorvelinePlotWriteFn write;
    void* closure;
};

cairo_status_t WriteToSink(void* closure, const unsigned char* data, unsigned int length) {
    const Sink* sink = static_cast<const Sink*>(closure);
    return sink->write(sink->closure, data, length) == 0 ? CAIRO_STATUS_SUCCESS
                                                         : CAIRO_STATUS_WRITE_ERROR;
}

int Fail(char* error, size_t error_size, const char* reason) {
    if (error_size > 0) {
        std::snprintf(error, error_size, "%s", reason);
    }
    return 1;
}

int Fail(char* error, size_t error_size, cairo_status_t status) {
    return Fail(error, error_size, cairo_status_to_string(status));
}

}  // namespace

KORVELINE_PLOT_ENTRY int korveline_plot_draw(const KorvelinePlot* plot, KorvelinePlotWriteFn write,
                                             void* closure, char* error, size_t error_size) {
    Sink sink{write, closure};
    cairo_surface_t* surface = nullptr;
    switch (plot->format) {
        case kKorvelinePlotSvg:
            surface =
                cairo_svg_surface_create_for_stream(WriteToSink, &sink, kPlotWidth, kPlotHeight);
            break;
        case kKorvelinePlotPdf:
            surface =
                cairo_pdf_surface_create_for_stream(WriteToSink, &sink, kPlotWidth, kPlotHeight);
            break;
        default:
            surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kPlotWidth, kPlotHeight);
            break;
    }
    cairo_t* cr = cairo_create(surface);
    Draw(cr, *plot, kPlotWidth, kPlotHeight);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    if (status == CAIRO_STATUS_SUCCESS && plot->format == kKorvelinePlotPng) {
        cairo_surface_flush(surface);
        status = cairo_surface_write_to_png_stream(surface, WriteToSink, &sink);
    }
    // Finishing a vector surface writes the rest of its file.
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS) {
        status = cairo_surface_status(surface);
    }
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS ? 0 : Fail(error, error_size, status);
}

KORVELINE_PLOT_ENTRY int korveline_plot_draw_pixels(const KorvelinePlot* plot,
                                                    unsigned char* pixels, int width, int height,
                                                    int stride, char* error, size_t error_size) {
    if (pixels == nullptr || width <= 0 || height <= 0 || stride % 4 != 0 || stride / 4 < width) {
        return Fail(error, error_size, "the pixel buffer's size is not a picture's");
    }
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride);
    cairo_t* cr = cairo_create(surface);
    DrawScaled(cr, *plot, width, height);
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (status == CAIRO_STATUS_SUCCESS) {
        status = cairo_surface_status(surface);
    }
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS ? 0 : Fail(error, error_size, status);
}

KORVELINE_PLOT_ENTRY void korveline_plot_release() {
    // Cairo and the fonts keep their caches for the life of the process; a process that
    // draws no more gives them back.
    cairo_debug_reset_static_data();
    korveline::plot::ReleaseFonts();
}
