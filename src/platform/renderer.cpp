// Slot bookkeeping of the picture cache and the clipping of sprites to the
// 640 x 480 back buffer; the pixels themselves are the device's business.
#include "platform/renderer.h"

#include <cstdio>
#include <cstring>

#include "platform/system.h"

namespace {

constexpr int32_t kFail = static_cast<int32_t>(0x80004005u);

void report(System* system, const char* text) {
  if (system != nullptr) {
    system->showMessage("DirectX Error", text);
  } else {
    reportLine("%s", text);
  }
}

}  // namespace

int32_t Renderer::CreateD3DObject() {
  if (device != nullptr && device->createObject()) return 0;
  report(system, "Couldn\u2019t create DirectX object.");
  failedCall = "CreateD3DObject()";
  return kFail;
}

int32_t Renderer::CreateD3DDevice(int32_t windowedMode) {
  windowed = windowedMode;
  if (device->createDevice(windowedMode)) return 0;
  report(system, "Failed to create Direct3D device.");
  failedCall = "CreateD3DDevice()";
  return kFail;
}

int32_t Renderer::initDevice(int32_t windowedMode) {
  int32_t result = CreateD3DObject();
  if (result != 0) return result;
  result = CreateD3DDevice(windowedMode);
  if (result != 0) return result;
  // The cache is empty for the new device; ids and sizes stay for restoreTextures.
  surfaceCount = 0;
  textureCount = 0;
  ready = 1;
  // Black, not the blue the device used to start with: every display switch
  // flashed one blue frame, and the letterbox bars kept it.
  device->clear(0xFF000000);
  device->present();
  return 0;
}

TextureSlot Renderer::loadTexture(int32_t pictureId, int32_t width, int32_t height) {
  return takeSlot(pictureId, width, height, false);
}

TextureSlot Renderer::loadTextureWhenDrawn(int32_t pictureId, int32_t width, int32_t height) {
  return takeSlot(pictureId, width, height, true);
}

TextureSlot Renderer::takeSlot(int32_t pictureId, int32_t width, int32_t height, bool later) {
  // The first request of a picture decides its size.
  for (int slot = 0; slot < textureCount; ++slot) {
    if (textureIds[slot] == pictureId) return slot;
  }
  if (textureCount >= kTextureSlots) {
    reportLine("picture cache full, picture %d not loaded", pictureId);
    return -1;
  }
  TextureSlot slot = textureCount;
  if (ready && !later) device->loadPicture(slot, pictureId, width, height);
  loadWhenDrawn[slot] = later;
  textureIds[slot] = pictureId;
  textureWidths[slot] = width;
  textureHeights[slot] = height;
  ++textureCount;
  return slot;
}

void Renderer::replaceTexture(int32_t pictureId, TextureSlot slot, int32_t width, int32_t height) {
  if (slot < 0 || slot >= kTextureSlots) return;
  loadWhenDrawn[slot] = false;
  if (ready) {
    device->releasePicture(slot);
    device->loadPicture(slot, pictureId, width, height);
  }
  textureIds[slot] = pictureId;
  textureWidths[slot] = width;
  textureHeights[slot] = height;
}

void Renderer::releaseTextures() {
  if (device == nullptr) return;
  if (ready) {
    for (int slot = 0; slot < textureCount; ++slot) device->releasePicture(slot);
  }
  device->destroyDevice();
  ready = 0;
}

void Renderer::restoreTextures(int32_t oldSurfaceCount, int32_t oldTextureCount) {
  // Reload slot by slot rather than through the lookup: a picture that
  // replaceTexture put into two slots must still come back in both.
  surfaceCount = 0;
  textureCount = 0;
  (void)oldSurfaceCount;  // the surface path does not exist here
  if (oldTextureCount > kTextureSlots) oldTextureCount = kTextureSlots;
  for (int slot = 0; slot < oldTextureCount; ++slot) {
    if (ready && !loadWhenDrawn[slot])
      device->loadPicture(slot, textureIds[slot], textureWidths[slot], textureHeights[slot]);
    textureCount = slot + 1;
  }
}

void Renderer::rollBack(const Renderer& saved) {
  int32_t keep = saved.textureCount < kTextureSlots ? saved.textureCount : kTextureSlots;
  for (int slot = keep; slot < textureCount; ++slot) {
    if (ready) device->releasePicture(slot);
    textureIds[slot] = textureWidths[slot] = textureHeights[slot] = 0;
    loadWhenDrawn[slot] = false;
  }
  for (int slot = 0; slot < keep && slot < textureCount; ++slot) {
    if (textureIds[slot] == saved.textureIds[slot] &&
        textureWidths[slot] == saved.textureWidths[slot] &&
        textureHeights[slot] == saved.textureHeights[slot])
      continue;
    replaceTexture(saved.textureIds[slot], slot, saved.textureWidths[slot],
                   saved.textureHeights[slot]);
  }
  if (keep < textureCount) textureCount = keep;
}

void RenderHost::beginFrame() {
  if (renderer.ready) renderer.device->clear(0xFF000000);
}

SpriteRect spriteSource(int32_t frame, int32_t framesPerRow, int32_t width, int32_t height) {
  SpriteRect r;
  r.left = (frame % framesPerRow) * width;
  r.right = r.left + width;
  r.top = (frame / framesPerRow) * height;
  r.bottom = r.top + height;
  return r;
}

void RenderHost::drawSprite(int32_t frame, int32_t framesPerRow, int32_t x, int32_t y,
                            TextureSlot slot, int32_t width, int32_t height, uint32_t colour) {
  if (log != nullptr) log->onSprite({frame, framesPerRow, x, y, slot, width, height, colour});
  if (!renderer.ready || slot < 0 || slot >= renderer.textureCount || framesPerRow <= 0) return;
  SpriteRect source = spriteSource(frame, framesPerRow, width, height);
  int px = x;
  int py = y;
  if (px < 0) {
    source.left -= px;
    px = 0;
  }
  if (py < 0) {
    source.top -= py;
    py = 0;
  }
  if (height + py > kScreenHeight) source.bottom -= height + py - kScreenHeight;
  if (width + px > kScreenWidth) source.right -= width + px - kScreenWidth;
  // A sprite wholly off screen leaves an empty or inverted rectangle.
  if (source.right <= source.left || source.bottom <= source.top) return;
  if (renderer.loadWhenDrawn[slot]) {
    renderer.device->loadPicture(slot, renderer.textureIds[slot], renderer.textureWidths[slot],
                                 renderer.textureHeights[slot]);
    renderer.loadWhenDrawn[slot] = false;
  }
  renderer.device->draw(slot, source, px, py, colour);
}

void RenderHost::endFrame() {
  if (renderer.ready) renderer.device->present();
}
