// The 30 ms frame wait: unsigned differences, no catch-up, sleeping most of it.
#include "shell/frame_timer.h"

#include <gtest/gtest.h>

namespace {

class FakeClock : public FrameClock {
 public:
  uint32_t time = 0;
  uint32_t perRead = 0;  // spinning costs time too
  uint32_t slept = 0;
  int reads = 0;
  uint32_t now() override {
    ++reads;
    uint32_t t = time;
    time += perRead;
    return t;
  }
  void sleep(uint32_t ms) override {
    slept += ms;
    time += ms;
  }
};

TEST(FrameTimer, WaitsThePeriodFromTheFrameStart) {
  FakeClock clock;
  clock.time = 1010;
  clock.perRead = 1;
  uint32_t next = waitForFrame(clock, 1000, 30);
  EXPECT_EQ(next, 1030u);
  EXPECT_EQ(clock.slept, 19u);  // sleeps to 1 ms before the deadline, then spins
}

// A clock that knows where it is inside the millisecond, like the game's.
class FineClock : public FrameClock {
 public:
  uint64_t micros = 0;
  uint64_t sleptMicros = 0;
  int reads = 0;
  uint32_t now() override {
    ++reads;
    micros += 5;  // each read costs a little
    return static_cast<uint32_t>(micros / 1000);
  }
  void sleep(uint32_t ms) override {
    micros += ms * 1000ull + 60;  // sleeps wake a little late
    sleptMicros += ms * 1000ull + 60;
  }
  uint32_t microsUntil(uint32_t tick) override {
    micros += 5;
    uint32_t ahead = tick - static_cast<uint32_t>(micros / 1000);
    if (ahead == 0 || ahead > 1000) return 0;
    return ahead * 1000 - static_cast<uint32_t>(micros % 1000);
  }
  void sleepMicros(uint32_t us) override {
    micros += us + 60;
    sleptMicros += us + 60;
  }
};

TEST(FrameTimer, SleepsTheLastMillisecondTooWhenTheClockKnowsIt) {
  // 1029993: the tick passes between reading the clock and asking how long is left.
  for (uint64_t startMicros : {1010000ull, 1010999ull, 1029100ull, 1029990ull, 1029993ull}) {
    SCOPED_TRACE(startMicros);
    FineClock clock;
    clock.micros = startMicros;
    uint32_t next = waitForFrame(clock, 1000, 30);
    EXPECT_EQ(next, 1030u);
    EXPECT_LT(clock.micros - 1030000, 30u);  // ends just after the tick, not late
    // Only the last kSpinMicros or so are spun: at 5 us a read, a few dozen reads.
    EXPECT_LE(clock.reads, static_cast<int>(kSpinMicros / 5) + 5);
  }
}

TEST(FrameTimer, WrappingClockStillWaits30Ms) {
  FakeClock clock;
  clock.perRead = 1;
  uint32_t start = 0xFFFFFFF0u;
  clock.time = start;
  uint32_t next = waitForFrame(clock, start, 30);
  EXPECT_EQ(next, 14u);  // start + 30, past the wrap
  EXPECT_GE(clock.slept, 28u);
}

TEST(FrameTimer, OverrunFrameIsNotCaughtUp) {
  FakeClock clock;
  clock.time = 1045;  // the frame took 45 ms
  uint32_t next = waitForFrame(clock, 1000, 30);
  EXPECT_EQ(next, 1045u);
  EXPECT_EQ(clock.slept, 0u);
  EXPECT_EQ(clock.reads, 1);
  // The next frame is measured from there, not from 1030.
  clock.perRead = 1;
  EXPECT_EQ(waitForFrame(clock, next, 30), 1075u);
}

}  // namespace
