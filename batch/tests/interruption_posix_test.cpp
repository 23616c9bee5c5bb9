// On POSIX the signals by which a user ends a program wait until a save is done.
#include <csignal>
#include <stdexcept>

#include <gtest/gtest.h>

#include "batch/interruption.h"

namespace korveline::batch {
namespace {

volatile std::sig_atomic_t g_received = 0;

extern "C" void Receive(int signal) {
    g_received = signal;
}

TEST(RunUninterrupted, SignalsTakeEffectWhenTheWriteIsDone) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(signal);

        struct sigaction receive {};

        receive.sa_handler = Receive;

        struct sigaction before {};

        ASSERT_EQ(sigaction(signal, &receive, &before), 0);
        g_received = 0;
        int received_during_write = -1;
        RunUninterrupted([&] {
            std::raise(signal);
            received_during_write = g_received;
        });
        EXPECT_EQ(received_during_write, 0);
        EXPECT_EQ(g_received, signal);
        sigaction(signal, &before, nullptr);
    }
}

// A signal held back during a save that fails still comes.
TEST(RunUninterrupted, ASignalComesAfterAFailedWrite) {
    struct sigaction receive {};

    receive.sa_handler = Receive;

    struct sigaction before {};

    ASSERT_EQ(sigaction(SIGINT, &receive, &before), 0);
    g_received = 0;
    EXPECT_THROW(RunUninterrupted([] {
                     std::raise(SIGINT);
                     throw std::runtime_error("File access denied");
                 }),
                 std::runtime_error);
    EXPECT_EQ(g_received, SIGINT);
    sigaction(SIGINT, &before, nullptr);
}

}  // namespace
}  // namespace korveline::batch
