#pragma once

#include <functional>
#include <mutex>

namespace korveline::batch {

/// A gate that the program's saves pass through and that the user's interruption closes,
/// so that an interruption never ends the program halfway through a file: closing waits
/// until a write under way is done, and no write starts after it.
class WriteGate {
public:
    /// Runs `write` while the gate is open, holding back Close until it is done (also when
    /// it throws); false, without running it, once the gate is closed.
    bool Run(const std::function<void()>& write);

    /// Waits until no write runs, then closes the gate for good.
    void Close();

private:
    std::mutex mutex_;
    bool closed_ = false;
};

/// Runs `write` (a save) so that the user cannot interrupt it part-way. On Windows, Ctrl+C,
/// Ctrl+Break and closing the console wait until it is done, once
/// DeferConsoleInterruptions has run; after such an interruption no write starts and the
/// program waits for its end. On POSIX, SIGINT, SIGTERM, SIGHUP and SIGQUIT are held back
/// while it runs and take effect when it is done.
void RunUninterrupted(const std::function<void()>& write);

/// Windows: makes the console's Ctrl+C, Ctrl+Break and close wait for a save under way
/// (SetConsoleCtrlHandler); the program then ends as it would have. Call once at start-up.
/// Does nothing elsewhere.
void DeferConsoleInterruptions();

}  // namespace korveline::batch
