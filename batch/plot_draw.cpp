// The drawing module of korveline-batch: draws a KorvelinePlot with Cairo, which writes
// SVG, PNG and PDF from the one drawing. Built as a module of its own and loaded by the
// plot command alone.
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fontconfig/fontconfig.h>

#include "batch/plot_module.h"

namespace {

using korveline::batch::kPlotBottom;
using korveline::batch::kPlotHeight;
using korveline::batch::kPlotLeft;
using korveline::batch::kPlotRight;
using korveline::batch::kPlotTop;
using korveline::batch::kPlotWidth;

constexpr const char* kFont = "DejaVu Sans";

void SetColour(cairo_t* cr, unsigned rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
}

// The sizes of the texts, and where the value axis's title lies from the left edge.
constexpr double kTickFontSize = 12;
constexpr double kAxisTitleFontSize = 13;
constexpr double kValueTitleX = 16;
// The room between the value axis's title and its labels, and between a label and the
// plotting area.
constexpr double kTitleGap = 10;
constexpr double kLabelGap = 8;

struct Frame {
    const KorvelinePlot& plot;
    double left;

    double Left() const { return left; }

    double Right() const { return kPlotWidth - kPlotRight; }

    double Top() const { return kPlotTop; }

    double Bottom() const { return kPlotHeight - kPlotBottom; }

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
double LeftMargin(cairo_t* cr, const KorvelinePlot& plot) {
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
    return std::fmin(std::fmax(left, kPlotLeft), kPlotWidth / 2);
}

void Draw(cairo_t* cr, const KorvelinePlot& plot) {
    cairo_select_font_face(cr, kFont, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    const Frame f{plot, LeftMargin(cr, plot)};
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    // Grid lines and tick labels.
    cairo_set_line_width(cr, 1);
    cairo_set_font_size(cr, kTickFontSize);
    for (size_t i = 0; i < plot.rate_tick_count; ++i) {
        const double x = std::round(f.X(plot.rate_ticks[i].at)) + 0.5;
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        cairo_move_to(cr, x, f.Top());
        cairo_line_to(cr, x, f.Bottom());
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        Text(cr, plot.rate_ticks[i].label, x, f.Bottom() + 8, 0.5, 0);
    }
    for (size_t i = 0; i < plot.value_tick_count; ++i) {
        const double y = std::round(f.Y(plot.value_ticks[i].at)) + 0.5;
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        cairo_move_to(cr, f.Left(), y);
        cairo_line_to(cr, f.Right(), y);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        Text(cr, plot.value_ticks[i].label, f.Left() - kLabelGap, y, 1, 0.5);
    }

    // The frame, and the zero line where the rates lie.
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    cairo_rectangle(cr, f.Left() + 0.5, f.Top() + 0.5, f.Right() - f.Left(), f.Bottom() - f.Top());
    cairo_stroke(cr);
    if (plot.value_low < 0 && plot.value_high > 0) {
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, f.Left(), f.Y(0));
        cairo_line_to(cr, f.Right(), f.Y(0));
        cairo_stroke(cr);
    }

    // The titles.
    cairo_set_font_size(cr, 18);
    Text(cr, plot.title, kPlotWidth / 2.0, 14, 0.5, 0);
    cairo_set_font_size(cr, kAxisTitleFontSize);
    Text(cr, plot.rate_title, (f.Left() + f.Right()) / 2, kPlotHeight - 8, 0.5, 1);
    cairo_save(cr);
    cairo_translate(cr, kValueTitleX, (f.Top() + f.Bottom()) / 2);
    cairo_rotate(cr, -M_PI / 2);
    Text(cr, plot.value_title, 0, 0, 0.5, 0);
    cairo_restore(cr);

    // The curve, inside the plotting area.
    cairo_save(cr);
    cairo_rectangle(cr, f.Left(), f.Top(), f.Right() - f.Left(), f.Bottom() - f.Top());
    cairo_clip(cr);
    SetColour(cr, korveline::batch::kPlotCurveColour);
    cairo_set_line_width(cr, 2.5);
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
        const double y = std::fmax(-1000, std::fmin(kPlotHeight + 1000.0, f.Y(p.value)));
        if (drawing) {
            cairo_line_to(cr, f.X(p.rate), y);
        } else {
            cairo_move_to(cr, f.X(p.rate), y);
            drawing = true;
        }
    }
    cairo_stroke(cr);

    // The points of the present value table.
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    for (size_t i = 0; i < plot.table_count; ++i) {
        cairo_arc(cr, f.X(plot.table[i].rate), f.Y(plot.table[i].value), 2.5, 0, 2 * M_PI);
        cairo_fill(cr);
    }
    cairo_restore(cr);

    // The rates of return, where the curve crosses zero.
    cairo_set_font_size(cr, 12);
    for (size_t i = 0; i < plot.rate_count; ++i) {
        const double x = f.X(plot.rates[i].rate);
        const double y = f.Y(0);
        SetColour(cr, korveline::batch::kPlotRateColour);
        cairo_arc(cr, x, y, 5, 0, 2 * M_PI);
        cairo_fill(cr);
        // Labels alternate above and below the line, so that close rates stay legible.
        Text(cr, plot.rates[i].label, x, i % 2 == 0 ? y - 10 : y + 10, 0.5, i % 2 == 0 ? 1 : 0);
    }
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

int Fail(char* error, size_t error_size, cairo_status_t status) {
    if (error_size > 0) {
        std::snprintf(error, error_size, "%s", cairo_status_to_string(status));
    }
    return 1;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int korveline_plot_draw(
    const KorvelinePlot* plot, KorvelinePlotWriteFn write, void* closure, char* error,
    size_t error_size) {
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
    Draw(cr, *plot);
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
    // Cairo and fontconfig keep their caches for the life of the process; the drawing is
    // done, so they are given back and the next picture starts afresh.
    cairo_debug_reset_static_data();
    FcFini();
    return status == CAIRO_STATUS_SUCCESS ? 0 : Fail(error, error_size, status);
}
