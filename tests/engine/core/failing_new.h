// The program's operator new, made to fail on demand.
#pragma once

namespace engine_test {

// The n-th allocation from now throws std::bad_alloc (0: none does).
void FailAllocation(long n);
// Whether the allocation set to fail came.
bool AllocationFailed();

}  // namespace engine_test
