// The Windows build's tests run under Wine with one server for the whole run
// (cmake/wine-server.in), which starts this program after Wine's services and ends it with
// them. Wine ends its desktop process (explorer.exe /desktop) about a second after the
// last program of the desktop ends, and the next program that draws or measures text
// starts it again as its own child, handing it that program's standard handles: a test
// that reads the program's output through pipes then waits for ever, as does CTest for the
// test's own output. This program takes the desktop (starting its process, with this
// program's output, if none runs), says so in one line, and stays, so that the desktop
// process stays the one that the server's start made.
#include <cstdio>
#include <windows.h>

int main() {
    if (GetDesktopWindow() == nullptr) {
        std::fputs("no desktop\n", stderr);
        return 1;
    }
    std::puts("desktop");
    std::fflush(stdout);
    Sleep(INFINITE);
    return 0;
}
