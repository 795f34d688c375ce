// Test doubles for the platform services, so game logic runs with no window,
// no audio and a clock the test controls.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/input_state.h"
#include "platform/renderer.h"
#include "platform/system.h"

class FakeSystem : public System {
 public:
  uint32_t now = 0;
  uint32_t tickStep = 1;  // each read of the clock advances it by this much
  uint32_t secondsOfDay = 12345;
  int toggles = 0;
  int waitTurns = 0;  // turns of blocking waits that gave up the processor
  int quitCode = -1;
  std::vector<std::string> messages;

  explicit FakeSystem(const std::string& levelDir = ".", const std::string& saveDir = ".",
                      const std::string& dataDir = ".") {
    paths.dataDir = dataDir;
    paths.levelDir = levelDir;
    paths.saveDir = saveDir;
  }
  uint32_t ticks() override {
    uint32_t t = now;
    now += tickStep;
    return t;
  }
  uint32_t timeOfDay() override { return secondsOfDay; }
  void toggleDisplayMode() override { ++toggles; }
  void idleInWait() override { ++waitTurns; }
  void postQuit(int exitCode) override { quitCode = exitCode; }
  void showMessage(const char* caption, const char* text) override {
    messages.push_back(std::string(caption) + ": " + text);
  }
};

// Keys and joystick set directly by the test; every poll sees them.
class FakeInput : public InputSource {
 public:
  uint8_t keys[256] = {};
  JoyState joy = {};
  bool hasJoystick = false;
  int keyboardReads = 0;

  void press(int key) { keys[key] = 0x80; }
  void release(int key) { keys[key] = 0; }
  void releaseAll() { std::memset(keys, 0, sizeof keys); }

  bool openKeyboard() override { return true; }
  bool openJoystick(int, int, int, int, int) override { return hasJoystick; }
  bool readKeyboard(uint8_t out[256]) override {
    ++keyboardReads;
    std::memcpy(out, keys, 256);
    return true;
  }
  bool readJoystick(JoyState* out) override {
    if (!hasJoystick) return false;
    *out = joy;
    return true;
  }
};

// A device that draws nothing and remembers which pictures it was asked for.
class NullDevice : public RenderDevice {
 public:
  struct Load {
    int slot;
    int32_t pictureId, width, height;
  };
  std::vector<Load> loads;
  int presents = 0;
  int clears = 0;

  bool createObject() override { return true; }
  bool createDevice(int32_t) override { return true; }
  void destroyDevice() override {}
  void loadPicture(int slot, int32_t id, int32_t w, int32_t h) override {
    loads.push_back({slot, id, w, h});
  }
  void releasePicture(int) override {}
  void clear(uint32_t) override { ++clears; }
  void draw(int, const SpriteRect&, int, int, uint32_t) override {}
  void present() override { ++presents; }
  uint32_t readPixel(int, int) override { return 0; }
  bool savePng(const char*) override { return false; }
};

// Records every drawSprite call as made (before clipping).
class SpriteRecorder : public SpriteLog {
 public:
  std::vector<SpriteCall> calls;
  void onSprite(const SpriteCall& call) override { calls.push_back(call); }
};
