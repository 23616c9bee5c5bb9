#include "app/application.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include "app/message_box.h"
#include "numtext/display_text.h"
#include "numtext/utf.h"

namespace korveline::app {

Application::Application(int& argc, char** argv)
    : argc_(argc), argv_(argv), settings_(numtext::ReadUserSettings()) {}

Application::~Application() {
    main_form_.reset();
    if (forget_form_) {
        forget_form_();
    }
}

void Application::Initialize() {
    if (QCoreApplication::instance() == nullptr) {
        qt_application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    QCoreApplication::setApplicationName(QStringLiteral("korveline"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.korveline.Korveline"));
    // No application display name: Qt would append it to every window title, the main
    // window's caption included.
}

int Application::Run() {
    if (!make_form_) {
        return 0;
    }
    main_form_.reset(make_form_());
    main_form_->show();
    return QApplication::exec();
}

void Application::HandleException(const std::exception& error) {
    ShowException(error);
}

void Application::ShowException(const std::exception& error) {
    ShowMessage(numtext::DisplayText(numtext::FromUtf8(error.what())));
}

}  // namespace korveline::app
