// The desktop on POSIX (X11, Wayland): a display may be missing, and a dropped file's
// name is its path's bytes.
#include <cstdlib>
#include <cstring>

#include <QByteArray>
#include <QUrl>

#include "app/desktop.h"
#include "files/file_name.h"

namespace korveline::app {

bool DisplayMayExist(int argc, char** argv) {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY")) {
        return true;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            return true;
        }
    }
    return false;
}

std::string_view DisplayHelp() {
    return "\n"
           "The window needs a display: start it in a desktop session, or without one as\n"
           "  xvfb-run korveline\n";
}

void ShowOptionTextWithoutConsole(std::string_view /*text*/, std::FILE* /*stream*/) {}

std::optional<std::u16string> LocalFileName(const QUrl& url) {
    // The path's own bytes: percent-decoding the encoded form keeps bytes that are not UTF-8.
    const QByteArray bytes =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (bytes.isEmpty()) {
        return std::nullopt;
    }
    return files::FileNameFromBytes(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

}  // namespace korveline::app
