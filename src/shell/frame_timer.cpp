#include "shell/frame_timer.h"

uint32_t waitForFrame(FrameClock& clock, uint32_t frameStart, uint32_t period) {
  for (;;) {
    uint32_t now = clock.now();
    uint32_t elapsed = now - frameStart;
    if (elapsed >= period) return now;
    uint32_t remaining = period - elapsed;
    if (remaining > 1) {
      clock.sleep(remaining - 1);
    } else {
      // Asked of the deadline itself: a tick passing between two readings
      // must not turn into a sleep through the next millisecond.
      uint32_t left = clock.microsUntil(frameStart + period);
      if (left > kSpinMicros) clock.sleepMicros(left - kSpinMicros);
    }
  }
}
