// The layouts the kernels of short columns and of few rows share: a group of
// neighbouring short columns gathered across, slot l holding sample l of
// every column, so that one contiguous load reads the same sample of many
// columns; and a block of few rows packed, read a vector of rows at a time.
// (Internal linkage: compiled into each instruction set's kernels and the
// cores that call them.)
#pragma once

#include <cstddef>
#include <cstdint>

namespace {

// Sample l of column v (columns `stride` apart, from `first`) to
// to[l x columns + v], for the first `count` samples of `columns` columns.
inline void gatherAcross(const double* first, std::ptrdiff_t stride, int columns, int count,
                         double* to) {
    for (int v = 0; v < columns; ++v)
        for (int l = 0; l < count; ++l)
            to[static_cast<std::ptrdiff_t>(l) * columns + v] = first[v * stride + l];
}

// The first `rows` samples of each of `columns` columns (`stride` apart,
// from `first`) packed: sample r of column c to to[c x rows + r].
inline void packRows(const double* first, std::ptrdiff_t stride, int rows, std::int64_t columns,
                     double* to) {
    for (std::int64_t c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r) to[c * rows + r] = first[c * stride + r];
}

// Calls f(r) with the first row of each vector of `lanes` rows that covers
// rows from .. rows - 1 (rows - lanes >= 0): whole vectors from `from` on,
// the last one ending on the last row, so that it may share rows with the
// one before, formed twice with the same sums.
template <typename F>
inline void forRowVectors(int from, int rows, int lanes, F&& f) {
    const int last = rows - lanes;
    for (int r = from; r < rows; r += lanes) {
        if (r > last) r = last;
        f(r);
        if (r == last) break;
    }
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
