// The peak multiply and add throughput and the memory floor, 8 lanes (compiled with -mavx512f).
#include "peak.h"
#define PEAK_LANES 8
#define PEAK_CHAINS 24
#include "peak_chains.inc"

namespace peak {

// 24 chains of 8 lanes fit the 32 zmm registers with m and c, enough to cover
// the multiply and add latencies on two multiply and two add units.
std::int64_t mulAddAvx512(std::int64_t steps, double* sink) { return mulAddChains(steps, sink); }

void streamAvx512(const double* from, double* to, std::int64_t n) { streamVectors(from, to, n); }

}  // namespace peak
