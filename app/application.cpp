/*
 * Starts Qt, reads the command line, opens the main window and runs the event loop. Initialize
 * swaps in a message handler while QApplication is constructed, so that Qt's output can be
 * replayed afterwards or replaced by one line on a missing display, and then collects the
 * arguments. Run relies on those arguments and on the callbacks stored by CreateForm, so both must
 * come before it. A named file is opened through a one-shot helper that waits for the window to be
 * exposed.
 */
#include "app/application.h"

#include <cstdio>
#include <string>
#include <string_view>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "app/message_box.h"
#include "files/command_line.h"
#include "numtext/display_text.h"
#include "numtext/utf.h"

namespace korveline::app {
namespace {

// Qt's messages while the platform starts, held back until it is clear whether the
// platform found no display: then the program's own line replaces Qt's, which would send
// a person to reinstall the program.
struct StartMessages {
    struct Held {
        QtMsgType type;
        // Copied, because the context's category pointer need not outlive the handler call.
        std::string category;
        QString text;
    };

    QtMessageHandler previous = nullptr;
    std::vector<Held> held;
    bool no_display = false;
};

// Qt's handler is a plain function pointer and carries no state, so it finds its messages here;
// non-null only while Initialize constructs QApplication.
StartMessages* start_messages = nullptr;

void Print(QtMessageHandler handler, QtMsgType type, const char* category, const QString& text) {
    if (handler != nullptr) {
        const QMessageLogContext context(nullptr, 0, nullptr, category);
        handler(type, context, text);
    } else {
        std::fprintf(stderr, "%s: %s\n", category, qPrintable(text));
    }
}

void HoldStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    StartMessages& messages = *start_messages;
    if (text.contains(QLatin1String("could not connect to display"))
        || text.contains(QLatin1String("Failed to create wl_display"))) {
        // Only a later fatal message acts on this flag. If one platform fails to connect but
        // another then starts, the held warnings are simply replayed.
        messages.no_display = true;
    }
    if (type == QtFatalMsg) {
        if (messages.no_display) {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(kNoDisplayMessage.size()),
                         kNoDisplayMessage.data());
            // _Exit need not flush stdio and skips destructors, which matters with QApplication
            // only half constructed.
            std::fflush(stderr);
            std::_Exit(1);
        }
        // Qt aborts once a fatal message has been handled, so the replay in Initialize would not
        // be reached; the held messages go out here, in order, ahead of the fatal one.
        for (const StartMessages::Held& held : messages.held) {
            Print(messages.previous, held.type, held.category.c_str(), held.text);
        }
        messages.held.clear();
        Print(messages.previous, type, context.category != nullptr ? context.category : "qt", text);
        return;
    }
    messages.held.push_back({type, context.category != nullptr ? context.category : "qt", text});
}

// Runs an action once, soon after a window is first exposed on the screen.
class WhenExposed final : public QObject {
public:
    WhenExposed(QWidget* widget, std::function<void()> action)
        : QObject(widget), widget_(widget), action_(std::move(action)) {
        QWindow* window = widget->windowHandle();
        // Without a native window, or with one already exposed, there may be no further expose
        // event to wait for.
        if (window == nullptr || window->isExposed()) {
            Fire();
        } else {
            window->installEventFilter(this);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            // Removed first, so that a second expose cannot fire again with the moved-out action.
            watched->removeEventFilter(this);
            Fire();
        }
        return false;
    }

private:
    // Out of the expose handling, from the event loop; dropped if the window goes first.
    void Fire() {
        // The timer owns the action from here on, so this object can be deleted before or after it
        // runs.
        QTimer::singleShot(0, widget_, std::move(action_));
        deleteLater();
    }

    QWidget* widget_;
    std::function<void()> action_;
};

constexpr std::string_view kOptionsText =
    "Usage: korveline [FILE]\n"
    "A calculator for discounted cash flows: the present value of a table of flows at\n"
    "0 % to 30 %, and their rate of return.\n"
    "\n"
    "  FILE       a tab-separated cash-flow file (.tsv) to load at start, as File > Load\n"
    "             does\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n";

const std::string& UsageText() {
    // Static, because kUsageText is only a view and needs these characters to stay alive.
    static const std::string text = std::string(kOptionsText) + std::string(DisplayHelp());
    return text;
}

void PrintUsageError(const std::string& what) {
    PrintOptionText("korveline: " + what + '\n' + std::string(kUsageText), stderr);
}

}  // namespace

const std::string_view kUsageText = UsageText();

void PrintOptionText(std::string_view text, std::FILE* stream) {
    std::fwrite(text.data(), 1, text.size(), stream);
    // Buffered output may fail only at the flush, while ferror also reports a failure during
    // fwrite itself.
    if (std::fflush(stream) == 0 && std::ferror(stream) == 0) {
        return;
    }
    ShowOptionTextWithoutConsole(text, stream);
}

Application::Application(int& argc, char** argv)
    : argc_(argc), argv_(argv), settings_(numtext::ReadUserSettings()) {}

Application::~Application() {
    // The window must go while qt_application_ still exists; the caller's form pointer is cleared
    // afterwards so that it does not dangle.
    main_form_.reset();
    if (forget_form_) {
        forget_form_();
    }
}

void Application::Initialize() {
    if (QCoreApplication::instance() == nullptr) {
        StartMessages messages;
        start_messages = &messages;
        messages.previous = qInstallMessageHandler(HoldStartMessage);
        qt_application_ = std::make_unique<QApplication>(argc_, argv_);
        // Restored before start_messages is cleared, since the holding handler dereferences that
        // pointer.
        qInstallMessageHandler(messages.previous);
        start_messages = nullptr;
        for (const StartMessages::Held& held : messages.held) {
            Print(messages.previous, held.type, held.category.c_str(), held.text);
        }
    }
    for (int i = 1; i < argc_; ++i) {
        arguments_.emplace_back(argv_[i]);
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
    std::vector<std::string> files;
    bool options_ended = false;
    // "-x.tsv" alone is rejected as an option and gives 2, but "-- -x.tsv" yields the file
    // "-x.tsv". A lone "-" counts as a file, as does a second "--".
    for (const std::string& argument : arguments_) {
        if (!options_ended && argument == "--") {
            options_ended = true;
        } else if (!options_ended && argument.size() > 1 && argument.front() == '-') {
            PrintUsageError("unknown option " + argument);
            return 2;
        } else {
            files.push_back(argument);
        }
    }
    if (files.size() > 1) {
        PrintUsageError("one file at most");
        return 2;
    }
    main_form_.reset(make_form_());
    main_form_->show();
    if (!files.empty()) {
        // Comes after show(), which creates the window handle it looks for. The widget is its
        // parent and it also deletes itself, so the pointer is not kept; the lambda holds its own
        // copies because it runs later, inside exec().
        new WhenExposed(main_form_.get(), [open = open_file_, name = files::FileNameFromCommandLine(
                                                                  files.front())] { open(name); });
    }
    return QApplication::exec();
}

void Application::ShowException(const std::exception& error) {
    ShowMessage(numtext::DisplayText(numtext::FromUtf8(error.what())));
}

}  // namespace korveline::app
