// The rival's room for tests that play it through the real frame update:
// the services with the headless clock of the binary, and a player at the
// keys who chooses each frame's keys from what is on screen.
#pragma once
#include <memory>

#include "entities/entity.h"
#include "platform/input_state.h"
#include "platform/keys.h"
#include "platform/renderer.h"
#include "platform/sound_bank.h"
#include "player/play_state.h"
#include "support/fakes.h"
#include "support/level_files.h"
#include "world/level.h"

// The headless clock of the real binary: one millisecond per read, at least
// 30 per pass, and the time of day taken from it (the ball's reseed).
// `dayShift` moves the seconds, for a binary whose start-up took longer.
struct VirtualClock : FakeSystem {
  using FakeSystem::FakeSystem;
  uint32_t frameStart = 0;
  int32_t dayShift = 0;
  uint32_t timeOfDay() override {
    return static_cast<uint32_t>(static_cast<int64_t>(now / 1000) + 86400 + dayShift) % 86400;
  }
  void endPass() {
    if (now - frameStart < 30) now = frameStart + 30;
    frameStart = now;
  }
};

struct RoomGame {
  TempDir dir;
  VirtualClock system{dir.path};
  FakeInput keys;
  InputState input;
  RenderHost host;
  SoundBank sounds;
  int32_t mode = 0, paused = 0;
  std::unique_ptr<Level> level;
  std::unique_ptr<PlayState> play;

  RoomGame() {
    writeBytes(dir.file("store.mwp"), markerBytes({}));
    input.openInput(&keys);
    input.openKeyboard();
    sounds.system = &system;
    level = std::make_unique<Level>(WorldRoom, &host, nullptr, &input, &system);
    play = std::make_unique<PlayState>(0, &host, &sounds, level.get(), &mode, &input, -1, &paused,
                                       &system);
    system.frameStart = system.ticks();
  }
  Entity& rival() { return play->entities[0]; }
  // A frame of play as the main loop runs it: the drawing pass ticks the
  // level and the HUD counts the hurt timer down.
  void frame() {
    play->updatePlayer();
    host.beginFrame();
    level->drawLevel();
    play->drawPlayOverlay();
    host.endFrame();
    system.endPass();
  }
};

// A falling object lies in the creature's path within a few frames.
inline bool dropAhead(const PlayState& p) {
  int reach = 48 + 4 * static_cast<int>(p.vx);
  for (int i = 1; i < p.entityCount; ++i) {
    const Entity& e = p.entities[i];
    if (e.kind >= Drifter && e.x + 40 > p.x && e.x < p.x + reach) return true;
  }
  return false;
}

// Keys for one frame, chosen from what the player sees: the positions of the
// rival and the drops, as someone at the keyboard would.
inline void chooseKeys(RoomGame& g) {
  PlayState& p = *g.play;
  const Entity& r = g.rival();
  g.keys.releaseAll();
  switch (p.form) {
    case FormBase:
      g.keys.press(DIK_RIGHT);  // to the right end, where the creature turns invincible
      break;
    case FormInvincible: {
      // Chase the rival; jump to meet it when it leaps over.
      int dx = r.x - p.x;
      if (dx > 8) g.keys.press(DIK_RIGHT);
      if (dx < -8) g.keys.press(DIK_LEFT);
      if (r.y < 384 && dx > -120 && dx < 120) g.keys.press(DIK_SPACE);
      break;
    }
    case FormSpring: {
      // Bounce high; close in from above, keep away from under it.
      g.keys.press(DIK_SPACE);
      int dx = r.x - p.x;
      bool above = p.y + 40 < r.y;
      bool toward = above ? dx > 0 : dx < 0;
      if (above && dx > -4 && dx < 4) break;
      if (!above && (p.x < 40 || p.x > 560)) toward = p.x < 40;
      g.keys.press(toward ? DIK_RIGHT : DIK_LEFT);
      break;
    }
    case FormBall:
      // Once past the ball, brake and let it roll into the creature from behind.
      if (r.x + 32 < p.x) {
        g.keys.press(DIK_LEFT);
        break;
      }
      // Otherwise roll on to build up speed, hopping over the drops that would
      // slow it down, but never over the ball.
      g.keys.press(DIK_RIGHT);
      if (dropAhead(p) && r.x > p.x + 600) g.keys.press(DIK_SPACE);
      break;
    default:
      break;
  }
}
