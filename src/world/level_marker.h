// A transformation booth: two 32x64 halves drawn from a 256x64 picture,
// open for 41 frames once the player steps in.
#pragma once
#include <cstdint>

#include "platform/renderer.h"

struct LevelMarker {
  RenderHost* renderHost = nullptr;
  int32_t x = 0;  // level x of the right half
  int32_t y = 0;  // level y of the top
  int32_t frame = 0;
  int32_t open = 0;
  int32_t timer = -1;
  int32_t kind = 0;
  TextureSlot picture = 0;

  void init(int32_t kind, int32_t x, int32_t y, RenderHost* renderHost);
  void operateMarker();
  void drawMarker(int viewX, int viewY);
  void drawBoothOverlay(int viewX, int viewY);  // the running animation, drawn by the HUD
};

// Picture number of a booth kind, and the form the player leaves it with.
int32_t boothPicture(int32_t kind);
int32_t boothForm(int32_t kind);
