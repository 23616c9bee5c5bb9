#pragma once

#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QtGlobal>

#include "app/desktop.h"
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
    /// already (as in the tests), and the program's name for the desktop. Qt takes its
    /// own options out of the command line; what is left are the program's arguments.
    /// When the platform finds no display to connect to, prints kNoDisplayMessage to
    /// standard error and ends the program with status 1.
    void Initialize();

    /// Records that the main window is a `Form`, made by Run as `new Form(settings)` and
    /// stored in `reference`. Nothing is made yet.
    template <class Form>
    void CreateForm(Form*& reference) {
        make_form_ = [this, &reference] {
            reference = new Form(settings_);
            return reference;
        };
        open_file_ = [&reference](std::u16string_view file_name) {
            reference->OpenStartFile(file_name);
        };
        forget_form_ = [&reference] { reference = nullptr; };
    }

    /// Makes the recorded window, shows it, and runs the event loop until the window is
    /// closed. Gives the loop's exit code (0). With a file named on the command line, the
    /// window loads it (Form::OpenFile) as soon as it is on the screen. More than one
    /// argument, or an unknown option, prints the usage to standard error and gives 2
    /// without making the window; "--" ends the options.
    int Run();

    /// Shows the error's message in the message box, with a full stop appended when the
    /// message is not empty and its last character is above "." (`what()` is UTF-8):
    ///   ShowException(std::runtime_error("Floating point overflow")) -> "Floating point overflow."
    ///   ShowException(std::runtime_error("File access denied"))      -> "File access denied."
    ///   ShowException(std::runtime_error("No good!"))                -> "No good!"
    static void ShowException(const std::exception& error);

private:
    int& argc_;
    char** argv_;
    numtext::TFormatSettings settings_;
    std::unique_ptr<QApplication> qt_application_;
    std::vector<std::string> arguments_;  // after Qt's own options, program name excluded
    std::function<QWidget*()> make_form_;
    std::function<void(std::u16string_view)> open_file_;
    std::function<void()> forget_form_;
    std::unique_ptr<QWidget> main_form_;
};

/// Runs `handler` inside the top-level error display: an error it throws ends it there
/// and goes to Application::ShowException, so no exception ever reaches Qt's event loop.
/// Every event handler of the window is run through this.
template <class Handler>
void RunGuarded(Handler&& handler) noexcept {
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        Application::ShowException(error);
    }
}

/// The one line the program prints, and exits with status 1, when it finds no display.
inline constexpr std::string_view kNoDisplayMessage =
    "korveline: no display was found. Start it in a desktop session, or without one as: "
    "xvfb-run korveline";

/// What `korveline --help` prints: the options, then, where a display may be missing,
/// how to start the window without one (DisplayHelp, desktop.h).
extern const std::string_view kUsageText;

/// Writes a text of the options (the help, the version, a usage error) to `stream`. On
/// Windows the window is a program without a console, whose output reaches nothing unless
/// it was redirected: when the write fails there, the text is shown in a message box.
void PrintOptionText(std::string_view text, std::FILE* stream);

}  // namespace korveline::app
