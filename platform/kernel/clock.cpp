/*
 * Gives a millisecond tick count through a replaceable function, by default over a steady clock,
 * which changes to the system time do not move.
 */
#include <chrono>

#include "plat/kernel.h"

namespace plat {

namespace {

DWORD SystemTicks() {
  using namespace std::chrono;
  // The cast drops the high bits, so the count wraps round.
  return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

ClockSource& CurrentSource() {
  static ClockSource source = SystemTicks;
  return source;
}

}  // namespace

DWORD GetTickCount() { return CurrentSource()(); }

void SetClockSource(ClockSource source) { CurrentSource() = source ? source : SystemTicks; }

}  // namespace plat
