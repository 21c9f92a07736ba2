// Picks the kernel set of an instruction set (only for the cores' drivers,
// which are compiled for the baseline).
#pragma once

#include <cstdint>

#include "isa.h"
#include "kernels.h"

namespace fast {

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

// Whether the kernels take a call with K taps, or the reference does.
inline bool takes(Isa isa, int K) { return isa != Isa::Reference && K >= 1 && K <= kMaxTaps; }

// The instruction set for a wavelet pyramid of M x N samples: the reference
// for one of at most 64 samples, where the kernels' setup for every line and
// level costs more than their sums (8 x 8, three levels, K = 2 and 8: the
// analysis took 1.8 to 2.2 times the reference's time, the synthesis 1.3 to
// 1.4; 16 x 16 even or faster), otherwise `isa`.
inline Isa forPyramid(Isa isa, int M, int N) {
    return static_cast<std::int64_t>(M) * N <= 64 ? Isa::Reference : isa;
}

#else  // built without the kernels

// The reference takes every call, so the drivers never open these empty tables.
inline AnalysisKernels analysisKernels(Isa) { return {}; }
inline SynthesisKernels synthesisKernels(Isa) { return {}; }
inline CircularKernels circularKernels(Isa) { return {}; }
inline bool takes(Isa, int) { return false; }
inline Isa forPyramid(Isa isa, int, int) { return isa; }

#endif

}  // namespace fast
