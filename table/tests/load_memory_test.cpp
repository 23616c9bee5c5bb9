// Load must stream: the heap it uses may not grow with the lines past the last row nor
// with the length of a dropped line. This file replaces the global operator new of the
// test program to watch the heap.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "files/testing/load_only_file_system.h"
#include "table/cash_flow_file.h"
#include "table/memory_table.h"

namespace {

std::atomic<std::size_t> g_live_bytes{0};
std::atomic<std::size_t> g_peak_bytes{0};

void CountAllocation(void* block) {
    const std::size_t live = g_live_bytes += ::malloc_usable_size(block);
    std::size_t peak = g_peak_bytes.load();
    while (live > peak && !g_peak_bytes.compare_exchange_weak(peak, live)) {
    }
}

}  // namespace

void* operator new(std::size_t size) {
    void* block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    CountAllocation(block);
    return block;
}

void operator delete(void* block) noexcept {
    if (block != nullptr) {
        g_live_bytes -= ::malloc_usable_size(block);
        std::free(block);
    }
}

void operator delete(void* block, std::size_t) noexcept {
    operator delete(block);
}

namespace korveline::table {
namespace {

// A file made up as it is read: `head`, then `filler` repeated `repeats` times, then
// `tail`. Nothing of it is held in memory.
class GeneratedFileSystem final : public files::testing::LoadOnlyFileSystem {
public:
    GeneratedFileSystem(std::string head, std::string filler, std::uint64_t repeats,
                        std::string tail)
        : parts_{std::move(head), std::move(filler), std::move(tail)}, repeats_(repeats) {}

    int Open(const char*, int, mode_t) override { return kFd; }

    ssize_t Read(int, void* buffer, std::size_t size) override {
        char* out = static_cast<char*>(buffer);
        std::size_t done = 0;
        while (done < size && part_ < parts_.size()) {
            const std::string& part = parts_[part_];
            const std::size_t n = std::min(size - done, part.size() - offset_);
            std::memcpy(out + done, part.data() + offset_, n);
            done += n;
            offset_ += n;
            if (offset_ == part.size()) {
                offset_ = 0;
                if (part_ != 1 || ++repeated_ >= repeats_) {
                    ++part_;
                }
            }
        }
        return static_cast<ssize_t>(done);
    }

    int Fstat(int, struct stat* st) override {
        *st = {};
        st->st_mode = S_IFREG | 0644;
        return 0;
    }

    int Close(int) override { return 0; }

private:
    static constexpr int kFd = 1000;

    std::vector<std::string> parts_;
    std::uint64_t repeats_;
    std::uint64_t repeated_ = 0;
    std::size_t part_ = 0;
    std::size_t offset_ = 0;
};

std::string HundredLines() {
    std::string lines;
    for (int row = 0; row < 100; ++row) {
        lines += std::to_string(row) + "\t" + std::to_string(row * 10) + "\t\r\n";
    }
    return lines;
}

TEST(LoadCashFlowFile, HeapStaysSmallPastTheLastRow) {
    struct Case {
        const char* label;
        std::string filler;
        std::uint64_t repeats;
        std::string tail;
        std::u16string_view message;
    };

    const Case kCases[] = {
        {"two million short lines", "1\t2\t\r\n", 2000000, "",
         u"The file has 2000100 lines; the table holds 100 rows, so the last 2000000 lines "
         u"were not loaded."},
        {"one line of 32 MB", std::string(4096, 'x'), 8192, "\t\t\r\nlast",
         u"The file has 102 lines; the table holds 100 rows, so the last 2 lines were not "
         u"loaded."},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        MemoryTable table;
        GeneratedFileSystem fs(HundredLines(), c.filler, c.repeats, c.tail);
        std::vector<std::u16string> messages;
        messages.reserve(1);
        const std::size_t live_before = g_live_bytes.load();
        g_peak_bytes = live_before;
        LoadCashFlowFile(
            table, u"generated.tsv", [&](std::u16string_view text) { messages.emplace_back(text); },
            fs);
        const std::size_t growth = g_peak_bytes.load() - live_before;
        // The 64 KiB buffer, the row texts and the message; far below the file's megabytes.
        EXPECT_LT(growth, std::size_t{256} * 1024);
        EXPECT_EQ(table.Cells(kColTime, 99), u"99");
        EXPECT_EQ(table.Cells(kColAmount, 99), u"990");
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], c.message);
    }
}

TEST(LoadCashFlowFile, HeapWatchSeesAKeptLongLine) {
    // The watch itself must be able to fail: a kept line of 1 MB is held in the table.
    MemoryTable table;
    GeneratedFileSystem fs("", std::string(1024, '7'), 1024, "\t1\r\n");
    const std::size_t live_before = g_live_bytes.load();
    g_peak_bytes = live_before;
    LoadCashFlowFile(table, u"generated.tsv", {}, fs);
    EXPECT_GT(g_peak_bytes.load() - live_before, std::size_t{2} * 1024 * 1024);
    EXPECT_EQ(table.Cells(kColTime, 0).size(), 1024u * 1024);
    EXPECT_EQ(table.Cells(kColAmount, 0), u"1");
}

}  // namespace
}  // namespace korveline::table
