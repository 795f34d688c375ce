// The fixed frame period: 30 ms from one frame start to the next, measured
// in unsigned 32-bit milliseconds, never caught up.
#pragma once
#include <cstdint>

class FrameClock {
 public:
  virtual ~FrameClock() = default;
  virtual uint32_t now() = 0;
  virtual void sleep(uint32_t ms) = 0;
};

// Waits until period ms have passed since frameStart and returns the tick
// count that ended the wait (the next frame start). Sleeps until about 1 ms
// before the deadline and spins the rest, so a waiting game does not burn a
// core. The difference is taken unsigned, so a wrapping clock still works.
uint32_t waitForFrame(FrameClock& clock, uint32_t frameStart, uint32_t period);
