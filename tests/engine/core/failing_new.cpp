/*
 * Replaces the program's global allocation with malloc and free, plus a countdown that makes one
 * chosen allocation throw.
 */
#include "failing_new.h"

#include <cstdlib>
#include <new>

namespace {

long g_failIn = 0;
bool g_failed = false;

}  // namespace

void* operator new(std::size_t size) {
  // Armed with 2, the first call succeeds and the second throws; the countdown then rests at 0, so
  // later calls succeed.
  if (g_failIn > 0 && --g_failIn == 0) {
    g_failed = true;
    throw std::bad_alloc();
  }
  void* p = std::malloc(size == 0 ? 1 : size);
  if (!p) throw std::bad_alloc();
  return p;
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace engine_test {

void FailAllocation(long n) {
  g_failIn = n;
  g_failed = false;
}

bool AllocationFailed() { return g_failed; }

}  // namespace engine_test
