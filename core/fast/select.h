// Picks the kernel set of an instruction set (only for the cores' drivers,
// which are compiled for the baseline).
#pragma once

#include "isa.h"
#include "kernels.h"

namespace fast {

// Doubles in one vector of the set's kernels.
inline int lanesOf(Isa isa) { return isa == Isa::Avx512 ? 8 : isa == Isa::Avx2 ? 4 : 2; }

#if PLUGINS_FAST_KERNELS

#if defined(__x86_64__) || defined(_M_X64)
#define FAST_SELECT(isa, kind)                                        \
    ((isa) == Isa::Avx512 ? avx512::kind()                            \
     : (isa) == Isa::Avx2 ? avx2::kind()                              \
                          : baseline::kind())
#else
#define FAST_SELECT(isa, kind) ((void)(isa), baseline::kind())
#endif

inline AnalysisKernels analysisKernels(Isa isa) { return FAST_SELECT(isa, analysisKernels); }
inline SynthesisKernels synthesisKernels(Isa isa) { return FAST_SELECT(isa, synthesisKernels); }
inline CircularKernels circularKernels(Isa isa) { return FAST_SELECT(isa, circularKernels); }

#undef FAST_SELECT

// For a block of fewer rows than `isa`'s vectors have lanes, whose rows go
// apart in the lanes: the widest set, up to `isa`, whose vectors they fill,
// four lanes, or two where the caller allows (`twoLanes`: its two-lane sums
// gain only with short filters); otherwise `isa`.  Every set gives the same
// bits.  (A processor that runs the AVX-512 kernels runs the AVX2 ones: the
// compiler may use AVX2 in both.)
inline Isa forRows(Isa isa, int rows, bool twoLanes) {
    if (isa == Isa::Reference) return isa;
    if (rows < 4) return twoLanes ? Isa::Baseline : isa;
    return isa == Isa::Avx512 && rows < 8 ? Isa::Avx2 : isa;
}

// Whether the kernels take a call with K taps, or the reference does.
inline bool takes(Isa isa, int K) { return isa != Isa::Reference && K >= 1 && K <= kMaxTaps; }

// The instruction set for a wavelet pyramid of M x N samples: the reference
// for a small matrix (2 to 8 rows, 2 to 16 columns), where the kernels'
// setup for every line and level costs more than their sums, otherwise
// `isa`.  There the kernels took 1.1 to 2.5 times the reference's time (K =
// 2 and 8, as many levels as the shape allows up to 3; 8 x 8: the analysis
// 2x, the synthesis 1.4x).  Past it the kernels win, after a mixed margin
// (16 rows by 4 to 16 columns, 4 or 8 rows by 32: the analysis slower, the
// synthesis faster); vectors of 64 samples took them a third to two thirds
// of the reference's time.
inline Isa forPyramid(Isa isa, int M, int N) {
    const bool small = M >= 2 && M <= 8 && N >= 2 && N <= 16;
    return small ? Isa::Reference : isa;
}

#else  // built without the kernels

// The reference takes every call, so the drivers never open these empty tables.
inline AnalysisKernels analysisKernels(Isa) { return {}; }
inline SynthesisKernels synthesisKernels(Isa) { return {}; }
inline CircularKernels circularKernels(Isa) { return {}; }
inline bool takes(Isa, int) { return false; }
inline Isa forPyramid(Isa isa, int, int) { return isa; }
inline Isa forRows(Isa isa, int, bool) { return isa; }

#endif

}  // namespace fast
