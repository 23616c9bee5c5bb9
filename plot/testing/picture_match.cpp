/*
 * Compares two drawings part by part and returns a line of text for each part that differs. Pixels
 * are sorted by colour, and for text also by position, into masks that yield the frame, marker
 * centres, grid lines and labels. Sizes and frames come first, because masks are compared at equal
 * coordinates and the first picture's frame bounds the later searches in both. A size mismatch or
 * a missing frame ends the work at once; other differences gather in a list. Curve, ink and labels
 * are compared in both directions, so that both a missing and an extra part are found.
 */
#include "plot/testing/picture_match.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

#include "plot/module_api.h"

namespace korveline::plot::testing {

namespace {

struct Rgb {
    int r;
    int g;
    int b;
};

// The caller keeps x and y inside the picture. The four bytes are copied out because the buffer is
// a plain byte pointer with no promise of alignment, and the row offset is widened before
// multiplying so that a large picture cannot overflow int. The alpha byte is dropped.
Rgb At(const Pixels& p, int x, int y) {
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, p.data + static_cast<std::ptrdiff_t>(y) * p.stride + x * 4, 4);
    return {static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
            static_cast<int>(pixel & 0xFF)};
}

// The bound is strict: with a tolerance of 12, a channel of 224 accepts 213 to 235.
bool Near(Rgb c, unsigned colour, int tolerance) {
    return std::abs(c.r - static_cast<int>((colour >> 16) & 0xFF)) < tolerance
           && std::abs(c.g - static_cast<int>((colour >> 8) & 0xFF)) < tolerance
           && std::abs(c.b - static_cast<int>(colour & 0xFF)) < tolerance;
}

// The frame, the zero line, the table points and text: dark in every channel.
bool IsInk(Rgb c) {
    return c.r < 0x80 && c.g < 0x80 && c.b < 0x80;
}

// Text with its smoothed edges: anything darker than a light grey, but the grid's grey.
bool IsDark(Rgb c) {
    // The weights add up to 10, so a grey keeps its own value: the grid's 0xE0 gives 224, which is
    // not under 192, while pure red gives 76 and counts as dark.
    return (c.r * 3 + c.g * 6 + c.b) / 10 < 0xC0;
}

// The rate markers and their labels, with the labels' smoothed edges.
bool IsReddish(Rgb c) {
    // Greys and white have equal channels and never pass. Red faded towards white passes as long
    // as it leads by more than 40: (255, 214, 214) does, (255, 215, 215) does not.
    return c.r - c.g > 40 && c.r - c.b > 40;
}

// The grid's light grey (kGridGrey in draw.cpp, 0.88).
bool IsGrid(Rgb c) {
    return Near(c, 0xE0E0E0, 12);
}

// A picture's pixels of one kind, and a test of it within a distance.
class Mask {
public:
    Mask(int width, int height) : width_(width), height_(height) {
        set_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), false);
    }

    int Width() const { return width_; }

    int Height() const { return height_; }

    // A place outside the picture counts as not set, so HasNear and the walk in Regions can look
    // past an edge without checks of their own.
    bool Has(int x, int y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_
               && set_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)
                       + static_cast<std::size_t>(x)];
    }

    // Unlike Has, this does not check the range; callers pass places that they have taken from a
    // picture or mask of the same size.
    void Set(int x, int y) {
        set_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_)
             + static_cast<std::size_t>(x)] = true;
    }

    // The neighbourhood is a square, not a disc: distance 1 looks at 9 places, distance 3 at 49,
    // corners included.
    bool HasNear(int x, int y, int distance) const {
        for (int dy = -distance; dy <= distance; ++dy) {
            for (int dx = -distance; dx <= distance; ++dx) {
                if (Has(x + dx, y + dy)) {
                    return true;
                }
            }
        }
        return false;
    }

    int Count() const { return static_cast<int>(std::count(set_.begin(), set_.end(), true)); }

private:
    int width_;
    int height_;
    std::vector<bool> set_;
};

// The test gets the place as well as the colour, since TextMask judges the same colour differently
// inside and outside the plotting area.
Mask MakeMask(const Pixels& p, const std::function<bool(int, int, Rgb)>& test) {
    Mask mask(p.width, p.height);
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (test(x, y, At(p, x, y))) {
                mask.Set(x, y);
            }
        }
    }
    return mask;
}

// The share of `of`'s pixels (those `within` picks) that have a pixel of `in` within
// `distance`; 1 for none.
double Share(
    const Mask& of, const Mask& in, int distance,
    const std::function<bool(int, int)>& within = [](int, int) { return true; }) {
    int total = 0;
    int found = 0;
    for (int y = 0; y < of.Height(); ++y) {
        for (int x = 0; x < of.Width(); ++x) {
            if (of.Has(x, y) && within(x, y)) {
                ++total;
                // This looks one way: pixels that `in` has beyond those of `of` go unnoticed, so
                // callers ask again with the masks swapped.
                found += in.HasNear(x, y, distance) ? 1 : 0;
            }
        }
    }
    // With nothing to look for the share is 1, which avoids dividing by zero. If just one of two
    // masks is empty, the call with the masks swapped gives 0 and shows the difference.
    return total == 0 ? 1.0 : static_cast<double>(found) / total;
}

// Both ends belong to the box, so its width is right - left + 1, and a single pixel has left equal
// to right.
struct Box {
    int left;
    int top;
    int right;
    int bottom;

    bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }

    std::string Text() const {
        return "(" + std::to_string(left) + ", " + std::to_string(top) + ")-("
               + std::to_string(right) + ", " + std::to_string(bottom) + ")";
    }
};

struct Region {
    Box box;
    std::vector<std::pair<int, int>> pixels;
};

// The connected pixels of `mask` (the eight neighbours), each with its box.
std::vector<Region> Regions(const Mask& mask) {
    Mask seen(mask.Width(), mask.Height());
    std::vector<Region> regions;
    for (int y = 0; y < mask.Height(); ++y) {
        for (int x = 0; x < mask.Width(); ++x) {
            if (!mask.Has(x, y) || seen.Has(x, y)) {
                continue;
            }
            Region region{{x, y, x, y}, {}};
            // The walk keeps its own stack rather than recursing, so that a region of many
            // thousand pixels cannot exhaust the call stack.
            std::vector<std::pair<int, int>> open = {{x, y}};
            seen.Set(x, y);
            while (!open.empty()) {
                const auto [px, py] = open.back();
                open.pop_back();
                region.pixels.emplace_back(px, py);
                region.box = {std::min(region.box.left, px), std::min(region.box.top, py),
                              std::max(region.box.right, px), std::max(region.box.bottom, py)};
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        if (mask.Has(px + dx, py + dy) && !seen.Has(px + dx, py + dy)) {
                            // A pixel is marked when it is put on the stack, not when it is taken
                            // off. Otherwise several neighbours could add it, and its repeats
                            // would distort the region's pixel count and centre.
                            seen.Set(px + dx, py + dy);
                            open.emplace_back(px + dx, py + dy);
                        }
                    }
                }
            }
            regions.push_back(std::move(region));
        }
    }
    return regions;
}

// Regions whose boxes lie within `gap` of each other joined: the glyphs of a label, which
// a smoothed text leaves apart or together by chance.
std::vector<Region> Joined(std::vector<Region> regions, int gap) {
    // Each join starts the search afresh, because the grown box may now reach a region that was
    // passed over before. The loop ends after a pass without a join.
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < regions.size() && !joined; ++i) {
            for (std::size_t j = i + 1; j < regions.size() && !joined; ++j) {
                const Box& a = regions[i].box;
                const Box& b = regions[j].box;
                // The gap applies on both axes at once. With a gap of 6, a box ending at column 10
                // joins one starting at column 16 but not one at 17, provided their rows are near
                // too.
                if (a.left - gap <= b.right && b.left - gap <= a.right && a.top - gap <= b.bottom
                    && b.top - gap <= a.bottom) {
                    // The new box is worked out in full before it is assigned, which matters
                    // because `a` refers to the box being replaced.
                    regions[i].box = {std::min(a.left, b.left), std::min(a.top, b.top),
                                      std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
                    regions[i].pixels.insert(regions[i].pixels.end(), regions[j].pixels.begin(),
                                             regions[j].pixels.end());
                    // Erasing moves the later regions, so `a` and `b` must not be used after this;
                    // setting `joined` ends both inner loops. As j is greater than i, the joined
                    // region keeps its place.
                    regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                }
            }
        }
    }
    return regions;
}

// The plotting area's frame: the outermost columns that are ink along nearly all the
// middle of the picture, and the outermost rows that are ink along nearly all between them.
std::optional<Box> FindFrame(const Mask& ink) {
    // Nine tenths, in whole numbers: 9 of 10 passes, 89 of 100 does not. The slack allows for a
    // line that something else crosses.
    const auto full = [](int count, int length) { return count * 10 >= length * 9; };
    std::vector<int> columns;
    // The columns are judged on the middle three fifths, rows 80 to 319 of a height of 400, so the
    // blank margins above and below the frame do not count against its sides.
    const int top_band = ink.Height() / 5;
    const int bottom_band = ink.Height() * 4 / 5;
    for (int x = 0; x < ink.Width(); ++x) {
        int count = 0;
        for (int y = top_band; y < bottom_band; ++y) {
            count += ink.Has(x, y) ? 1 : 0;
        }
        if (full(count, bottom_band - top_band)) {
            columns.push_back(x);
        }
    }
    if (columns.size() < 2) {
        return std::nullopt;
    }
    const int left = columns.front();
    const int right = columns.back();
    std::vector<int> rows;
    for (int y = 0; y < ink.Height(); ++y) {
        int count = 0;
        for (int x = left; x <= right; ++x) {
            count += ink.Has(x, y) ? 1 : 0;
        }
        if (full(count, right - left + 1)) {
            rows.push_back(y);
        }
    }
    if (rows.size() < 2) {
        return std::nullopt;
    }
    // An inner line, such as the zero line, may fill a row as well; taking the first and last full
    // rows passes over it.
    return Box{left, rows.front(), right, rows.back()};
}

// The rate markers: filled discs of the rate colour, by their centres.
std::vector<std::pair<double, double>> MarkerCentres(const Pixels& p) {
    const Mask solid = MakeMask(p, [](int, int, Rgb c) { return Near(c, kPlotRateColour, 40); });
    std::vector<std::pair<double, double>> centres;
    for (const Region& region : Regions(solid)) {
        const int width = region.box.right - region.box.left + 1;
        const int height = region.box.bottom - region.box.top + 1;
        // A marker's disc (kRateMarkerRadius 5) is some 80 pixels, a glyph far fewer.
        if (region.pixels.size() < 50 || width < 8 || height < 8 || width > 14 || height > 14) {
            continue;
        }
        // The mean of the pixels gives a centre finer than a whole pixel: a disc over columns 10
        // to 19 is centred at 14.5.
        double x = 0;
        double y = 0;
        for (const auto& [px, py] : region.pixels) {
            x += px;
            y += py;
        }
        centres.emplace_back(x / static_cast<double>(region.pixels.size()),
                             y / static_cast<double>(region.pixels.size()));
    }
    return centres;
}

// The grid's lines in the plotting area: columns (or rows) whose grey runs along at least
// half the area.
std::vector<int> GridLines(const Mask& grid, const Box& area, bool columns) {
    std::vector<int> lines;
    const int from = columns ? area.left : area.top;
    const int to = columns ? area.right : area.bottom;
    const int across_from = columns ? area.top : area.left;
    const int across_to = columns ? area.bottom : area.right;
    for (int at = from; at <= to; ++at) {
        int count = 0;
        for (int across = across_from; across <= across_to; ++across) {
            count += (columns ? grid.Has(at, across) : grid.Has(across, at)) ? 1 : 0;
        }
        // Half is enough because the curve, the markers and the labels may cover parts of a grid
        // line. A line two pixels thick gives two entries, so thickness counts in the comparison
        // too.
        if (count * 2 >= across_to - across_from + 1) {
            lines.push_back(at);
        }
    }
    return lines;
}

std::string Join(const std::vector<int>& values) {
    std::string text;
    for (const int value : values) {
        text += (text.empty() ? "" : " ") + std::to_string(value);
    }
    return text;
}

bool SameWithin(const std::vector<int>& a, const std::vector<int>& b, int tolerance) {
    // The sizes are compared first, since this form of std::equal reads as many values from `b` as
    // `a` has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](int x, int y) {
               return std::abs(x - y) <= tolerance;
           });
}

std::string Percent(double share) {
    // A share lies between 0 and 1, so the longest text is "100.0 %", well within the buffer.
    char text[16];
    std::snprintf(text, sizeof text, "%.1f %%", share * 100);
    return text;
}

// The text of a picture: dark pixels outside the plotting area (the titles and the ticks'
// labels) and the rate labels' reddish pixels inside it, away from the markers.
Mask TextMask(const Pixels& p, const Box& area,
              const std::vector<std::pair<double, double>>& markers) {
    return MakeMask(p, [&](int x, int y, Rgb c) {
        const bool inside =
            x >= area.left - 1 && x <= area.right + 1 && y >= area.top - 1 && y <= area.bottom + 1;
        // The area is taken one pixel wider on each side, so that a frame line that is a pixel off
        // in the second picture is not read as text.
        if (!inside) {
            return IsDark(c);
        }
        // Dark pixels inside the area belong to the zero line and the table's points, which are
        // compared as ink.
        if (!IsReddish(c)) {
            return false;
        }
        return std::none_of(markers.begin(), markers.end(), [&](const auto& m) {
            // kRateMarkerRadius 5, and its smoothed edge.
            return std::hypot(x - m.first, y - m.second) <= 7;
        });
    });
}

}  // namespace

std::vector<std::string> PictureDifferences(const Pixels& a, const Pixels& b) {
    // This must come first: the masks are later compared at the same coordinates, which means
    // nothing for different sizes.
    if (a.width != b.width || a.height != b.height) {
        return {"the sizes differ: " + std::to_string(a.width) + "x" + std::to_string(a.height)
                + " and " + std::to_string(b.width) + "x" + std::to_string(b.height)};
    }
    std::vector<std::string> differences;
    const auto ink_test = [](int, int, Rgb c) { return IsInk(c); };
    const Mask ink_a = MakeMask(a, ink_test);
    const Mask ink_b = MakeMask(b, ink_test);
    const std::optional<Box> frame_a = FindFrame(ink_a);
    const std::optional<Box> frame_b = FindFrame(ink_b);
    if (!frame_a || !frame_b) {
        return {"a picture has no plotting area"};
    }
    // The first picture's frame serves for both pictures from here on, even where the frames
    // differ; the comparison goes on and may then report further parts as displaced.
    const Box& area = *frame_a;
    if (std::abs(frame_a->left - frame_b->left) > kPlacementTolerance
        || std::abs(frame_a->top - frame_b->top) > kPlacementTolerance
        || std::abs(frame_a->right - frame_b->right) > kPlacementTolerance
        || std::abs(frame_a->bottom - frame_b->bottom) > kPlacementTolerance) {
        differences.push_back("the plotting area: " + frame_a->Text() + " and " + frame_b->Text());
    }

    const auto curve_test = [](int, int, Rgb c) { return Near(c, kPlotCurveColour, 40); };
    const Mask curve_a = MakeMask(a, curve_test);
    const Mask curve_b = MakeMask(b, curve_test);
    for (const double share :
         {Share(curve_a, curve_b, kLineTolerance), Share(curve_b, curve_a, kLineTolerance)}) {
        // Two pictures without a curve would have a share of 1 both ways, so an empty first mask
        // is a difference by itself. An empty second one already gives a share of 0.
        if (curve_a.Count() == 0 || share < kLineShare) {
            differences.push_back("the curve: " + Percent(share) + " of its pixels in place");
            break;
        }
    }

    const auto markers_a = MarkerCentres(a);
    const auto markers_b = MarkerCentres(b);
    bool markers_same = markers_a.size() == markers_b.size();
    for (std::size_t i = 0; markers_same && i < markers_a.size(); ++i) {
        // Markers are paired by index, in the order in which Regions meets them: by top row, then
        // by column.
        markers_same = std::hypot(markers_a[i].first - markers_b[i].first,
                                  markers_a[i].second - markers_b[i].second)
                       <= kPlacementTolerance;
    }
    if (!markers_same) {
        differences.push_back("the rate markers: " + std::to_string(markers_a.size()) + " and "
                              + std::to_string(markers_b.size()) + ", or not in one place");
    }

    // Inside the frame: the zero line and the table's points.
    const Box inner{area.left + 2, area.top + 2, area.right - 2, area.bottom - 2};
    const auto inside = [&](int x, int y) { return inner.Contains(x, y); };
    for (const double share : {Share(ink_a, ink_b, kLineTolerance, inside),
                               Share(ink_b, ink_a, kLineTolerance, inside)}) {
        if (share < kLineShare) {
            differences.push_back("the zero line and the table's points: " + Percent(share)
                                  + " of their pixels in place");
            break;
        }
    }

    const auto grid_test = [](int, int, Rgb c) { return IsGrid(c); };
    const Mask grid_a = MakeMask(a, grid_test);
    const Mask grid_b = MakeMask(b, grid_test);
    for (const bool columns : {true, false}) {
        const std::vector<int> lines_a = GridLines(grid_a, inner, columns);
        const std::vector<int> lines_b = GridLines(grid_b, inner, columns);
        // Grid lines have to be there: two empty lists would otherwise count as the same.
        if (lines_a.empty() || !SameWithin(lines_a, lines_b, kPlacementTolerance)) {
            differences.push_back(
                std::string(columns ? "the rates' grid lines: " : "the values' grid lines: ")
                + Join(lines_a) + " and " + Join(lines_b));
        }
    }

    // Each label of either picture where the other has text.
    const Mask text_a = TextMask(a, area, markers_a);
    const Mask text_b = TextMask(b, area, markers_b);
    for (const bool from_a : {true, false}) {
        const Mask& of = from_a ? text_a : text_b;
        const Mask& in = from_a ? text_b : text_a;
        // The gap is twice the text tolerance, 6 pixels, so the letters of one label are judged
        // together.
        for (const Region& label : Joined(Regions(of), kTextTolerance * 2)) {
            int found = 0;
            for (const auto& [x, y] : label.pixels) {
                found += in.HasNear(x, y, kTextTolerance) ? 1 : 0;
            }
            const double share =
                static_cast<double>(found) / static_cast<double>(label.pixels.size());
            // Each label is judged alone, because one missing short label would hardly lower a
            // share taken over all the text. A region has at least one pixel, so the division
            // above is sound.
            if (share < kTextShare) {
                differences.push_back(std::string("a label at ") + label.box.Text() + " of the "
                                      + (from_a ? "first" : "second") + " picture: "
                                      + Percent(share) + " of it where the other has text");
            }
        }
    }
    return differences;
}

}  // namespace korveline::plot::testing
