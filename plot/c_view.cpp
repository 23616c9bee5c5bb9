/*
 * Checks both axis ranges, copies the picture's points and labels into the view's own vectors, and
 * last of all fills plot_ with pointers and counts into them. Since plot_ owns none of that data,
 * the vectors must not change once it is set.
 */
#include "plot/c_view.h"

#include <cmath>
#include <stdexcept>

#include "numtext/utf.h"

namespace korveline::plot {

namespace {

// NaN and infinite bounds fail, and so do equal ones: 5 to 5 would make the drawing divide by zero
// when it scales.
bool IsRange(double low, double high) {
    return std::isfinite(low) && std::isfinite(high) && low < high;
}

}  // namespace

PlotView::PlotView(const PlotPicture& picture, KorvelinePlotFormat format) {
    if (!IsRange(picture.rate_low, picture.rate_high)
        || !IsRange(picture.value_low, picture.value_high)) {
        throw std::runtime_error("Cannot draw the picture: its axes cannot be shown");
    }
    // Every text first: the views below point into them, and they stay put from then on.
    texts_.reserve(picture.rates.size() + picture.rate_ticks.size() + picture.value_ticks.size());
    // Uses one reserved slot per call, one for each rate and tick. Growing past the reserve would
    // move the strings, and a short string may keep its characters inside itself, so earlier
    // pointers would dangle.
    auto text = [&](std::u16string_view utf16) {
        texts_.push_back(numtext::ToUtf8(utf16));
        return texts_.back().c_str();
    };
    for (const PlotPicture::Point& p : picture.curve) {
        curve_.push_back({p.rate, p.value});
    }
    for (const PlotPicture::Point& p : picture.table) {
        table_.push_back({p.rate, p.value});
    }
    for (const PlotPicture::Rate& r : picture.rates) {
        rates_.push_back({r.at, text(r.label), r.rising ? 1 : 0});
    }
    for (const PlotPicture::Tick& t : picture.rate_ticks) {
        rate_ticks_.push_back({t.at, text(t.label)});
    }
    for (const PlotPicture::Tick& t : picture.value_ticks) {
        value_ticks_.push_back({t.at, text(t.label)});
    }
    // The titles are literals, which outlive the view and need no slot in texts_.
    plot_ = KorvelinePlot{
        format,
        picture.per_year ? "Present value against the discount rate a year"
                         : "Present value against the discount rate",
        picture.per_year ? "Discount rate a year" : "Discount rate",
        "Present value",
        picture.rate_low,
        picture.rate_high,
        picture.value_low,
        picture.value_high,
        curve_.data(),
        curve_.size(),
        table_.data(),
        table_.size(),
        rates_.data(),
        rates_.size(),
        rate_ticks_.data(),
        rate_ticks_.size(),
        value_ticks_.data(),
        value_ticks_.size(),
    };
}

}  // namespace korveline::plot
