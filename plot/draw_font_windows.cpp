// The picture's font on Windows: DejaVu Sans, the font of the Linux build's pictures, which
// the program carries (picture_font.h) and makes known to GDI for itself alone, so that a
// picture drawn on Windows shows what Linux's shows, to the width of each label; Cairo
// draws it through GDI. Where GDI takes no such font, the system's message font.
#include <string>
#include <windows.h>

#include "plot/draw_font.h"
#include "plot/picture_font.h"

namespace korveline::plot {

namespace {

constexpr const char* kCarriedFamily = "DejaVu Sans";
// Where the system names no message font.
constexpr const char* kFallbackFamily = "Segoe UI";

std::string MessageFontFamily() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)
        || metrics.lfMessageFont.lfFaceName[0] == L'\0') {
        return kFallbackFamily;
    }
    char family[LF_FACESIZE * 3] = "";
    const int length = WideCharToMultiByte(CP_UTF8, 0, metrics.lfMessageFont.lfFaceName, -1, family,
                                           sizeof family, nullptr, nullptr);
    return length > 1 ? std::string(family) : std::string(kFallbackFamily);
}

std::string Family() {
    DWORD fonts = 0;
    // GDI keeps its own copy of the file; the font stays for the life of the process.
    const HANDLE added =
        AddFontMemResourceEx(const_cast<unsigned char*>(kPictureFontData),
                             static_cast<DWORD>(kPictureFontSize), nullptr, &fonts);
    return added != nullptr && fonts > 0 ? std::string(kCarriedFamily) : MessageFontFamily();
}

}  // namespace

const char* PictureFontFamily() {
    // Found once: the family a program starts with stays its family.
    static const std::string family = Family();
    return family.c_str();
}

void ReleaseFonts() {}

}  // namespace korveline::plot
