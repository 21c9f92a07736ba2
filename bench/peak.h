// The machine's peaks: the throughput of separate multiplies and adds (no
// fused multiply-add), the unit of the arithmetic floor the cores are held
// to, and a long signal's memory traffic without arithmetic, its memory floor.
// One translation unit per instruction set, each compiled for its own set,
// picked at run time like the cores' kernels.
#pragma once

#include <cstdint>

namespace peak {

// Runs `steps` rounds of many independent chains x = x * m + c, each on a full
// vector, and returns the floating-point operations done (one multiply and one
// add per lane and step).  *sink receives a checksum so nothing is dropped.
using MulAddLoop = std::int64_t (*)(std::int64_t steps, double* sink);

std::int64_t mulAddBaseline(std::int64_t steps, double* sink);
#if defined(__x86_64__) || defined(_M_X64)
std::int64_t mulAddAvx2(std::int64_t steps, double* sink);
std::int64_t mulAddAvx512(std::int64_t steps, double* sink);
#endif

// Copies n samples, each read once and written once around the caches in
// whole vectors (as the cores write a long signal's result), the input
// fetched ahead into the second-level cache (as they fetch theirs): the
// traffic a 1-D core on a long signal cannot avoid.  Where the processor has
// no such store, a plain copy.
using StreamCopy = void (*)(const double* from, double* to, std::int64_t n);

void streamBaseline(const double* from, double* to, std::int64_t n);
#if defined(__x86_64__) || defined(_M_X64)
void streamAvx2(const double* from, double* to, std::int64_t n);
void streamAvx512(const double* from, double* to, std::int64_t n);
#endif

}  // namespace peak
