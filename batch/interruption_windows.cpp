#include <windows.h>

#include "batch/interruption.h"

namespace korveline::batch {

namespace {

WriteGate& Saves() {
    static WriteGate gate;
    return gate;
}

// Runs on a thread of its own: waits for a save under way, then lets the default
// handling end the program (FALSE), as it would have without this handler.
BOOL WINAPI OnConsoleControl(DWORD) {
    Saves().Close();
    return FALSE;
}

}  // namespace

void RunUninterrupted(const std::function<void()>& write) {
    if (!Saves().Run(write)) {
        // An interruption is ending the program: nothing more is written.
        Sleep(INFINITE);
    }
}

void DeferConsoleInterruptions() {
    Saves();  // made before any handler can run
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
}

}  // namespace korveline::batch
