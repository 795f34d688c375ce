// The shell's platform for headless runs: no window, no events, a virtual
// clock. The clock moves on 30 ms per pass, and 1 ms at every read made
// inside a pass, so blocking waits end and runs repeat exactly.
#pragma once
#include "shell/shell_system.h"

class ScriptInputSource;

class HeadlessSystem : public ShellSystem {
 public:
  uint32_t now = 0;
  // A replayed recording: its time-of-day readings stand in for the clock's.
  ScriptInputSource* recorded = nullptr;

  uint32_t ticks() override { return now++; }
  uint32_t timeOfDay() override;
  void showMessage(const char* caption, const char* text) override;

  bool openWindow() override { return true; }
  // A script's DROP line is the one event a headless run has.
  bool pollEvent(ShellMessage* message) override;
  void showCursor(bool) override {}
  void hideWindow() override {}
  void showWindow() override {}
  // Jumps the clock to the end of the period instead of waiting for it.
  uint32_t waitFrame(uint32_t frameStart, uint32_t period) override {
    if (now - frameStart < period) now = frameStart + period;
    return now;
  }
  // The clock goes back to where the game left it: reads made by a screen
  // over the game (a play-test of the level editor reads it often) never count.
  uint32_t waitStill(uint32_t frameStart, uint32_t) override {
    now = frameStart;
    return frameStart;
  }
};
