#pragma once

#include <memory>
#include <string_view>

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QMessageBox;
class QWidget;
QT_END_NAMESPACE

namespace korveline::app {

/// The question asked when the window with unsaved changes is being closed.
inline constexpr std::u16string_view kCloseQuestion =
    u"Save changes to the cash flows before closing?";

/// The box that asks kCloseQuestion (Questions::AskClose of the real dialogs), not yet
/// shown: kCloseQuestion as plain text, the buttons Save (the default), Discard and Cancel
/// (the escape button; closing the box otherwise is Cancel too), the window's title.
std::unique_ptr<QMessageBox> MakeCloseQuestion(QWidget* parent);

}  // namespace korveline::app
