// The layout the column-group kernels share: a group of neighbouring short
// columns gathered across, slot l holding sample l of every column, so that
// one contiguous load reads the same sample of many columns.  (Internal
// linkage: compiled into each instruction set's kernels.)
#pragma once

#include <cstddef>

namespace {

// Sample l of column v (columns `stride` apart, from `first`) to
// to[l x columns + v], for the first `count` samples of `columns` columns.
inline void gatherAcross(const double* first, std::ptrdiff_t stride, int columns, int count,
                         double* to) {
    for (int v = 0; v < columns; ++v)
        for (int l = 0; l < count; ++l)
            to[static_cast<std::ptrdiff_t>(l) * columns + v] = first[v * stride + l];
}

// to[m] = slot (start + m) mod period of `slots` (slots `columns` apart),
// m = 0 .. count - 1: a short line's periodic extension, pointed at rather
// than copied (short columns wrap often).  start lies in 0 .. period - 1.
inline void pointAround(const double** to, int count, const double* slots, int columns,
                        int start, int period) {
    int l = start;
    for (int m = 0; m < count; ++m) {
        to[m] = slots + static_cast<std::ptrdiff_t>(l) * columns;
        if (++l == period) l = 0;
    }
}

}  // namespace
