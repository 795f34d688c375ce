// Frame cost at high ball speed: every one of 20+ pixels a frame makes its
// full set of probes. Prints the measured frames per second.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "player/player_rig.h"

namespace {

TEST(BallSpeedProfile, ThousandsOfFramesPerSecondAtTwentyPixelsAFrame) {
  MapBuilder map = groundMap(15, 500, 14);
  for (int col = 4; col < 500; col += 7) map.set(13, col, kDirtCoin);
  PlayerRig rig(map);
  rig.ps->setForm(FormBall);
  rig.hold({DIK_RIGHT});
  constexpr int kFrames = 4000;
  constexpr float kSpeed = 24.0f;
  long pixels = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; ++i) {
    if (i % 400 == 0) rig.put(64, 448 - 64);  // back to the start before the map ends
    rig.ps->vx = kSpeed;
    const int before = rig.levelX();
    rig.frame();
    rig.ps->drawPlayOverlay();
    pixels += rig.levelX() - before;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double fps = kFrames / seconds;
  std::printf("ball at %.1f px/frame: %d frames in %.3f s = %.0f frames per second\n",
              static_cast<double>(kSpeed), kFrames, seconds, fps);
  RecordProperty("framesPerSecond", static_cast<int>(fps));
  EXPECT_GE(pixels, 20L * kFrames) << "the ball really rolled 20+ pixels every frame";
  EXPECT_GT(fps, 1000.0);
}

}  // namespace
