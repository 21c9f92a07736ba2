#include "dwt.h"

#include <cstddef>
#include <cstdint>

#include "fast/groups.h"
#include "fast/select.h"
#include "samples.h"
#include "scratch.h"
#include "sizes.h"

namespace wavelet {

void filterANDdownsample(double* line, int n, const double* h0, const double* h1, int p,
                         double* low, double* high) {
    // Periodic extension, one value at a time and in ascending order: when the
    // filter is longer than the line the copy reads slots it has just written.
    for (int k = 0; k < p; ++k) line[n + k] = line[k];

    for (int i = 0; i < n; i += 2) {
        double lo = 0.0;
        double hi = 0.0;
        for (int j = 0; j <= p; ++j) {
            lo += line[i + j] * h0[p - j];
            hi += line[i + j] * h1[p - j];
        }
        low[i / 2] = lo;
        high[i / 2] = hi;
    }
}

namespace {

// Splits the line of n samples starting at `first`, `stride` apart, into its
// two bands and stores them back: low band in the first half, high in the second.
void splitLine(double* first, int stride, int n, const double* h0, const double* h1, int K,
               double* line, double* low, double* high) {
    for (int k = 0; k < n; ++k) line[k] = first[k * stride];
    filterANDdownsample(line, n, h0, h1, K - 1, low, high);
    const int half = n / 2;
    for (int k = 0; k < half; ++k) {
        first[k * stride] = low[k];
        first[(half + k) * stride] = high[k];
    }
}


// Whether `levels` levels of an M x N matrix change anything: not when there
// are none, and not once the block is 1 x 1 (a level then stores nothing).
bool onlyCopies(int M, int N, int levels) {
    return levels <= 0 || (M == 1 && N == 1);
}

bool even(int n) { return n >= 2 && n % 2 == 0; }

// The shape of a call: a vector, whatever its orientation, is one line with
// stride 1; a matrix has rows `stride` apart.
struct Shape {
    int stride, width, height;
    bool matrix() const { return stride > 1; }
};

Shape shapeOf(int M, int N) {
    if (N == 1) return {1, M, 1};
    if (M == 1) return {1, N, 1};
    return {M, N, M};
}

}  // namespace

bool dwtReference(const double* input, int M, int N, const double* h0, const double* h1, int K,
         int levels, double* output) {
    if (M <= 0 || N <= 0) return true;  // an empty matrix has no line to split
    const std::int64_t count = static_cast<std::int64_t>(M) * N;
    if (onlyCopies(M, N, levels)) {
        samples::copy(output, input, count);
        return true;
    }
    Scratch line(sizes::dwtLineLength(M, N, K));
    Scratch low(sizes::larger(M, N));
    Scratch high(sizes::larger(M, N));
    if (!line || !low || !high) return false;
    samples::copy(output, input, count);

    Shape shape = shapeOf(M, N);
    // Once the block has at most one row and one column a level stores nothing,
    // so stopping there gives the same result as running every level.
    for (int level = 0; level < levels && (shape.width > 1 || shape.height > 1); ++level) {
        for (int r = 0; r < shape.height; ++r)
            splitLine(output + r, shape.stride, shape.width, h0, h1, K, line.get(), low.get(),
                      high.get());
        if (shape.matrix()) {
            for (int q = 0; q < shape.width; ++q)
                splitLine(output + static_cast<std::ptrdiff_t>(q) * shape.stride, 1, shape.height,
                          h0, h1, K, line.get(), low.get(), high.get());
        }
        shape.width /= 2;
        shape.height = shape.matrix() ? shape.height / 2 : 1;
    }
    return true;
}

namespace {

// A block of fewer rows than two groups, and of a group of columns or more:
// its columns split a group of them at a time, gathered across, since one
// column is too short for a line kernel's vectors and costs more in calls
// than in sums (2 x 2^19, one level: 32 ns per sample that way, a square
// about 1), and its rows go apart (see firstApartRow).  The whole-level
// kernel, which splits each column on its own, took 1.1x to 4x the time
// of that for blocks of 32 to 63 rows (K = 8, three levels, 32 x 1024 to
// 48 x 21845), and was even or faster from 100 x 10000 on.  Smaller blocks
// stay with the whole-level kernel (24 x 24 took 2.4x the time in place).
bool fewRows(const Shape& s, int groupRows) {
    return s.matrix() && s.height < fast::kFewRowGroups * groupRows && s.width >= groupRows;
}

// A level of a matrix runs whole in the level kernel, out of place, when
// both sides of its block are even: its rows, then its columns, a few output
// columns at a time while they are in cache.  The first level reads the
// input and writes every sample of the output (which saves the copy); each
// following one reads the low-low columns of the one before as they are
// formed, from a few columns of scratch.  Only the leading levels can run
// so, and only when the output is not the input (a level in place would
// overwrite columns it has still to read).  The levels after them run in
// place in the output, row pass then column pass; blocks of few rows go
// through the column-group kernel (see fewRows).
bool wholeLevel(const Shape& s, bool inPlace, int groupRows) {
    return !inPlace && even(s.height) && even(s.width) && !fewRows(s, groupRows);
}

// The rows of a level that go in groups (the row-group kernel, in place):
// whole groups of them in a block of even width, unless it has few rows.
int rowsInGroups(const fast::AnalysisKernels& kernels, const Shape& s) {
    if (!s.matrix() || !even(s.width) || s.height < fast::kFewRowGroups * kernels.groupRows)
        return 0;
    return s.height / kernels.groupRows * kernels.groupRows;
}

// The first of a level's rows that go apart (the rowsApart kernel: all at
// once, the rows in the lanes, read where they lie): those after the row
// groups (all of them in a block of few rows or of odd width) while at
// least a vector's lanes are left; otherwise the block's height, and those
// rows go one at a time.  At a call's first level out of place they come
// from the input; otherwise from a copy of them in scratch, since the bands
// would overwrite samples still to be read.  (Against each row gathered,
// split and scattered on its own, one pass over the block each, K = 8,
// three levels: 8 x 2^17 0.6x the time, 16 x 2^16 0.4x, 8 x 2^21 0.36x,
// 16 x 2^20 0.22x, 12 x 500 0.89x; of odd width, 2047^2 0.4x, 1079 x 1919
// 0.48x, 999^2 0.54x, 512 x 513 0.28x; with rows left over after the
// groups, 333 x 98 0.87x, 1015 x 1000 and 2047 x 2048 0.93x to 0.99x.)
int firstApartRow(const fast::AnalysisKernels& kernels, const Shape& s) {
    const int first = rowsInGroups(kernels, s);
    return s.matrix() && s.width > 1 && s.height - first >= kernels.apartRows ? first : s.height;
}

// The kernels for a level of a matrix after its whole levels: `isa`'s,
// except in a block of fewer rows than its vectors have lanes (two at
// least).  Those rows take the rowsApart kernel of the widest set whose
// vectors they fill (fast::forRows), so that they still go apart in the
// lanes, and its column kernel where the columns are exactly one of its
// vectors long; columns of other heights are gathered across more lanes by
// `isa`'s.  (AVX-512, three levels, paired runs of two builds: K = 8,
// 8 x 131072 0.71x to 0.73x the time, 4 x 262144 0.54x, 6 x 174762 0.5x,
// 7 x 149796 0.41x, 12 x 87381 0.74x; K = 2 0.29x to 0.62x, K = 20 0.76x
// to 0.96x.  6 and 7 rows with the narrower column kernel too: 1.03x and
// 1.05x.)  Two lanes only up to kTwoLaneTaps taps: 2 and 3 rows, K = 8,
// 0.86x to 0.88x; K = 12 1.03x to 1.14x, K = 20 1.4x.
constexpr int kTwoLaneTaps = 8;
fast::AnalysisKernels levelKernels(fast::Isa isa, const Shape& s, int K) {
    fast::AnalysisKernels kernels = fast::analysisKernels(isa);
    if (!s.matrix() || s.height < 2) return kernels;
    const fast::Isa narrower = fast::forRows(isa, s.height, K <= kTwoLaneTaps);
    if (narrower == isa) return kernels;
    const fast::AnalysisKernels fitting = fast::analysisKernels(narrower);
    kernels.apartRows = fitting.apartRows;
    kernels.rowsApart = fitting.rowsApart;
    if (s.height == fitting.apartRows) kernels.columnGroups = fitting.columnGroups;
    return kernels;
}

// Scratch to split one line of n samples in place with the line kernel: the
// line itself (read while the bands are written), and for a strided line its
// two bands, which go back in one sweep.
std::int64_t inPlaceWork(std::int64_t n, bool strided, int K) {
    return n + (strided ? n : 0) + fast::analysisLineWork(K);
}

// What one call does, decided before any scratch is taken: how many levels
// change anything, and the two buffers it needs.
struct Plan {
    int levels = 0;          // 0: the call only copies
    int whole = 0;           // leading levels of a matrix in the level kernel
    bool signal = false;     // a vector: all levels in one pass of the signal kernel
    std::int64_t copy = 0;   // a signal's copy, read while the output (its input) is written
    std::int64_t work = 0;   // the kernels' work
};

Plan planOf(fast::Isa isa, int M, int N, int K, int levels, bool inPlace) {
    const fast::AnalysisKernels kernels = fast::analysisKernels(isa);
    Plan plan;
    if (M <= 0 || N <= 0 || onlyCopies(M, N, levels)) return plan;
    Shape shape = shapeOf(M, N);
    const auto grow = [](std::int64_t& to, std::int64_t need) { if (need > to) to = need; };
    for (int level = 0; level < levels && (shape.width > 1 || shape.height > 1); ++level) {
        ++plan.levels;
        if (!shape.matrix()) {
            // nothing per level: the signal kernel's work is counted below
        } else if (plan.whole == level && wholeLevel(shape, inPlace, kernels.groupRows) &&
                   (level == 0 || fast::analysisLevelWork(M, N, level + 1, K, kernels.levelColumns) <=
                                      static_cast<std::int64_t>(M) * N)) {
            // Later levels' columns held in scratch while that is no more
            // than one output (the most scratch any call holds).
            ++plan.whole;
        } else {
            const fast::AnalysisKernels k = levelKernels(isa, shape, K);
            if (fewRows(shape, k.groupRows) && shape.height > 1)
                grow(plan.work, fast::columnGroupWork(k.groupRows, shape.height));
            const int grouped = rowsInGroups(k, shape);
            const int apart = firstApartRow(k, shape);
            if (grouped > 0)
                grow(plan.work, (static_cast<std::int64_t>(shape.width) + K + 2) * k.groupRows);
            if (apart < shape.height && (level > 0 || inPlace))
                grow(plan.work, static_cast<std::int64_t>(shape.height - apart) * shape.width);
            if (shape.width > 1 && grouped < apart)
                grow(plan.work, inPlaceWork(shape.width, true, K));
            if (shape.height > 1) grow(plan.work, inPlaceWork(shape.height, false, K));
        }
        shape.width /= 2;
        shape.height = shape.matrix() ? shape.height / 2 : 1;
    }
    if (plan.whole > 0)
        grow(plan.work, fast::analysisLevelWork(M, N, plan.whole, K, kernels.levelColumns));
    if (!shape.matrix()) {
        plan.signal = true;
        const int n = M > N ? M : N;
        plan.work = fast::analysisSignalWork(n, plan.levels, K);
        if (inPlace) plan.copy = n;  // the kernel reads its input while it writes
    }
    return plan;
}

// Splits the n samples starting at `first`, `stride` apart, in place.
void splitInPlace(const fast::AnalysisKernels& kernels, double* first, std::ptrdiff_t stride,
                  int n, const double* h0, const double* h1, int K, double* work) {
    double* line = work;
    double* bands = work + n;
    double* lineWork = bands + (stride > 1 ? n : 0);
    const int half = n / 2;
    for (int k = 0; k < n; ++k) line[k] = first[k * stride];
    if (stride == 1) {
        kernels.line(line, n, first, first + half, h0, h1, K, lineWork);
        return;
    }
    kernels.line(line, n, bands, bands + half, h0, h1, K, lineWork);
    for (int k = 0; k < 2 * half; ++k) first[k * stride] = bands[k];
}

// A level's rows from `first` on, which go apart (see firstApartRow), split
// into the output: read from the input where given (a call's first level
// out of place), otherwise from a copy of them in work.
void splitRowsApart(const fast::AnalysisKernels& kernels, const double* input, double* output,
                    const Shape& s, int first, const double* h0, const double* h1, int K,
                    double* work) {
    const int rows = s.height - first;
    const double* from = work;
    int fromStride = rows;
    if (input) {
        from = input + first;
        fromStride = s.stride;
    } else {
        packRows(output + first, s.stride, rows, s.width, work);
    }
    kernels.rowsApart(from, fromStride, output + first, s.stride, rows, s.width, h0, h1, K);
}

}  // namespace

bool dwtUsing(fast::Isa isa, const double* input, int M, int N, const double* h0,
              const double* h1, int K, int levels, double* output) {
    if (!fast::takes(isa, K)) return dwtReference(input, M, N, h0, h1, K, levels, output);
    const fast::AnalysisKernels kernels = fast::analysisKernels(isa);
    const bool inPlace = input == output;
    const Plan plan = planOf(isa, M, N, K, levels, inPlace);
    Scratch copy(plan.copy);
    Scratch work(plan.work);
    if (!copy || !work) return false;
    if (M <= 0 || N <= 0) return true;
    const std::int64_t count = static_cast<std::int64_t>(M) * N;

    if (plan.levels == 0) {
        samples::copy(output, input, count);
        return true;
    }
    if (plan.signal) {
        const double* from = input;
        if (inPlace) {
            samples::copy(copy.get(), input, count);
            from = copy.get();
        }
        kernels.signal(from, static_cast<int>(count), plan.levels, output, h0, h1, K, work.get());
        return true;
    }

    Shape shape = shapeOf(M, N);
    // The first level's rows read the input itself where they all go apart.
    const bool firstApart =
        plan.whole == 0 && !inPlace && firstApartRow(levelKernels(isa, shape, K), shape) == 0;
    if (plan.whole > 0) {
        kernels.levels(input, M, output, M, M, N, plan.whole, h0, h1, K, work.get());
        shape.width >>= plan.whole;
        shape.height >>= plan.whole;
    } else if (!firstApart) {
        samples::copy(output, input, count);
    } else if (N % 2 == 1) {
        // The rows write every sample but the last column of an odd width.
        const std::int64_t last = static_cast<std::int64_t>(N - 1) * M;
        samples::copy(output + last, input + last, M);
    }
    for (int level = plan.whole; level < plan.levels; ++level) {
        const fast::AnalysisKernels k = levelKernels(isa, shape, K);
        const int grouped = rowsInGroups(k, shape);
        const int apart = firstApartRow(k, shape);
        if (grouped > 0)
            k.rowGroups(output, output, M, grouped / k.groupRows, shape.width, h0, h1, K,
                        work.get());
        if (apart < shape.height)
            splitRowsApart(k, level == 0 && !inPlace ? input : nullptr, output, shape, apart, h0,
                           h1, K, work.get());
        if (shape.width > 1)
            for (int r = grouped; r < apart; ++r)
                splitInPlace(k, output + r, M, shape.width, h0, h1, K, work.get());
        int q = 0;
        if (fewRows(shape, k.groupRows) && shape.height > 1) {
            const int groups = shape.width / k.groupRows;
            k.columnGroups(output, M, groups, shape.height, h0, h1, K, work.get());
            q = groups * k.groupRows;
        }
        if (shape.height > 1)
            for (; q < shape.width; ++q)
                splitInPlace(k, output + static_cast<std::ptrdiff_t>(q) * M, 1, shape.height, h0,
                             h1, K, work.get());
        shape.width /= 2;
        shape.height /= 2;
    }
    return true;
}

bool dwt(const double* input, int M, int N, const double* h0, const double* h1, int K,
         int levels, double* output) {
    return dwtUsing(fast::forPyramid(fast::best(), M, N), input, M, N, h0, h1, K, levels, output);
}

}  // namespace wavelet
