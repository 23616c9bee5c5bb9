#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include <QtGlobal>

#include "numtext/format_settings.h"

QT_BEGIN_NAMESPACE
class QApplication;
class QWidget;
QT_END_NAMESPACE

namespace korveline::app {

/// The application object: starts the platform, makes the main window, runs the event
/// loop, and is the top-level error display for every error a command does not handle.
/// The main block makes exactly three calls on it: Initialize, CreateForm, Run.
class Application {
public:
    /// Reads the user's regional settings, once for the whole run (they are not read
    /// again). `argc` and `argv` must outlive the object.
    Application(int& argc, char** argv);

    /// Destroys the main window, then the platform.
    ~Application();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    /// The platform's one-time initialisation: the Qt application, unless one exists
    /// already (as in the tests), and the program's name for the desktop.
    void Initialize();

    /// Records that the main window is a `Form`, made by Run as `new Form(settings)` and
    /// stored in `reference`. Nothing is made yet.
    template <class Form>
    void CreateForm(Form*& reference) {
        make_form_ = [this, &reference] {
            reference = new Form(settings_);
            return reference;
        };
        forget_form_ = [&reference] { reference = nullptr; };
    }

    /// Makes the recorded window, shows it, and runs the event loop until the window is
    /// closed. Gives the loop's exit code (0).
    int Run();

    /// The top-level handler an error that ended a command is passed to. No handler of
    /// the program's own is set, so it goes to ShowException.
    static void HandleException(const std::exception& error);

    /// Shows the error's message in the message box, with a full stop appended when the
    /// message is not empty and its last character is above "." (`what()` is UTF-8):
    ///   "Floating point overflow" -> "Floating point overflow."
    ///   "File access denied"      -> "File access denied."
    ///   "No good!"                -> "No good!"
    static void ShowException(const std::exception& error);

    /// The user's regional settings, as read when the object was made.
    const numtext::TFormatSettings& FormatSettings() const { return settings_; }

private:
    int& argc_;
    char** argv_;
    numtext::TFormatSettings settings_;
    std::unique_ptr<QApplication> qt_application_;
    std::function<QWidget*()> make_form_;
    std::function<void()> forget_form_;
    std::unique_ptr<QWidget> main_form_;
};

/// Runs `handler` inside the top-level error display: an error it throws ends it there
/// and goes to Application::HandleException, so no exception ever reaches Qt's event loop.
/// Every event handler of the window is run through this.
template <class Handler>
void RunGuarded(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        Application::HandleException(error);
    }
}

}  // namespace korveline::app
