// The fixed frame period: 30 ms from one frame start to the next, measured
// in unsigned 32-bit milliseconds, never caught up.
#pragma once
#include <cstdint>

class FrameClock {
 public:
  virtual ~FrameClock() = default;
  virtual uint32_t now() = 0;
  virtual void sleep(uint32_t ms) = 0;
  // Microseconds until now() reads `tick`, for clocks that know it; 0 once
  // it has been reached, or when the clock cannot tell.
  virtual uint32_t microsUntil(uint32_t tick) {
    (void)tick;
    return 0;
  }
  virtual void sleepMicros(uint32_t) {}
};

// How close to the tick that ends the wait the sleeping stops; the rest is
// spun, since a sleep can wake that much late.
constexpr uint32_t kSpinMicros = 200;

// Waits until period ms have passed since frameStart and returns the tick
// count that ended the wait (the next frame start). Sleeps whole milliseconds
// until the last one, then, where the clock knows when its next tick comes,
// sleeps to within kSpinMicros of it and spins only that, so a waiting game
// does not burn a core. The difference is taken unsigned, so a wrapping clock
// still works.
uint32_t waitForFrame(FrameClock& clock, uint32_t frameStart, uint32_t period);
