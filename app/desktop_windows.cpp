// The desktop on Windows: always there; the window's program has no console of its own,
// and a dropped file's name is UTF-16.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QString>
#include <QUrl>

#include "app/desktop.h"

namespace korveline::app {

bool DisplayMayExist(int /*argc*/, char** /*argv*/) {
    return true;
}

std::string_view DisplayHelp() {
    return {};
}

void ShowOptionTextWithoutConsole(std::string_view text, std::FILE* stream) {
    std::optional<QApplication> own;
    static int own_argc = 1;
    static char own_name[] = "korveline";
    static char* own_argv[] = {own_name, nullptr};
    if (QCoreApplication::instance() == nullptr) {
        own.emplace(own_argc, own_argv);
    }
    // In a fixed-width font, as a console shows it: the help's columns line up.
    const QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    QMessageBox box(stream == stderr ? QMessageBox::Warning : QMessageBox::Information,
                    QStringLiteral("korveline"),
                    QStringLiteral("<pre>") + shown.toHtmlEscaped() + QStringLiteral("</pre>"));
    box.setTextFormat(Qt::RichText);
    box.exec();
}

std::optional<std::u16string> LocalFileName(const QUrl& url) {
    // Windows names are UTF-16 as the URL holds them: file:///C:/data/a.tsv is
    // C:\data\a.tsv, file://server/share/a.tsv is \\server\share\a.tsv.
    const QString name = QDir::toNativeSeparators(url.toLocalFile());
    if (name.isEmpty()) {
        return std::nullopt;
    }
    return name.toStdU16String();
}

}  // namespace korveline::app
