// Render devices on SDL: the game window (desktop full screen or a 640 x 480
// window, letterboxed) or an off-screen 640 x 480 software surface used by
// headless runs and tests. Both load pictures the same way.
#pragma once
#include <cstdint>
#include <filesystem>

#include "platform/renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

class SdlRenderDevice : public RenderDevice {
 public:
  // offscreen: draws into its own 640 x 480 surface; otherwise into the
  // window given by setWindow before createObject.
  SdlRenderDevice(std::filesystem::path dataDir, bool offscreen);
  void setWindow(SDL_Window* window) { window_ = window; }
  // The window's size as a whole multiple of 640x480, at most this (0: the
  // largest that fits the desktop); the player's setting.
  void setWindowScale(int scale) { windowScale_ = scale; }
  // The same, for a window already up: a window takes its new size at once.
  void applyWindowScale(int scale);
  // The largest whole multiple of 640x480 a window fits on this desktop.
  int largestWindowScale();
  ~SdlRenderDevice() override;

  bool createObject() override;
  bool createDevice(int32_t windowed) override;
  void destroyDevice() override;
  void loadPicture(int slot, int32_t pictureId, int32_t width, int32_t height) override;
  void releasePicture(int slot) override;
  void clear(uint32_t argb) override;
  void draw(int slot, const SpriteRect& source, int x, int y, uint32_t argb) override;
  void present() override;
  uint32_t readPixel(int x, int y) override;
  bool savePng(const char* path) override;
  void holdFrame() override;
  void drawHeldFrame(uint32_t argb) override;
  // A window position as a place on the 640x480 screen; false (and -1, -1)
  // over the letterbox bars or with no window.
  bool windowToScreen(int windowX, int windowY, int32_t* x, int32_t* y);
  // The whole output, letterbox bars included; the caller frees it.
  SDL_Surface* readBackBuffer();

 private:
  SDL_Renderer* createWindowRenderer();
  void composeWindow();

  std::filesystem::path dataDir_;
  bool offscreen_;
  bool clearedThisFrame_ = false;  // since the last present
  int windowScale_ = 0;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* target_ = nullptr;       // off-screen back buffer
  bool softwareWindow_ = false;         // the window is drawn by SDL's software renderer
  SDL_Surface* held_ = nullptr;         // the frame kept by holdFrame, whole output
  SDL_Texture* heldTexture_ = nullptr;  // made from it on demand (devices come and go)
  // The window's frames are drawn here at 640 x 480 and scaled to the window
  // once each: pictures scaled one by one to a size that is no whole multiple
  // leave lines of background between tiles.
  SDL_Texture* frame_ = nullptr;
  SDL_Texture* textures_[kTextureSlots] = {};
  int32_t widths_[kTextureSlots] = {};
  int32_t heights_[kTextureSlots] = {};
  bool opaque_[kTextureSlots] = {};       // no transparent pixel: drawn as a plain copy
  int32_t reported_[kTextureSlots] = {};  // picture last reported missing per slot
};

// The window size in multiples of 640 x 480: the largest that fits a desktop
// area of the given size, at least 1.
int windowScaleFor(int desktopWidth, int desktopHeight);

// Loads pictures/<id>.bmp as an ARGB8888 surface of width x height with pure
// blue made transparent; null (and a message on stderr) if it cannot.
SDL_Surface* loadPictureSurface(const std::filesystem::path& dataDir, int32_t pictureId, int32_t width,
                                int32_t height, bool report);
