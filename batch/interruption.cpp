/*
 * Holds one mutex across the flag check and the write, so `write` must not call Run or Close on
 * the same gate.
 */
#include "batch/interruption.h"

namespace korveline::batch {

bool WriteGate::Run(const std::function<void()>& write) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) {
        return false;
    }
    write();
    return true;
}

void WriteGate::Close() {
    const std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
}

}  // namespace korveline::batch
