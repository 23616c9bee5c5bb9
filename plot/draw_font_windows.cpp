// The picture's font on Windows: the family of the system's message font, the font that
// the system's own message boxes and Qt's window use, drawn by Cairo through GDI.
#include <string>
#include <windows.h>

#include "plot/draw_font.h"

namespace korveline::plot {

namespace {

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

}  // namespace

const char* PictureFontFamily() {
    // Read once: the family a program starts with stays its family.
    static const std::string family = MessageFontFamily();
    return family.c_str();
}

void ReleaseFonts() {}

}  // namespace korveline::plot
