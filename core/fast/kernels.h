// The inner loops of the fast paths, one set per instruction set.  The level
// and pass structure stays in each core's driver; only these loops differ.
//
// Two shapes of kernel serve every pass:
// - a row-group kernel filters G neighbouring rows at once (one SIMD lane per
//   row): the rows are gathered interleaved, so every tap is one contiguous
//   load of G samples, and results go back as contiguous stores;
// - a line kernel filters one contiguous line (a column, or a vector),
//   computing neighbouring outputs in the lanes of one vector.
// Either way each output is its own sum, formed in exactly the order of the
// straightforward code, so results are bit-identical.
#pragma once

#include <cstdint>

namespace fast {

struct AnalysisKernels {
    int groupRows;
    // Output columns the level kernel's row pass sums at once.
    int levelColumns;
    // The fewest rows rowsApart takes: one vector's lanes.
    int apartRows;
    // Splits `groups` groups of groupRows rows, each `width` samples (even)
    // `stride` apart starting at src, into low then high halves written to dst
    // (which may be src).
    void (*rowGroups)(const double* src, double* dst, int stride, int groups, int width,
                      const double* h0, const double* h1, int K, double* work);
    // One level of one contiguous line of n samples (any n >= 2): the n / 2
    // low values go to `low`, the n / 2 high values to `high`; neither may
    // overlap src.  work holds analysisLineWork(K).
    void (*line)(const double* src, int n, double* low, double* high, const double* h0,
                 const double* h1, int K, double* work);
    // Every one of `levels` levels of one contiguous signal of n samples
    // (levels at most the number of halvings that leave more than one
    // sample), from input into output (no overlap), in one pass over the
    // input: each level's low band streams into the next level a chunk at a
    // time.  work holds analysisSignalWork(n, levels, K).
    void (*signal)(const double* input, int n, int levels, double* output, const double* h0,
                   const double* h1, int K, double* work);
    // `count` levels of a v x w block (both sides divisible by 2^count,
    // count at least 1), out of place: reads the block from src (columns
    // srcStride apart), writes each level's rows then columns split into dst
    // (columns dstStride apart), each later level's block the top-left
    // quarter of the one before.  dst overlaps src nowhere.  work holds
    // analysisLevelWork(v, w, count, K, levelColumns).
    void (*levels)(const double* src, int srcStride, double* dst, int dstStride, int v, int w,
                   int count, const double* h0, const double* h1, int K, double* work);
    // Splits `groups` groups of groupRows neighbouring columns, each the
    // first `height` samples (at least 2) of a column, columns `stride`
    // apart, in place: low values first, then high ones.  work holds
    // columnGroupWork(groupRows, height).
    void (*columnGroups)(double* x, int stride, int groups, int height, const double* h0,
                         const double* h1, int K, double* work);
    // Splits `rows` rows (at least apartRows) of `width` samples (at least
    // 2) read from src (columns srcStride apart) into dst (columns dstStride
    // apart): each row's low values first, then its high ones; the last
    // column of an odd width is not written.  dst overlaps src nowhere.  No
    // scratch.  False, having written nothing, for fewer rows.
    bool (*rowsApart)(const double* src, int srcStride, double* dst, int dstStride, int rows,
                      int width, const double* h0, const double* h1, int K);
};

// Where a synthesis level reads its block from: the top-left quarter (the
// coarser level's result) from one array, everything else from another.
struct Block {
    const double* quarter;
    int quarterStride;
    const double* rest;
    int restStride;
};

struct SynthesisKernels {
    int groupRows;
    // The fewest rows rowsApart takes: one vector's lanes.
    int apartRows;
    // Rebuilds `groups` groups of groupRows rows of `width` samples (even) in
    // place from their low (first half) and high (second half) bands.
    void (*rowGroups)(double* x, int stride, int groups, int width, const double* g0,
                      const double* g1, int K, double* work);
    // Rebuilds one contiguous line of 2n samples into `to` from its low and
    // high bands of n samples each, without scratch.  `to` may start where
    // the low band starts (a line rebuilt over its own low band); it overlaps
    // the high band nowhere.
    void (*line)(const double* low, const double* high, double* to, int n, const double* g0,
                 const double* g1, int K);
    // Every one of `levels` levels (at least 1) of one contiguous signal, from
    // input into output (no overlap), in one pass over the input: the first
    // level rebuilds the block of C samples (C / 2 at least
    // synthesisSignalBand(K)), and each level's result streams into the next
    // a chunk at a time.  Writes the first C * 2^(levels - 1) samples of
    // output, rounded down to even (one level of an odd block leaves its
    // last sample, the input's, to the caller); work holds
    // synthesisSignalWork(levels, K).
    void (*signal)(const double* input, int C, int levels, double* output, const double* g0,
                   const double* g1, int K, double* work);
    // Rebuilds `count` levels (at least 1) of a matrix, coarsest first, each
    // columns then rows: the first an R x C block (both even, at least 2),
    // each later one the block twice as high and wide, its top-left quarter
    // the level before's result.  The first block's top-left quarter comes
    // from from.quarter, every level's bands from from.rest (where the
    // pyramid puts them); the last level's result goes to x (columns stride
    // apart), which overlaps from.rest nowhere, and from.quarter at most as
    // x's own columns C/2 .. C - 1 with count 1 (same stride): the quarter's
    // column l is read before x's column C/2 + l is written.  `result`: x
    // is the call's result, which nothing reads before it returns (a large
    // one then goes around the caches).  work holds synthesisLevelWork(R,
    // C, count, K).
    void (*levels)(Block from, double* x, int stride, int R, int C, int count,
                   const double* g0, const double* g1, int K, bool result, double* work);
    // Rebuilds `groups` groups of groupRows neighbouring columns, each the
    // first 2n samples of a column (columns srcStride apart), from their low
    // (first n) and high (last n) bands into the same columns of dst
    // (dstStride apart), which is src itself (the same stride) or overlaps
    // it nowhere; work holds columnGroupWork(groupRows, 2n).
    void (*columnGroups)(const double* src, int srcStride, double* dst, int dstStride,
                         int groups, int n, const double* g0, const double* g1, int K,
                         double* work);
    // Rebuilds `rows` rows (at least apartRows) of 2n samples (n at least 1)
    // from their low (columns 0 .. n - 1) and high (columns n .. 2n - 1)
    // bands read from src (columns srcStride apart) into dst (columns
    // dstStride apart), which overlaps src nowhere.  No scratch.  False,
    // having written nothing, for fewer rows.
    bool (*rowsApart)(const double* src, int srcStride, double* dst, int dstStride, int rows,
                      int n, const double* g0, const double* g1, int K);
};

// Where a circular filter's wrap goes: after the line (each output combines its
// own sample and the K - 1 that follow) or before it (the K - 1 that precede).
enum class Wrap { After, Before };

struct CircularKernels {
    int groupRows;
    // Filters `groups` groups of groupRows rows of n samples in place; work
    // holds groupRows * (n + K - 1).
    void (*rowGroups)(double* x, int stride, int groups, int n, const double* taps, int K,
                      Wrap wrap, double* work);
    // Filters one contiguous line of n samples from src into dst, which may be
    // src itself; work holds circularEdgeLength(n, K).
    void (*line)(const double* src, double* dst, int n, const double* taps, int K, Wrap wrap,
                 double* work);
    // Filters a whole matrix with rows > 1 and cols >= K, columns then rows,
    // from input into output, which may be input itself; work holds
    // (K - 1) * rows + circularEdgeLength(rows, K), and with `ringed`
    // circularRingWork(rows, K) more.
    void (*matrix)(const double* input, double* output, int rows, int cols,
                   const double* columnTaps, const double* rowTaps, int K, Wrap wrap,
                   bool ringed, double* work);
    // Filters `groups` groups of groupRows neighbouring columns of `rows`
    // samples each from input into output, which may be input itself; work
    // holds columnGroupWork(groupRows, rows).
    void (*columnGroups)(const double* input, double* output, int rows, int groups,
                         const double* taps, int K, Wrap wrap, double* work);
    // Filters every row of a rows x cols matrix in place, all rows at once:
    // its rows x cols samples as one line whose terms lie `rows` apart; work
    // holds circularEdgeLength(rows * cols, K, rows).
    void (*rowsAsOneLine)(double* x, int rows, int cols, const double* taps, int K, Wrap wrap,
                          double* work);
};

// Scratch of a row-group kernel: groupRows rows of up to `rowLength` samples
// plus K of extension.  (Internal linkage: this header is compiled under
// several instruction sets.)
namespace {
inline std::int64_t rowGroupWork(int groupRows, std::int64_t rowLength, std::int64_t K) {
    return (rowLength + K + 2) * groupRows;
}

// The circular matrix kernel's ring of filtered columns: K and a few more
// (the output columns it sums at once, at most kCircularRingExtra).
constexpr int kCircularRingExtra = 2;
inline std::int64_t circularRingWork(std::int64_t rows, std::int64_t K) {
    return (K + kCircularRingExtra) * rows + 8;  // and a line, to align the ring
}

// The most outputs a circular kernel sums at once (four vectors of 8).
constexpr int kMaxCircularBlock = 32;

// Scratch of the circular line kernel: the part of a line of n samples its
// outputs that reach into the wrap (at most (K - 1) x spacing, the reach of
// terms `spacing` apart) and those left over after the last whole block of
// the rest read, padded to whole blocks, and their sums; the other outputs
// read the line where it is.
inline std::int64_t circularEdgeLength(std::int64_t n, std::int64_t K, std::int64_t spacing = 1) {
    const std::int64_t reach = (K - 1) * spacing;
    const std::int64_t wrapped = n < reach ? n : reach;
    return 2 * (wrapped + 2 * kMaxCircularBlock) + reach + 1;
}

// A block fewer than this many groups of rows high has few rows: the
// wavelet cores split or rebuild its rows all at once (rowsApart) rather
// than a group of rows at a time and the rest one by one (or, in the
// analysis, through the whole-level kernel).  Measured in the cores.
constexpr int kFewRowGroups = 2;

// Scratch of a column-group kernel: a group's columns of `height` samples
// gathered across, and two rows of its sums.
inline std::int64_t columnGroupWork(int groupRows, std::int64_t height) {
    return groupRows * (height + 2);
}

// Scratch of the synthesis level kernel, per level of R rows: a window of
// 2(P - 1 + a batch) columns and the 2(P - 1) columns the periodic prefix
// reads, each R samples and a cache line of padding, and (each level but
// the first) the columns of the level before's result it has not yet
// rebuilt its bands from: at most the P - 1 + a batch its next batch
// reads, a batch's pairs that did not yet fit, and the two columns of each
// pair of the batch handed to it; each area starts on a cache line.
constexpr int kSynthesisBatch = 8;  // output column pairs the level kernel rebuilds at once
inline std::int64_t synthesisWindowColumn(std::int64_t R) { return R + 8; }
inline std::int64_t synthesisStagingColumn(std::int64_t R) { return R / 2 + 8; }
inline std::int64_t synthesisKeptColumns(std::int64_t n, std::int64_t K) {
    return K / 2 - 1 < n ? K / 2 - 1 : n;
}
inline std::int64_t synthesisWindowColumns(std::int64_t n, std::int64_t K) {
    return K / 2 - 1 + kSynthesisBatch < n ? K / 2 - 1 + kSynthesisBatch : n;
}
inline std::int64_t synthesisStagingColumns(std::int64_t n, std::int64_t K) {
    return K / 2 + 3 * kSynthesisBatch + 2 < n ? K / 2 + 3 * kSynthesisBatch + 2 : n;
}
inline std::int64_t synthesisLevelWork(std::int64_t R, std::int64_t C, int levels,
                                       std::int64_t K) {
    std::int64_t total = 0;
    for (int level = 0; level < levels; ++level, R *= 2, C *= 2) {
        const std::int64_t n = C / 2;
        total += 2 * (synthesisKeptColumns(n, K) + synthesisWindowColumns(n, K)) *
                     synthesisWindowColumn(R) + 16;
        if (level > 0) total += synthesisStagingColumns(n, K) * synthesisStagingColumn(R) + 8;
    }
    return total;
}

// The synthesis signal kernel rebuilds every level a chunk of outputs at a
// time.  Between two levels it keeps the part of the coarser result the
// finer level still reads (a chunk it reads, the P - 1 samples before it and
// the two chunks formed for it) and the end of the coarser result, which
// the finer level's first outputs read across the wrap (at most 2P + 1
// samples; see the kernel).  Its first level's bands must be long enough
// that the outputs forming those ends do not wrap themselves.
constexpr int kSynthesisChunk = 1024;  // outputs a level forms at once, at most
inline std::int64_t synthesisSignalBand(std::int64_t K) { return K + 32; }
inline std::int64_t synthesisSignalWork(int levels, std::int64_t K) {
    const std::int64_t P = K / 2;
    const std::int64_t window = P + 3 * kSynthesisChunk + 2;
    const std::int64_t end = 2 * P + 2;
    return (levels - 1) * (window + end);
}

// The analysis line kernels work through a line a chunk of outputs at a time:
// the even and odd samples one chunk reads, split apart.  The signal kernel
// takes longer chunks: fewer, longer runs through the sums (1 x 2^16 and
// 1 x 2^20: 0.9x the time of chunks of 512).
constexpr int kAnalysisChunk = 512;
constexpr int kAnalysisSignalChunk = 2048;
inline std::int64_t analysisSplitWork(std::int64_t chunk, std::int64_t K) {
    return 2 * (chunk + K / 2 + 1);
}
inline std::int64_t analysisLineWork(std::int64_t K) { return analysisSplitWork(kAnalysisChunk, K); }

// Between two levels of a signal: the samples of the low band not yet read
// by the next level (fewer than two chunks and a filter's span, plus the chunk
// being added: the rest is room, so that what is left is moved to the front
// only now and then), and its first samples, which the periodic wrap reads last.
inline std::int64_t analysisWindowLength(std::int64_t m, std::int64_t K) {
    const std::int64_t bound = 8 * kAnalysisSignalChunk + K + 2;
    return m < bound ? m : bound;
}
inline std::int64_t analysisHeadLength(std::int64_t m, std::int64_t K) {
    return m < K + 1 ? m : K + 1;
}
// The split chunk's even and odd samples and the windows between levels,
// each no longer than its level.
inline std::int64_t analysisSignalWork(std::int64_t n, int levels, std::int64_t K) {
    std::int64_t total = analysisSplitWork(kAnalysisSignalChunk, K);
    for (int level = 1; level < levels; ++level) {
        n /= 2;
        total += analysisWindowLength(n, K) + analysisHeadLength(n, K);
    }
    return total;
}

// The analysis level kernel's later levels each read the low-low columns of
// the level before from scratch, columns of v samples padded by a cache line
// (neighbouring columns then fall in different sets of the first-level
// cache): the first columns of a block of w, which the wrap reads again at
// the end, and a ring of the columns that the next few output columns read
// (each step forms `columns` output columns; what the ring must hold is
// read there).
inline std::int64_t analysisStageColumn(std::int64_t v) { return v + 8; }
inline std::int64_t analysisStageHead(std::int64_t w, std::int64_t K, int columns) {
    return w < K - 1 + 2 * columns ? w : K - 1 + 2 * columns;
}
inline std::int64_t analysisStageRing(std::int64_t w, std::int64_t K, int columns) {
    return w <= analysisStageHead(w, K, columns) ? 0 : K - 1 + 4 * columns + 2;
}

// The low and high columns of the analysis level kernel's row pass carry
// the first samples of their periodic extension after their end, as many
// as the widest vector has lanes twice (the reads of a last step of sums
// reach that far), so that the column splits run to their end in steps
// instead of ending with a split one sample at a time across the wrap
// (K = 8, three levels: 128^2 0.72x the time, 256^2 0.88x, 512^2 0.97x,
// 1024^2 and 2048^2 even).
constexpr std::int64_t kAnalysisColumnWrap = 16;

// A column of the analysis level kernel's row sums: v samples, the wrap,
// and room to start it anywhere on a cache line.
inline std::int64_t analysisRowSumColumn(std::int64_t v) { return v + kAnalysisColumnWrap + 8; }

// The analysis level kernel over `levels` levels of a v x w block: the low
// and high columns of the `columns` output columns its row pass sums at once
// (AnalysisKernels::levelColumns), the line kernel's work, and each later
// level's columns.
inline std::int64_t analysisLevelWork(std::int64_t v, std::int64_t w, int levels, std::int64_t K,
                                      int columns) {
    std::int64_t total = 2 * columns * analysisRowSumColumn(v) + analysisLineWork(K);
    for (int level = 1; level < levels; ++level) {
        v /= 2;
        w /= 2;
        total += (analysisStageHead(w, K, columns) + analysisStageRing(w, K, columns)) *
                 analysisStageColumn(v);
    }
    return total;
}
}  // namespace

#define FAST_DECLARE_KERNELS(isa)                \
    namespace isa {                              \
    AnalysisKernels analysisKernels();           \
    SynthesisKernels synthesisKernels();         \
    CircularKernels circularKernels();           \
    }
FAST_DECLARE_KERNELS(baseline)
FAST_DECLARE_KERNELS(avx2)
FAST_DECLARE_KERNELS(avx512)
#undef FAST_DECLARE_KERNELS

}  // namespace fast
