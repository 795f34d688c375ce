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
