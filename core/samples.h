// Runs of samples copied whole.  (Internal linkage: also compiled into each
// instruction set's kernels, through groups.h.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace samples {
namespace {

// Copies `count` samples from `from` to `to`; nothing when they are the same
// array.  The C library's copy: the drivers are compiled for the baseline,
// where a loop of their own moves 16 bytes at a time, while the library's
// takes the processor's widest vectors (an 8 x 131072 synthesis, which
// copied its input and then packed its rows at each level, K = 8: one level
// 0.93x the time, three 0.96x).  It allows any overlap.
inline void copy(double* to, const double* from, std::int64_t count) {
    if (to == from || count <= 0) return;
    std::memmove(to, from, static_cast<std::size_t>(count) * sizeof(double));
}

}  // namespace
}  // namespace samples
