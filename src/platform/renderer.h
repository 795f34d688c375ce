// Picture cache and sprite drawing. Slots are handed out in order of first
// request and survive a re-created device (display toggle). The device
// behind it is either an SDL window or an off-screen software surface.
#pragma once
#include <cstdint>

class System;

using TextureSlot = int32_t;

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kTextureSlots = 128;

struct SpriteRect {
  int left, top, right, bottom;
};

// Device-level operations a backend provides; slot bookkeeping stays in Renderer.
class RenderDevice {
 public:
  virtual ~RenderDevice() = default;
  virtual bool createObject() = 0;                  // the video subsystem
  virtual bool createDevice(int32_t windowed) = 0;  // renderer for the window or surface
  virtual void destroyDevice() = 0;
  // Loads pictures/<id>.bmp scaled to width x height, pure blue transparent.
  // A missing picture leaves the slot empty (drawing it draws nothing).
  virtual void loadPicture(int slot, int32_t pictureId, int32_t width, int32_t height) = 0;
  virtual void releasePicture(int slot) = 0;
  virtual void clear(uint32_t argb) = 0;
  virtual void draw(int slot, const SpriteRect& source, int x, int y, uint32_t argb) = 0;
  virtual void present() = 0;
  // Back buffer read-back, for screenshots and tests: 0xAARRGGBB.
  virtual uint32_t readPixel(int x, int y) = 0;
  virtual bool savePng(const char* path) = 0;
  // Keeps a copy of the frame drawn so far (before it is presented), and
  // draws it back over the whole screen, modulated: the settings screen
  // shows the game it interrupted behind it. Devices without it draw nothing.
  virtual void holdFrame() {}
  virtual void drawHeldFrame(uint32_t argb) { (void)argb; }
};

class Renderer {
 public:
  RenderDevice* device = nullptr;
  int32_t textureIds[kTextureSlots] = {};
  int32_t textureHeights[kTextureSlots] = {};
  int32_t textureWidths[kTextureSlots] = {};
  // A slot whose picture is loaded into the device at its first draw.
  bool loadWhenDrawn[kTextureSlots] = {};
  // The start-up call that failed, named in the message box.
  const char* failedCall = "No Error";
  int32_t surfaceCount = 0;  // always 0: the texture path is the only path
  int32_t textureCount = 0;
  int32_t windowed = 0;
  int32_t ready = 0;         // 1 while a device exists
  System* system = nullptr;  // shows the failure messages; stderr when null

  int32_t initDevice(int32_t windowed);
  int32_t CreateD3DObject();
  int32_t CreateD3DDevice(int32_t windowed);
  TextureSlot loadTexture(int32_t pictureId, int32_t width, int32_t height);
  // The same slot loadTexture would give, the picture read only when first
  // drawn: the big pictures of a screen seldom shown need not hold up start.
  TextureSlot loadTextureWhenDrawn(int32_t pictureId, int32_t width, int32_t height);
  void replaceTexture(int32_t pictureId, TextureSlot slot, int32_t width, int32_t height);
  void releaseTextures();
  void restoreTextures(int32_t surfaceCount, int32_t textureCount);
  // Puts the cache back as `saved` held it: pictures loaded since are
  // released, and a slot given another picture since gets its own again. The
  // game's slots stay valid while a detour (the level editor) loads its own.
  void rollBack(const Renderer& saved);

 private:
  TextureSlot takeSlot(int32_t pictureId, int32_t width, int32_t height, bool later);
};

// Source rectangle of cell `frame` in a grid of width x height cells,
// framesPerRow to a row (before clipping).
SpriteRect spriteSource(int32_t frame, int32_t framesPerRow, int32_t width, int32_t height);

// Test seam: sees every drawSprite call as made, before clipping.
struct SpriteCall {
  int32_t frame, framesPerRow, x, y;
  TextureSlot slot;
  int32_t width, height;
  uint32_t colour;
};
class SpriteLog {
 public:
  virtual ~SpriteLog() = default;
  virtual void onSprite(const SpriteCall& call) = 0;
};

class RenderHost {
 public:
  Renderer renderer;
  SpriteLog* log = nullptr;

  void takeWindow(RenderDevice* device) { renderer.device = device; }
  void beginFrame();
  void drawSprite(int32_t frame, int32_t framesPerRow, int32_t x, int32_t y, TextureSlot slot,
                  int32_t width, int32_t height, uint32_t colour);
  void endFrame();
  void holdFrame() {
    if (renderer.device != nullptr) renderer.device->holdFrame();
  }
  void drawHeldFrame(uint32_t argb) {
    if (renderer.device != nullptr) renderer.device->drawHeldFrame(argb);
  }
};
