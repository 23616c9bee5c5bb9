// The gate that an interruption closes: it waits for the save under way, and no save
// starts after it.
#include "batch/interruption.h"

#include <future>
#include <stdexcept>
#include <thread>

#include <gtest/gtest.h>

namespace korveline::batch {
namespace {

TEST(WriteGate, ClosingWaitsForTheWriteUnderWay) {
    WriteGate gate;
    std::promise<void> started;
    std::promise<void> may_finish;
    bool finished = false;
    std::thread saver([&] {
        EXPECT_TRUE(gate.Run([&] {
            started.set_value();
            may_finish.get_future().wait();
            finished = true;
        }));
    });
    started.get_future().wait();
    bool finished_when_closed = false;
    std::thread interruption([&] {
        gate.Close();
        finished_when_closed = finished;
    });
    may_finish.set_value();
    interruption.join();
    saver.join();
    EXPECT_TRUE(finished_when_closed);

    bool ran = false;
    EXPECT_FALSE(gate.Run([&] { ran = true; }));
    EXPECT_FALSE(ran);
}

// A save that fails (throws) lets the gate close, and the next save runs while it is open.
TEST(WriteGate, AFailedWriteLeavesTheGateUsable) {
    WriteGate gate;
    EXPECT_THROW(gate.Run([] { throw std::runtime_error("File access denied"); }),
                 std::runtime_error);
    int runs = 0;
    EXPECT_TRUE(gate.Run([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    gate.Close();
    EXPECT_FALSE(gate.Run([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace korveline::batch
