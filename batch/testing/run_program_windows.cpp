// Runs korveline-batch.exe for the Windows build's tests: CreateProcessW with UTF-16
// arguments and pipes for the standard streams.
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

#include <gtest/gtest.h>

#include "batch/file_argument.h"
#include "batch/testing/run_program.h"

namespace korveline::batch::testing {

namespace {

// One argument quoted as CommandLineToArgvW and the C runtime read it back.
std::wstring Quoted(const std::wstring& argument) {
    // An empty argument needs its quotes, or it would vanish from the command line.
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return argument;
    }
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special just before a quote: the run is doubled and one more escapes the
        // quote, so one backslash and a quote become three backslashes and a quote. Before other
        // characters the run is copied unchanged.
        if (c == L'"') {
            quoted.append(backslashes * 2 + 1, L'\\');
        } else {
            quoted.append(backslashes, L'\\');
        }
        backslashes = 0;
        quoted += c;
    }
    // A run at the end stands before the closing quote and is doubled so that it does not escape
    // it: `my dir\` becomes `"my dir\\"`.
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

std::wstring Wide(const std::string& bytes) {
    // The arguments are generalized UTF-8, as the program hands them on.
    const std::u16string units = FileNameFromArgument(bytes);
    // wchar_t has 16 bits on Windows, so units are copied one for one and unpaired surrogates
    // survive.
    return std::wstring(units.begin(), units.end());
}

void ReadAll(HANDLE pipe, std::string& into) {
    char buffer[4096];
    DWORD got = 0;
    // Once the last write end is closed and the pipe is empty, ReadFile fails, which is the normal
    // end here.
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        into.append(buffer, got);
    }
}

// An inheritable pipe: the child's end and ours.
bool MakePipe(HANDLE& read_end, HANDLE& write_end, bool child_reads) {
    // CreatePipe makes both ends inheritable. If the child inherited our end of its input, closing
    // ours would not bring it the end of file.
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    if (!CreatePipe(&read_end, &write_end, &inherit, 0)) {
        return false;
    }
    // Our end stays ours.
    SetHandleInformation(child_reads ? write_end : read_end, HANDLE_FLAG_INHERIT, 0);
    return true;
}

}  // namespace

RunResult RunProgram(const std::string& program, const RunOptions& options) {
    RunResult result;
    // The program leads the command line because CreateProcessW gets no separate application name;
    // the child also reads it as its argument 0.
    std::wstring command_line = Quoted(Wide(program));
    for (const std::string& arg : options.args) {
        command_line += L" " + Quoted(Wide(arg));
    }

    HANDLE in_read = nullptr;
    HANDLE in_write = nullptr;
    HANDLE out_read = nullptr;
    HANDLE out_write = nullptr;
    HANDLE err_read = nullptr;
    HANDLE err_write = nullptr;
    if (!MakePipe(in_read, in_write, true) || !MakePipe(out_read, out_write, false)
        || !MakePipe(err_read, err_write, false)) {
        ADD_FAILURE() << "CreatePipe: " << GetLastError();
        return result;
    }
    HANDLE out_target = out_write;
    if (!options.stdout_path.empty()) {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        // The file must exist already, and its handle must be inheritable to serve as the child's
        // standard output. The output pipe is still made, but then stays empty.
        out_target = CreateFileW(Wide(options.stdout_path).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                 &inherit, OPEN_EXISTING, 0, nullptr);
        if (out_target == INVALID_HANDLE_VALUE) {
            ADD_FAILURE() << options.stdout_path << ": " << GetLastError();
            return result;
        }
    }

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in_read;
    startup.hStdOutput = out_target;
    startup.hStdError = options.merge_stderr ? out_target : err_write;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer.
    // Inheritance must be on for the three standard handles to reach the child.
    const BOOL started = CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    // Read at once, since the CloseHandle calls below could replace it.
    const DWORD start_error = GetLastError();
    // Only the child holds its ends now, so that each pipe ends when the child does.
    CloseHandle(in_read);
    CloseHandle(out_write);
    if (options.stdout_unread) {
        CloseHandle(out_read);
        out_read = nullptr;
    }
    CloseHandle(err_write);
    // Without a file both names hold the same handle, which is closed already.
    if (out_target != out_write) {
        CloseHandle(out_target);
    }
    if (!started) {
        CloseHandle(in_write);
        if (out_read != nullptr) {
            CloseHandle(out_read);
        }
        CloseHandle(err_read);
        ADD_FAILURE() << "CreateProcessW " << program << ": " << start_error;
        return result;
    }

    // Each output has its own thread and its own string, while this thread writes the input.
    // Reading one after the other could deadlock: the child would block on a full pipe that nobody
    // drains.
    std::thread out_reader([&] {
        if (out_read != nullptr) {
            ReadAll(out_read, result.out);
        }
    });
    std::thread err_reader([&] { ReadAll(err_read, result.err); });
    DWORD written = 0;
    // The child may end before it reads its input; then the write fails, harmlessly.
    WriteFile(in_write, options.input.data(), static_cast<DWORD>(options.input.size()), &written,
              nullptr);
    // Must come before the joins: a child that reads its input to the end would otherwise not
    // exit, and the readers would wait for it forever.
    CloseHandle(in_write);
    out_reader.join();
    err_reader.join();
    if (out_read != nullptr) {
        CloseHandle(out_read);
    }
    CloseHandle(err_read);

    WaitForSingleObject(process.hProcess, INFINITE);
    // Read after the wait, because a process still running reports STILL_ACTIVE (259) instead of
    // its exit code.
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    result.status = static_cast<int>(status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // Text after the last line feed is a line of its own; when the text ends with a line feed,
        // the loop stops first and adds no empty line.
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

}  // namespace korveline::batch::testing
