// korveline-batch on Windows: the window's commands without a window. The arguments are
// read as UTF-16; standard output and standard error carry UTF-8 to pipes and files, and
// reach a console as UTF-16 through WriteConsoleW, so that every character shows.
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>
#include <windows.h>

#include "batch/interruption.h"
#include "batch/program.h"
#include "files/file_size_limit.h"
#include "numtext/format_settings.h"
#include "numtext/utf.h"

namespace {

bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

// Text written to a console: the program writes UTF-8 into a pipe, and a thread hands
// what arrives to the console as UTF-16, in the order it was written.
class ConsolePump {
public:
    explicit ConsolePump(HANDLE console) : console_(console) {
        HANDLE read_end = nullptr;
        HANDLE write_end = nullptr;
        if (!CreatePipe(&read_end, &write_end, nullptr, 0)) {
            return;
        }
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(write_end), _O_BINARY);
        stream_ = fd >= 0 ? _fdopen(fd, "wb") : nullptr;
        if (stream_ == nullptr) {
            CloseHandle(read_end);
            CloseHandle(write_end);
            return;
        }
        thread_ = std::thread([this, read_end] { Pump(read_end); });
    }

    ConsolePump(const ConsolePump&) = delete;
    ConsolePump& operator=(const ConsolePump&) = delete;

    // The stream to write; nothing when the pipe could not be made.
    std::FILE* Stream() const { return stream_; }

    // Closes the stream and waits until the console has shown everything.
    void Finish() {
        if (stream_ != nullptr) {
            std::fclose(stream_);
            stream_ = nullptr;
            thread_.join();
        }
    }

private:
    void Pump(HANDLE read_end) {
        std::string pending;
        std::vector<char> buffer(std::size_t{64} * 1024);
        DWORD got = 0;
        while (ReadFile(read_end, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)
               && got > 0) {
            pending.append(buffer.data(), got);
            const std::size_t whole = korveline::numtext::WholeSequencesLength(pending);
            Show(std::string_view(pending).substr(0, whole));
            pending.erase(0, whole);
        }
        Show(pending);
        CloseHandle(read_end);
    }

    void Show(std::string_view bytes) {
        const std::u16string text = korveline::numtext::FromUtf8(bytes);
        std::size_t done = 0;
        while (done < text.size()) {
            DWORD written = 0;
            const auto piece = static_cast<DWORD>(std::min<std::size_t>(text.size() - done, 8192));
            if (!WriteConsoleW(console_, text.data() + done, piece, &written, nullptr)
                || written == 0) {
                return;
            }
            done += written;
        }
    }

    HANDLE console_;
    std::FILE* stream_ = nullptr;
    std::thread thread_;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Ctrl+C or closing the console lets a save under way finish first.
    korveline::batch::DeferConsoleInterruptions();
    korveline::files::KeepRunningPastTheFileSizeLimit();
    // Start-up reads the regional settings once, as the window does.
    const korveline::numtext::TFormatSettings settings = korveline::numtext::ReadUserSettings();

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        // wchar_t is UTF-16 on Windows.
        arguments.push_back(korveline::numtext::ToWtf8(reinterpret_cast<const char16_t*>(argv[i])));
    }
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());

    // Pipes and files take the bytes as they are: UTF-8, lines ending in a line feed.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);

    // A console shows UTF-16. When both streams go to one console, one pump carries
    // both, so that messages and lines keep their order.
    const HANDLE out_handle = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE err_handle = GetStdHandle(STD_ERROR_HANDLE);
    std::FILE* out = stdout;
    std::FILE* err = stderr;
    std::unique_ptr<ConsolePump> out_pump;
    std::unique_ptr<ConsolePump> err_pump;
    if (IsConsole(out_handle)) {
        out_pump = std::make_unique<ConsolePump>(out_handle);
        if (out_pump->Stream() != nullptr) {
            out = out_pump->Stream();
        }
    }
    if (IsConsole(err_handle)) {
        if (out != stdout) {
            err = out;  // the one console
        } else {
            err_pump = std::make_unique<ConsolePump>(err_handle);
            if (err_pump->Stream() != nullptr) {
                err = err_pump->Stream();
            }
        }
    }
    const int status = korveline::batch::RunProgram(args, settings, out, err);
    // Everything written is on the console before the program ends.
    if (out_pump) {
        out_pump->Finish();
    }
    if (err_pump) {
        err_pump->Finish();
    }
    return status;
}
