#pragma once

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTest>

#include "app/profile_window.h"
#include "app/string_grid.h"
#include "app/uMain.h"
#include "testing/example_settings.h"

namespace korveline::app::testing {

// Steps the window tests share.

// With KORVELINE_SCREENSHOTS naming a folder, saves the whole screen there as NAME.png, so
// that a person can look at what a window test saw; without it, does nothing.
inline void SaveScreenshot(const QString& name) {
    const QString folder = qEnvironmentVariable("KORVELINE_SCREENSHOTS");
    QScreen* screen = QGuiApplication::primaryScreen();
    if (folder.isEmpty() || screen == nullptr) {
        return;
    }
    QTest::qWait(200);  // the windows paint what the test did
    QDir().mkpath(folder);
    screen->grabWindow(0).save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

// Rows "en_US" and "de_DE" of a test's data, in a column "german".
inline void AddLocaleRows() {
    QTest::addColumn<bool>("german");
    QTest::newRow("en_US") << false;
    QTest::newRow("de_DE") << true;
}

// The settings of the row's locale.
inline numtext::TFormatSettings SettingsOfRow(bool german) {
    return german ? korveline::testing::DeDeSettings() : korveline::testing::EnUsSettings();
}

// Shows `form` with the flows -100, 230, -132 (two rates of return, 10 % and 20 %) and
// opens Calculate > Profile; true when both windows are on the screen.
[[nodiscard]] inline bool ShowProfileOfTwoRates(TForm1& form) {
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        return false;
    }
    form.StringGrid1->WriteCell(1, 0, u"-100");
    form.StringGrid1->WriteCell(1, 1, u"230");
    form.StringGrid1->WriteCell(1, 2, u"-132");
    form.menProfile->trigger();
    return form.Profile1 != nullptr && QTest::qWaitForWindowExposed(form.Profile1);
}

}  // namespace korveline::app::testing
