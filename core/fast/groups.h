// The layouts the kernels of short columns and of few rows share: a group of
// neighbouring short columns gathered across, slot l holding sample l of
// every column, so that one contiguous load reads the same sample of many
// columns; columns exactly one vector long, each summed in its own vector;
// and a block of few rows packed, read a vector of rows at a time.
// (Internal linkage: compiled into each instruction set's kernels and the
// cores that call them.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "../samples.h"
#include "simd.h"

namespace {

// Columns sumColumnVectors sums at once.
constexpr int kVectorBlock = 8;

// Lane l of v taken from lane Lanes::from(T, l).
template <int W, typename Lanes, int T, std::size_t... Lane>
inline Vec<W> lanesFrom(Vec<W> v, std::index_sequence<Lane...>) {
    return __builtin_shufflevector(v, v, Lanes::from(T, static_cast<int>(Lane))...);
}

template <int W, typename Lanes, int T>
__attribute__((always_inline)) inline void addLanes(const Vec<W>* column, Vec<W>* sum,
                                                    Vec<W> taps) {
    for (int c = 0; c < kVectorBlock; ++c)
        sum[c] = sum[c] + lanesFrom<W, Lanes, T>(column[c], std::make_index_sequence<W>()) * taps;
}

// addLanes<T> for a lane order t (0 .. W - 1) known only at run time.
template <int W, typename Lanes, std::size_t... T>
inline void addLanesOf(int t, const Vec<W>* column, Vec<W>* sum, Vec<W> taps,
                       std::index_sequence<T...>) {
    (void)((t == static_cast<int>(T) &&
            (addLanes<W, Lanes, static_cast<int>(T)>(column, sum, taps), true)) ||
           ...);
}

// Columns exactly one vector long, each summed in its own vector, so that
// none is gathered across or scattered back: `columns` (whole blocks of
// kVectorBlock) of W samples, `stride` apart, from `in` to `out` (which may
// be `in`: a block is read whole before any of it is written).  Lane l of
// an output column is the sum over terms j = 0 .. terms - 1, ascending,
// from +0.0, of lane Lanes::from(order(j), l) of its input column times
// lane l of taps(j); order(j) lies in 0 .. W - 1.
template <int W, typename Lanes, typename Order, typename Taps>
void sumColumnVectors(const double* in, double* out, std::ptrdiff_t stride, int columns,
                      int terms, Order order, Taps taps) {
    for (int first = 0; first < columns; first += kVectorBlock) {
        Vec<W> column[kVectorBlock], sum[kVectorBlock];
        for (int c = 0; c < kVectorBlock; ++c) {
            column[c] = load<W>(in + (first + c) * stride);
            sum[c] = zero<W>();
        }
        for (int j = 0; j < terms; ++j)
            addLanesOf<W, Lanes>(order(j), column, sum, taps(j), std::make_index_sequence<W>());
        for (int c = 0; c < kVectorBlock; ++c) store<W>(out + (first + c) * stride, sum[c]);
    }
}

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
    if (stride == rows) {  // the whole height: packed already
        samples::copy(to, first, columns * rows);
        return;
    }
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
