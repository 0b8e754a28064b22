// The constrained search again, built (on x86-64) with the bit instructions: one-step
// "clear the lowest bit", "and not", bit count. Solver::count() uses it where the processor
// has them; elsewhere this is a second copy of the plain build.
#include "tools/levelkit/SolverSearch.h"

namespace levelkit {

template SolveResult Solver::countWith<uint32_t, 1>(const uint32_t*, uint64_t, uint64_t) const;
template SolveResult Solver::countWith<uint64_t, 1>(const uint64_t*, uint64_t, uint64_t) const;

}  // namespace levelkit
