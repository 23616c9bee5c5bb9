#include <csignal>
#include <pthread.h>

#include "batch/interruption.h"

namespace korveline::batch {

namespace {

// Holds back the signals by which a user ends a program while it lives; one that came
// meanwhile takes effect when it ends.
class HoldBackSignals {
public:
    HoldBackSignals() {
        sigset_t signals;
        sigemptyset(&signals);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            sigaddset(&signals, signal);
        }
        pthread_sigmask(SIG_BLOCK, &signals, &before_);
    }

    HoldBackSignals(const HoldBackSignals&) = delete;
    HoldBackSignals& operator=(const HoldBackSignals&) = delete;

    ~HoldBackSignals() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

private:
    sigset_t before_;
};

}  // namespace

void RunUninterrupted(const std::function<void()>& write) {
    const HoldBackSignals hold;
    write();
}

void DeferConsoleInterruptions() {}

}  // namespace korveline::batch
