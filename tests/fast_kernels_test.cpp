// The fast kernels of every instruction set this processor has against the
// straightforward implementation, bit for bit, on random inputs of many
// shapes: full row groups and left-over rows, odd lengths, vectors of both
// orientations, filters longer than the lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/cyclic_merge.h"
#include "core/cyclic_split.h"
#include "core/dwt.h"
#include "core/idwt.h"
#include "core/fast/isa.h"
#include "test_support.h"

using fast::Isa;
using support::sameBits;

namespace {

const char* nameOf(Isa isa) {
    switch (isa) {
        case Isa::Baseline: return "Baseline";
        case Isa::Avx2: return "Avx2";
        case Isa::Avx512: return "Avx512";
        default: return "Reference";
    }
}

// One run of each test per instruction set; a set this processor lacks is
// reported as skipped, so a run shows what it did not check.
class FastKernels : public ::testing::TestWithParam<Isa> {
protected:
    void SetUp() override {
        if (!fast::supported(GetParam()))
            GTEST_SKIP() << "this processor has no " << nameOf(GetParam());
    }
};

struct Shape {
    int M, N;
};

// Matrices whose row count fills groups of rows (32 per group) and leaves
// rows after the last full group, odd sizes that only direct calls produce,
// vectors, one matrix large enough for the whole-level kernels with the
// longest filter here (at every level count, down to bands shorter than it),
// a few rows of many columns (groups of columns and some left over; rows
// that no number of vectors fills, an odd width, and more than a group;
// columns exactly one vector long with two, four and eight lanes; fewer rows
// than eight or four lanes, which narrower kernels take), and rows left over
// after groups of rows that fill a vector.
const Shape kShapes[] = {{32, 32}, {64, 16}, {16, 64}, {96, 40}, {40, 24}, {80, 12}, {8, 8},
                         {2, 2},   {4, 6},   {6, 4},   {67, 32}, {32, 17}, {33, 9}, {1, 64},
                         {64, 1},  {1, 30},  {30, 1},  {1, 1},   {0, 4},   {18, 2}, {2, 18},
                         {128, 8}, {40, 2},  {192, 256}, {5, 70}, {13, 45}, {48, 36}, {76, 34},
                         {8, 70},  {4, 70},  {2, 70},  {7, 70},  {3, 70}};
// Taps: each length the kernels tell apart, and the longest that a vector of
// eight lanes splits in registers (17: its last tap reads a whole vector on).
const int kTaps[] = {1, 2, 3, 4, 6, 8, 9, 17, 20, 41};

using CircularFilter = bool (*)(Isa, const double*, double*, int, int, const double*,
                                const double*, int);
const CircularFilter kCircularFilters[] = {cyclic_split::filterColumnsANDrowsUsing,
                                           cyclic_merge::filterColumnsANDrowsUsing};

}  // namespace

TEST_P(FastKernels, AnalysisMatchesTheReferenceBitForBit) {
    std::mt19937_64 rng(42);
    const Isa isa = GetParam();
    for (const Shape& s : kShapes) {
        for (int K : kTaps) {
            for (int levels : {0, 1, 2, 3, 6}) {
                const auto x = support::randomValues(rng, static_cast<std::size_t>(s.M) * s.N);
                const auto h0 = support::randomValues(rng, K);
                const auto h1 = support::randomValues(rng, K);
                std::vector<double> want(x.size()), got(x.size(), -1.0);
                ASSERT_TRUE(wavelet::dwtReference(x.data(), s.M, s.N, h0.data(), h1.data(),
                                                  K, levels, want.data()));
                ASSERT_TRUE(wavelet::dwtUsing(isa, x.data(), s.M, s.N, h0.data(), h1.data(),
                                              K, levels, got.data()));
                ASSERT_TRUE(sameBits(got, want))
                    << "isa " << static_cast<int>(isa) << ", " << s.M << "x" << s.N
                    << ", K=" << K << ", L=" << levels;
            }
        }
    }
}

TEST_P(FastKernels, SynthesisMatchesTheReferenceBitForBit) {
    std::mt19937_64 rng(43);
    const Isa isa = GetParam();
    for (const Shape& s : kShapes) {
        for (int K : kTaps) {
            for (int levels : {0, 1, 2, 3, 6}) {
                const auto y = support::randomValues(rng, static_cast<std::size_t>(s.M) * s.N);
                const auto g0 = support::randomValues(rng, K);
                const auto g1 = support::randomValues(rng, K);
                std::vector<double> want(y.size()), got(y.size(), -1.0);
                ASSERT_TRUE(wavelet::idwtReference(want.data(), s.M, s.N, g0.data(),
                                                   g1.data(), K, levels, y.data()));
                ASSERT_TRUE(wavelet::idwtUsing(isa, got.data(), s.M, s.N, g0.data(),
                                               g1.data(), K, levels, y.data()));
                ASSERT_TRUE(sameBits(got, want))
                    << "isa " << static_cast<int>(isa) << ", " << s.M << "x" << s.N
                    << ", K=" << K << ", L=" << levels;
            }
        }
    }
}

TEST_P(FastKernels, CircularFiltersMatchTheReferenceBitForBit) {
    std::mt19937_64 rng(44);
    const Isa isa = GetParam();
    for (CircularFilter filter : kCircularFilters) {
        for (const Shape& s : kShapes) {
            for (int K : kTaps) {
                const auto x = support::randomValues(rng, static_cast<std::size_t>(s.M) * s.N);
                const auto hc = support::randomValues(rng, K);
                const auto hr = support::randomValues(rng, K);
                std::vector<double> want(x.size()), got(x.size(), -1.0);
                ASSERT_TRUE(filter(Isa::Reference, x.data(), want.data(), s.M, s.N,
                                   hc.data(), hr.data(), K));
                ASSERT_TRUE(filter(isa, x.data(), got.data(), s.M, s.N, hc.data(), hr.data(), K));
                ASSERT_TRUE(sameBits(got, want))
                    << "isa " << static_cast<int>(isa) << ", " << s.M << "x" << s.N
                    << ", K=" << K;
            }
        }
    }
}

// Results of 8 MiB and more take other paths: the synthesis writes its last
// level around the caches, from each column's first whole vector on, and so
// does the analysis of 32 MiB and more in columns of 2048 and more with the
// bands that no later level reads (with one level, the low-low band too).
// Each result starts 0 to 3 samples past a whole vector, so that the rows
// before it, summed one at a time, are exercised too.
TEST_P(FastKernels, LargeResultsMatchTheReferenceBitForBit) {
    struct Large {
        int side, levels;
        bool synthesis;  // also rebuilt (the analysis cases alone are slow enough)
    };
    std::mt19937_64 rng(45);
    const Isa isa = GetParam();
    const int K = 8;
    for (const Large& c : {Large{1024, 2, true}, Large{2048, 1, false}, Large{2048, 2, false}}) {
        const int M = c.side, N = c.side, levels = c.levels;
        const std::size_t count = static_cast<std::size_t>(M) * N;
        const auto x = support::randomValues(rng, count);
        const auto h0 = support::randomValues(rng, K);
        const auto h1 = support::randomValues(rng, K);
        std::vector<double> analysed(count), rebuilt(count), got(count + 16);
        const auto address = reinterpret_cast<std::uintptr_t>(got.data());
        double* const onVector = got.data() + (64 - address % 64) % 64 / sizeof(double);
        ASSERT_TRUE(wavelet::dwtReference(x.data(), M, N, h0.data(), h1.data(), K, levels,
                                          analysed.data()));
        if (c.synthesis) {
            ASSERT_TRUE(wavelet::idwtReference(rebuilt.data(), M, N, h0.data(), h1.data(), K,
                                               levels, x.data()));
        }
        for (int skew : {0, 1, 3}) {
            double* out = onVector + skew;
            ASSERT_TRUE(wavelet::dwtUsing(isa, x.data(), M, N, h0.data(), h1.data(), K, levels, out));
            ASSERT_TRUE(sameBits(std::vector<double>(out, out + count), analysed))
                << "analysis, " << M << "^2, L=" << levels << ", skew " << skew;
            if (!c.synthesis) continue;
            ASSERT_TRUE(wavelet::idwtUsing(isa, out, M, N, h0.data(), h1.data(), K, levels, x.data()));
            ASSERT_TRUE(sameBits(std::vector<double>(out, out + count), rebuilt))
                << "synthesis, skew " << skew;
        }
    }
}

// Output columns long enough that the analysis stores whole vectors of each
// band from its first whole vector on, and the synthesis its result's, the
// samples before and after those from a step set aside: results at every
// offset from a vector, short and long filters, one level and several.
TEST_P(FastKernels, WaveletResultsAtEveryOffsetMatchTheReference) {
    std::mt19937_64 rng(47);
    const Isa isa = GetParam();
    const int M = 512, N = 96;
    const std::size_t count = static_cast<std::size_t>(M) * N;
    const auto x = support::randomValues(rng, count);
    std::vector<double> analysed(count), rebuilt(count), got(count + 8);
    for (int K : {2, 8, 17}) {
        const auto h0 = support::randomValues(rng, K);
        const auto h1 = support::randomValues(rng, K);
        for (int levels : {1, 3}) {
            ASSERT_TRUE(wavelet::dwtReference(x.data(), M, N, h0.data(), h1.data(), K, levels,
                                              analysed.data()));
            ASSERT_TRUE(wavelet::idwtReference(rebuilt.data(), M, N, h0.data(), h1.data(), K,
                                               levels, x.data()));
            for (int skew = 0; skew < 8; ++skew) {
                double* out = got.data() + skew;
                ASSERT_TRUE(wavelet::dwtUsing(isa, x.data(), M, N, h0.data(), h1.data(), K,
                                              levels, out));
                ASSERT_TRUE(sameBits(std::vector<double>(out, out + count), analysed))
                    << "analysis, K=" << K << ", L=" << levels << ", skew " << skew;
                ASSERT_TRUE(wavelet::idwtUsing(isa, out, M, N, h0.data(), h1.data(), K, levels,
                                               x.data()));
                ASSERT_TRUE(sameBits(std::vector<double>(out, out + count), rebuilt))
                    << "synthesis, K=" << K << ", L=" << levels << ", skew " << skew;
            }
        }
    }
}

// The circular row sums of columns of 512 rows and more run from the output
// columns' first whole vector on, the rows before and after from a block
// set aside: results at every offset from a vector, apart from the input
// and in place.
TEST_P(FastKernels, CircularResultsAtEveryOffsetMatchTheReference) {
    std::mt19937_64 rng(48);
    const Isa isa = GetParam();
    const int M = 520, N = 12;
    const std::size_t count = static_cast<std::size_t>(M) * N;
    const auto x = support::randomValues(rng, count);
    std::vector<double> want(count), got(count + 8);
    for (CircularFilter filter : kCircularFilters) {
        for (int K : {3, 8}) {
            const auto hc = support::randomValues(rng, K);
            const auto hr = support::randomValues(rng, K);
            ASSERT_TRUE(filter(Isa::Reference, x.data(), want.data(), M, N, hc.data(), hr.data(), K));
            for (int skew = 0; skew < 8; ++skew) {
                double* out = got.data() + skew;
                ASSERT_TRUE(filter(isa, x.data(), out, M, N, hc.data(), hr.data(), K));
                ASSERT_TRUE(sameBits(std::vector<double>(out, out + count), want))
                    << "K=" << K << ", skew " << skew;
                std::copy(x.begin(), x.end(), out);
                ASSERT_TRUE(filter(isa, out, out, M, N, hc.data(), hr.data(), K));
                ASSERT_TRUE(sameBits(std::vector<double>(out, out + count), want))
                    << "in place, K=" << K << ", skew " << skew;
            }
        }
    }
}

// Matrices of 32 MiB and more filter their columns into a ring and write
// the output once, around the caches from each column's first whole vector
// on: results just past a whole vector, and in place.
TEST_P(FastKernels, LargeCircularResultsMatchTheReferenceBitForBit) {
    std::mt19937_64 rng(46);
    const Isa isa = GetParam();
    const int M = 2048, N = 2048, K = 8;
    const std::size_t count = static_cast<std::size_t>(M) * N;
    const auto x = support::randomValues(rng, count);
    const auto hc = support::randomValues(rng, K);
    const auto hr = support::randomValues(rng, K);
    std::vector<double> want(count), got(count + 8);
    for (CircularFilter filter : kCircularFilters) {
        ASSERT_TRUE(filter(Isa::Reference, x.data(), want.data(), M, N, hc.data(), hr.data(), K));
        for (int skew : {0, 3}) {
            double* out = got.data() + skew;
            ASSERT_TRUE(filter(isa, x.data(), out, M, N, hc.data(), hr.data(), K));
            ASSERT_TRUE(sameBits(std::vector<double>(out, out + count), want)) << "skew " << skew;
        }
        std::copy(x.begin(), x.end(), got.begin());
        ASSERT_TRUE(filter(isa, got.data(), got.data(), M, N, hc.data(), hr.data(), K));
        ASSERT_TRUE(sameBits(std::vector<double>(got.begin(), got.begin() + count), want))
            << "in place";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryInstructionSet, FastKernels,
                         ::testing::Values(Isa::Baseline, Isa::Avx2, Isa::Avx512),
                         [](const ::testing::TestParamInfo<Isa>& info) {
                             return std::string(nameOf(info.param));
                         });
