// SDL_Renderer behind the picture cache. Pictures are keyed on pure blue,
// converted to ARGB (the key becomes alpha 0) and scaled to the size asked.
#include "platform/sdl/sdl_render_device.h"

#include <SDL.h>
#include <SDL_image.h>
#include <glob.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "platform/picture_header.h"
#include "platform/safe_file.h"
#include "platform/system.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/web_page.h"
#endif

namespace {

constexpr int32_t kMaxPictureSide = 8192;

bool isOpaque(SDL_Surface* argb) {
  for (int y = 0; y < argb->h; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(
        static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) {
      if ((row[x] >> 24) != 0xFF) return false;
    }
  }
  return true;
}

}  // namespace

SDL_Surface* loadPictureSurface(const std::filesystem::path& dataDir, int32_t pictureId,
                                int32_t width, int32_t height, bool report) {
  const std::string named = (dataDir / "pictures" / (std::to_string(pictureId) + ".bmp")).string();
  const char* path = named.c_str();
  if (width <= 0 || height <= 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
    if (report) reportLine("bad size %dx%d for %s", width, height, path);
    return nullptr;
  }
#ifdef __EMSCRIPTEN__
  webAwaitDataFile(path);  // pictures not needed at the title come after it
#endif
  SDL_RWops* file = SDL_RWFromFile(path, "rb");
  if (file == nullptr) {
    if (report) reportLine("cannot read %s", path);
    return nullptr;
  }
  // The decoder allocates whatever size the header claims: check it first.
  uint8_t head[kPictureHeaderBytes];
  int headSize = static_cast<int>(SDL_RWread(file, head, 1, sizeof head));
  Sint64 fileSize = SDL_RWsize(file);
  std::string why;
  if (fileSize < 0 || SDL_RWseek(file, 0, RW_SEEK_SET) != 0 ||
      !checkPictureHeader(head, headSize, static_cast<uint64_t>(fileSize), &why)) {
    if (fileSize < 0) why = "cannot tell its size";
    if (report) reportLine("%s is not a usable BMP picture: %s", path, why.c_str());
    SDL_RWclose(file);
    return nullptr;
  }
  SDL_Surface* bmp = SDL_LoadBMP_RW(file, 1);
  if (bmp == nullptr) {
    if (report) reportLine("%s is not a usable BMP picture: %s", path, SDL_GetError());
    return nullptr;
  }
  SDL_SetColorKey(bmp, SDL_TRUE, SDL_MapRGB(bmp->format, 0, 0, 255));
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(bmp, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(bmp);
  if (argb == nullptr) return nullptr;
  SDL_SetColorKey(argb, SDL_FALSE, 0);
  SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_NONE);
  SDL_Surface* scaled =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (scaled != nullptr && SDL_BlitScaled(argb, nullptr, scaled, nullptr) != 0) {
    SDL_FreeSurface(scaled);
    scaled = nullptr;
  }
  SDL_FreeSurface(argb);
  return scaled;
}

int windowScaleFor(int desktopWidth, int desktopHeight) {
  int scale = desktopWidth / kScreenWidth;
  if (desktopHeight / kScreenHeight < scale) scale = desktopHeight / kScreenHeight;
  return scale < 1 ? 1 : scale;
}

namespace {

// A window as large as the desktop allows in whole multiples, so every game
// pixel is the same number of screen pixels; centred on its display.
void openWindowed(SDL_Window* window, int largestScale) {
  SDL_SetWindowFullscreen(window, 0);
  int display = SDL_GetWindowDisplayIndex(window);
  SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) {
    usable = {0, 0, kScreenWidth, kScreenHeight};
  }
  // The frame around the window takes some of the desktop too.
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);
  int scale = windowScaleFor(usable.w - left - right, usable.h - top - bottom);
  if (largestScale > 0 && scale > largestScale) scale = largestScale;
  SDL_SetWindowSize(window, kScreenWidth * scale, kScreenHeight * scale);
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display < 0 ? 0 : display),
                        SDL_WINDOWPOS_CENTERED_DISPLAY(display < 0 ? 0 : display));
}

// No render node and no proprietary driver: OpenGL here could only be
// Mesa's software rasteriser, which is not worth loading.
bool noGraphicsDevice() {
#ifdef __EMSCRIPTEN__
  // In the browser the software renderer draws the very pixels the headless
  // runs do, into a 640 x 480 canvas the page scales; no WebGL is needed.
  return true;
#endif
  struct stat info;
  if (stat("/dev/nvidia0", &info) == 0) return false;
  glob_t found;
  bool none = glob("/dev/dri/*", GLOB_NOSORT, nullptr, &found) != 0;
  if (!none) globfree(&found);
  return none;
}

// OpenGL drawn by the CPU (a virtual display, a machine without a GPU).
bool softwareOpenGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  const char* name = reinterpret_cast<const char*>(getString(0x1F01));  // GL_RENDERER
  if (name == nullptr) return false;
  return std::strstr(name, "llvmpipe") != nullptr || std::strstr(name, "softpipe") != nullptr ||
         std::strstr(name, "Software Rasterizer") != nullptr;
}

}  // namespace

// Where OpenGL would be drawn by the CPU anyway, SDL's software renderer
// writing straight into the window's own buffer shows the same pixels for a
// fraction of the work (waiting at the title: about 3 % of a core instead of
// 10 % or more). A renderer named in SDL_RENDER_DRIVER is always honoured.
SDL_Renderer* SdlRenderDevice::createWindowRenderer() {
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (asked == nullptr || asked[0] == '\0') {
    if (!softwareWindow_ && noGraphicsDevice()) softwareWindow_ = true;
    if (!softwareWindow_) {
      SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
      if (renderer != nullptr && !softwareOpenGl(renderer)) return renderer;
      if (renderer != nullptr) SDL_DestroyRenderer(renderer);
      softwareWindow_ = true;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  return renderer;
}

void SdlRenderDevice::applyWindowScale(int scale) {
  windowScale_ = scale;
  if (offscreen_ || window_ == nullptr) return;
#ifdef __EMSCRIPTEN__
  return;  // the page sizes the canvas to the browser window
#endif
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0) return;
  openWindowed(window_, windowScale_);
}

int SdlRenderDevice::largestWindowScale() {
  if (offscreen_ || window_ == nullptr) return 2;  // no desktop: a fixed, small choice
#ifdef __EMSCRIPTEN__
  return 1;  // the page scales the canvas itself
#endif
  int display = SDL_GetWindowDisplayIndex(window_);
  SDL_Rect usable{0, 0, kScreenWidth, kScreenHeight};
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return 1;
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right);
  return windowScaleFor(usable.w - left - right, usable.h - top - bottom);
}

SdlRenderDevice::SdlRenderDevice(std::filesystem::path dataDir, bool offscreen)
    : dataDir_(std::move(dataDir)), offscreen_(offscreen) {}

SdlRenderDevice::~SdlRenderDevice() {
  for (int slot = 0; slot < kTextureSlots; ++slot) releasePicture(slot);
  destroyDevice();
  if (held_ != nullptr) SDL_FreeSurface(held_);
}

bool SdlRenderDevice::createObject() {
  // The off-screen device needs no video driver at all.
  return offscreen_ || (window_ != nullptr && SDL_WasInit(SDL_INIT_VIDEO) != 0);
}

bool SdlRenderDevice::createDevice(int32_t windowed) {
  destroyDevice();
  if (offscreen_) {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32,
                                             SDL_PIXELFORMAT_ARGB8888);
    if (target_ == nullptr) return false;
    renderer_ = SDL_CreateSoftwareRenderer(target_);
  } else {
#ifdef __EMSCRIPTEN__
    // The page fills the screen around the canvas; the canvas keeps its size.
    webSetFullScreen(windowed == 0);
    webForgetShown();
#else
    if (windowed) {
      openWindowed(window_, windowScale_);
    } else {
      SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
#endif
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    renderer_ = createWindowRenderer();
    if (renderer_ != nullptr) SDL_RenderSetLogicalSize(renderer_, kScreenWidth, kScreenHeight);
#ifndef __EMSCRIPTEN__  // the page's canvas is the game's own size
    if (renderer_ != nullptr) {
      frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 kScreenWidth, kScreenHeight);
      // Without a target the pictures go straight to the window, as before.
      if (frame_ != nullptr && SDL_SetRenderTarget(renderer_, frame_) != 0) {
        SDL_DestroyTexture(frame_);
        frame_ = nullptr;
      }
      if (frame_ != nullptr) SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    }
#endif
  }
  if (renderer_ == nullptr) {
    reportLine("cannot create a renderer: %s", SDL_GetError());
    destroyDevice();
    return false;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  return true;
}

void SdlRenderDevice::destroyDevice() {
  for (int slot = 0; slot < kTextureSlots; ++slot) releasePicture(slot);
  if (heldTexture_ != nullptr) SDL_DestroyTexture(heldTexture_);
  heldTexture_ = nullptr;
  if (frame_ != nullptr) SDL_DestroyTexture(frame_);
  frame_ = nullptr;
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (target_ != nullptr) SDL_FreeSurface(target_);
  target_ = nullptr;
}

void SdlRenderDevice::loadPicture(int slot, int32_t pictureId, int32_t width, int32_t height) {
  if (slot < 0 || slot >= kTextureSlots || renderer_ == nullptr) return;
  releasePicture(slot);
  // Report a missing picture once, not again on every display toggle.
  bool report = reported_[slot] != pictureId + 1;
  SDL_Surface* picture = loadPictureSurface(dataDir_, pictureId, width, height, report);
  if (picture == nullptr) {
    reported_[slot] = pictureId + 1;
    return;
  }
  textures_[slot] = SDL_CreateTextureFromSurface(renderer_, picture);
  opaque_[slot] = isOpaque(picture);
  SDL_FreeSurface(picture);
  if (textures_[slot] == nullptr) return;
  SDL_SetTextureBlendMode(textures_[slot], SDL_BLENDMODE_BLEND);
  widths_[slot] = width;
  heights_[slot] = height;
}

void SdlRenderDevice::releasePicture(int slot) {
  if (slot < 0 || slot >= kTextureSlots || textures_[slot] == nullptr) return;
  SDL_DestroyTexture(textures_[slot]);
  textures_[slot] = nullptr;
}

void SdlRenderDevice::clear(uint32_t argb) {
  if (renderer_ == nullptr) return;
  SDL_SetRenderDrawColor(renderer_, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF,
                         argb >> 24);
  SDL_RenderClear(renderer_);
  clearedThisFrame_ = true;
}

void SdlRenderDevice::draw(int slot, const SpriteRect& source, int x, int y, uint32_t argb) {
  if (renderer_ == nullptr || slot < 0 || slot >= kTextureSlots) return;
  SDL_Texture* texture = textures_[slot];
  if (texture == nullptr) return;
  // Cut the rectangle to the picture here: SDL would otherwise stretch
  // what is left over the whole destination.
  int left = source.left, top = source.top, right = source.right, bottom = source.bottom;
  if (left < 0) {
    x -= left;
    left = 0;
  }
  if (top < 0) {
    y -= top;
    top = 0;
  }
  if (right > widths_[slot]) right = widths_[slot];
  if (bottom > heights_[slot]) bottom = heights_[slot];
  if (right <= left || bottom <= top) return;
  SDL_Rect from{left, top, right - left, bottom - top};
  SDL_Rect to{x, y, right - left, bottom - top};
  SDL_SetTextureColorMod(texture, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
  SDL_SetTextureAlphaMod(texture, argb >> 24);
  // Blending an opaque, unfaded picture gives the same pixels, only slower.
  bool copy = opaque_[slot] && (argb >> 24) == 0xFF;
  SDL_SetTextureBlendMode(texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_RenderCopy(renderer_, texture, &from, &to);
}

void SdlRenderDevice::present() {
  if (renderer_ == nullptr) return;
  if (offscreen_) {
    SDL_RenderFlush(renderer_);
  } else {
#ifdef __EMSCRIPTEN__
    // Showing a frame costs the browser several times what drawing it costs
    // the game: a frame the same as the last (the title stands still) is
    // not handed over again.
    SDL_RenderFlush(renderer_);
    SDL_Surface* frame = SDL_GetWindowSurface(window_);
    bool same = frame != nullptr &&
                webSameAsShown(frame->pixels, static_cast<size_t>(frame->h) * frame->pitch);
    if (!same) SDL_RenderPresent(renderer_);
#else
    if (frame_ != nullptr) composeWindow();
    SDL_RenderPresent(renderer_);
    if (frame_ != nullptr) SDL_SetRenderTarget(renderer_, frame_);
#endif
    // Front-end screens draw over the 640x480 picture without clearing, so
    // the letterbox bars around it would keep whatever was there: clear the
    // next frame's buffer black for them.
    if (!clearedThisFrame_) clear(0xFF000000);
  }
  clearedThisFrame_ = false;
}

// The frame scaled into the window's buffer, bars black; the window is the
// target until the caller sets the frame back.
void SdlRenderDevice::composeWindow() {
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0xFF);
  SDL_RenderClear(renderer_);
  SDL_SetTextureColorMod(frame_, 0xFF, 0xFF, 0xFF);
  SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
}

SDL_Surface* SdlRenderDevice::readBackBuffer() {
  if (renderer_ == nullptr) return nullptr;
  if (frame_ != nullptr) composeWindow();
  int width = kScreenWidth, height = kScreenHeight;
  if (!offscreen_) SDL_GetRendererOutputSize(renderer_, &width, &height);
  SDL_Surface* copy =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (copy == nullptr) return nullptr;
  // The window's read-back covers the whole output, letterbox bars included
  // (they stay opaque black); coordinates are output pixels.
  SDL_FillRect(copy, nullptr, 0xFF000000);
  SDL_Rect whole{0, 0, width, height};
  bool read = SDL_RenderReadPixels(renderer_, !offscreen_ ? &whole : nullptr,
                                   SDL_PIXELFORMAT_ARGB8888, copy->pixels, copy->pitch) == 0;
  if (frame_ != nullptr) SDL_SetRenderTarget(renderer_, frame_);
  if (!read) {
    SDL_FreeSurface(copy);
    return nullptr;
  }
  return copy;
}

void SdlRenderDevice::holdFrame() {
  if (held_ != nullptr) SDL_FreeSurface(held_);
  if (heldTexture_ != nullptr) SDL_DestroyTexture(heldTexture_);
  heldTexture_ = nullptr;
  held_ = nullptr;
  if (renderer_ == nullptr) return;
  if (offscreen_) {
    SDL_RenderFlush(renderer_);
    held_ = SDL_ConvertSurfaceFormat(target_, SDL_PIXELFORMAT_ARGB8888, 0);
  } else if (frame_ != nullptr) {
    // The frame itself, at the game's size: nothing to scale back.
    held_ = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32,
                                           SDL_PIXELFORMAT_ARGB8888);
    if (held_ != nullptr &&
        SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, held_->pixels,
                             held_->pitch) != 0) {
      SDL_FreeSurface(held_);
      held_ = nullptr;
    }
  } else {
    held_ = readBackBuffer();
  }
}

void SdlRenderDevice::drawHeldFrame(uint32_t argb) {
  if (renderer_ == nullptr || held_ == nullptr) return;
  if (heldTexture_ == nullptr) heldTexture_ = SDL_CreateTextureFromSurface(renderer_, held_);
  if (heldTexture_ == nullptr) return;
  // The window's copy holds the letterboxed picture at the output's size:
  // take the picture part back to the game's 640 x 480.
  double scale = held_->w / static_cast<double>(kScreenWidth);
  if (held_->h / static_cast<double>(kScreenHeight) < scale)
    scale = held_->h / static_cast<double>(kScreenHeight);
  int w = static_cast<int>(kScreenWidth * scale + 0.5),
      h = static_cast<int>(kScreenHeight * scale + 0.5);
  SDL_Rect from{(held_->w - w) / 2, (held_->h - h) / 2, w, h};
  SDL_Rect to{0, 0, kScreenWidth, kScreenHeight};
  SDL_SetTextureBlendMode(heldTexture_, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(heldTexture_, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
  SDL_RenderCopy(renderer_, heldTexture_, &from, &to);
}

uint32_t SdlRenderDevice::readPixel(int x, int y) {
  if (renderer_ == nullptr || x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return 0;
  if (offscreen_) {
    SDL_RenderFlush(renderer_);
    const uint8_t* row = static_cast<const uint8_t*>(target_->pixels) + y * target_->pitch;
    return reinterpret_cast<const uint32_t*>(row)[x];
  }
  uint32_t pixel = 0;
  SDL_Rect one{x, y, 1, 1};
  SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  return pixel;
}

namespace {

// The picture is encoded in memory, then written whole through a fresh
// temporary beside the target and a rename: a failed write leaves whatever
// was at the path (a device, a FIFO, a read-only file) exactly as it was.
bool savePngChecked(SDL_Surface* surface, const char* path) {
  // A 640x480 screen stored uncompressed, with room for the PNG's framing.
  static uint8_t encoded[kScreenWidth * kScreenHeight * 4 + 64 * 1024];
  SDL_RWops* out = SDL_RWFromMem(encoded, sizeof encoded);
  bool ok = out != nullptr && IMG_SavePNG_RW(surface, out, 0) == 0;
  Sint64 size = out != nullptr ? SDL_RWtell(out) : -1;
  if (out != nullptr) SDL_RWclose(out);
  if (!ok || size <= 0) {
    errno = EIO;
    return false;
  }
  ReplaceOptions options;
  options.makeFolders = false;  // a screenshot into no folder is a mistyped path
  return replaceFile(path, encoded, static_cast<size_t>(size), options);
}

}  // namespace

bool SdlRenderDevice::savePng(const char* path) {
  if (renderer_ == nullptr) return false;
  if (offscreen_) {
    SDL_RenderFlush(renderer_);
    return savePngChecked(target_, path);
  }
  SDL_Surface* copy = readBackBuffer();
  if (copy == nullptr) return false;
  bool ok = savePngChecked(copy, path);
  int reason = errno;
  SDL_FreeSurface(copy);
  errno = reason;
  return ok;
}

bool SdlRenderDevice::windowToScreen(int windowX, int windowY, int32_t* x, int32_t* y) {
  *x = *y = -1;
  if (renderer_ == nullptr || offscreen_) return false;
  float lx = 0, ly = 0;
  // SDL maps through the window's scaling only while the window is the target.
  if (frame_ != nullptr) SDL_SetRenderTarget(renderer_, nullptr);
  SDL_RenderWindowToLogical(renderer_, windowX, windowY, &lx, &ly);
  if (frame_ != nullptr) SDL_SetRenderTarget(renderer_, frame_);
  if (lx < 0 || ly < 0 || lx >= kScreenWidth || ly >= kScreenHeight) return false;
  *x = static_cast<int32_t>(lx);
  *y = static_cast<int32_t>(ly);
  return true;
}
