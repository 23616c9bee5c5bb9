// picture_compare A.png B.png: whether two PNG pictures of one profile show the same
// (plot/testing/picture_match.h). Exits 0 where they do; 1, naming each difference, where
// they do not; 2 where a file is no PNG that Cairo reads.
#include <cairo.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "plot/testing/picture_match.h"

namespace {

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

Surface ReadPng(const char* path) {
    Surface surface(cairo_image_surface_create_from_png(path), cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "picture_compare: %s: %s\n", path,
                     cairo_status_to_string(cairo_surface_status(surface.get())));
        return Surface(nullptr, cairo_surface_destroy);
    }
    cairo_surface_flush(surface.get());
    return surface;
}

korveline::plot::testing::Pixels PixelsOf(cairo_surface_t* surface) {
    return {cairo_image_surface_get_data(surface), cairo_image_surface_get_width(surface),
            cairo_image_surface_get_height(surface), cairo_image_surface_get_stride(surface)};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture_compare A.png B.png\n");
        return 2;
    }
    const Surface a = ReadPng(argv[1]);
    const Surface b = ReadPng(argv[2]);
    if (!a || !b) {
        return 2;
    }
    const std::vector<std::string> differences =
        korveline::plot::testing::PictureDifferences(PixelsOf(a.get()), PixelsOf(b.get()));
    for (const std::string& difference : differences) {
        std::printf("%s and %s differ: %s\n", argv[1], argv[2], difference.c_str());
    }
    return differences.empty() ? 0 : 1;
}
