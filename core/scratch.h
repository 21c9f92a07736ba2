// Heap scratch for the numeric cores.
//
// The allocator lives in its own translation unit (scratch.cpp) so that tests can
// link one that fails on demand and check that every core reports the failure
// instead of writing through a null pointer.
#pragma once

#include <cstdint>

double* scratchAllocate(std::int64_t count);
void scratchRelease(double* buffer);

// One scratch buffer of `count` doubles, released when it goes out of scope.
// A count of zero or less takes nothing (get() is null), so a plan can size
// the buffers its path does not use to zero.
//
// The buffer starts on a 64-byte cache line (the allocation holds a line
// more): the kernels lay their columns and split copies out from its start,
// and a large block from malloc starts 16 bytes into a page, so every vector
// load and store there straddled two lines (a 2048^2 analysis, K = 8, three
// levels: 0.89x to 0.93x the time aligned).
class Scratch {
public:
    static constexpr std::int64_t kLine = 8;  // doubles per cache line

    explicit Scratch(std::int64_t count)
        : wanted_(count > 0), block_(wanted_ ? scratchAllocate(count + kLine - 1) : nullptr) {}
    ~Scratch() {
        if (block_ != nullptr) scratchRelease(block_);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    double* get() const {
        if (block_ == nullptr) return nullptr;
        const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(block_);
        const std::uintptr_t line = kLine * sizeof(double);
        return block_ + ((line - address % line) % line) / sizeof(double);
    }
    // False only when memory was wanted and none was given.
    explicit operator bool() const { return !wanted_ || block_ != nullptr; }

private:
    bool wanted_;
    double* block_;
};
