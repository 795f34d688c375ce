// The off-screen SDL device: pictures read back from its back buffer.
#include "platform/sdl/sdl_render_device.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/media_files.h"
#include "platform/renderer.h"

namespace {

// Draws small known bitmaps through a renderer and checks the resulting screen pixels as packed
// ARGB values. The fixture writes picture 40, hands its own device to a RenderHost, initialises it
// and begins a frame. A fixture test then loads a texture slot, draws with it and reads pixels
// back from the device. The last test builds its own hidden window instead and reads that window's
// surface. In both setups the device must be handed over before initDevice, and textures are
// released while the device still exists.
uint32_t channel(uint32_t argb, int shift) { return (argb >> shift) & 0xFF; }

// Compares channel by channel with a tolerance of 1, so 0xFF7F0000 passes for an expected red of
// 0x80. EXPECT rather than ASSERT lets one bad pixel report each wrong channel.
void expectNear(uint32_t argb, uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  // The software renderer's modulation may be one low per channel.
  EXPECT_NEAR(channel(argb, 24), a, 1) << std::hex << argb;
  EXPECT_NEAR(channel(argb, 16), r, 1) << std::hex << argb;
  EXPECT_NEAR(channel(argb, 8), g, 1) << std::hex << argb;
  EXPECT_NEAR(channel(argb, 0), b, 1) << std::hex << argb;
}

class OffscreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 4 x 2 picture: left half red with a pure-blue pixel, right half green.
    writeBytes(data.picture(40), bmpBytes(4, 2, [](int x, int y) -> uint32_t {
                 // The colours are 0xRRGGBB and row 0 is the top one. The blue pixel sits at (0,
                 // 0), so tests that want red from the top row sample x = 1 instead.
                 if (x == 0 && y == 0) return 0x0000FF;
                 return x < 2 ? 0xFF0000 : 0x00FF00;
               }));
    device = new SdlRenderDevice(data.path().c_str(), true);
    host.takeWindow(device);
    // A fatal failure here skips the test body, but TearDown still runs, so the device is deleted
    // either way.
    ASSERT_EQ(host.renderer.initDevice(0), 0);
    host.beginFrame();
  }
  void TearDown() override {
    // Textures belong to the device's renderer, so they have to go before the device is deleted.
    host.renderer.releaseTextures();
    delete device;
  }
  uint32_t pixel(int x, int y) { return device->readPixel(x, y); }

  DataDir data;
  // Owned by the fixture: created in SetUp and deleted in TearDown, while the host only uses it.
  SdlRenderDevice* device = nullptr;
  RenderHost host;
};

TEST_F(OffscreenTest, BeginFrameClearsToOpaqueBlack) {
  EXPECT_EQ(pixel(0, 0), 0xFF000000u);
  // The far corner of the 640x480 frame shows that the clear covers the whole picture. Nothing is
  // modulated here, so the match is exact.
  EXPECT_EQ(pixel(639, 479), 0xFF000000u);
}

TEST_F(OffscreenTest, PureBlueIsTransparentAndPictureIsScaled) {
  // At 2x each source pixel covers a 2x2 block: screen (105, 103) is offset (5, 3), which is
  // source pixel (2, 1), green.
  TextureSlot slot = host.renderer.loadTexture(40, 8, 4);  // scaled 2x
  host.drawSprite(0, 1, 100, 100, slot, 8, 4, 0xFFFFFFFF);
  expectNear(pixel(100, 100), 0xFF, 0, 0, 0);  // keyed pixel: background shows
  // The far corner of the keyed pixel's block, which would pick up red if scaling blended
  // neighbouring pixels.
  expectNear(pixel(101, 101), 0xFF, 0, 0, 0);
  expectNear(pixel(102, 100), 0xFF, 0xFF, 0, 0);
  expectNear(pixel(100, 102), 0xFF, 0xFF, 0, 0);
  expectNear(pixel(105, 103), 0xFF, 0, 0xFF, 0);
  expectNear(pixel(108, 100), 0xFF, 0, 0, 0);  // past the sprite
}

TEST_F(OffscreenTest, ColourAndAlphaModulate) {
  TextureSlot slot = host.renderer.loadTexture(40, 4, 2);
  host.drawSprite(0, 1, 10, 10, slot, 4, 2, 0xFF808080);
  expectNear(pixel(11, 10), 0xFF, 0x80, 0, 0);
  expectNear(pixel(13, 11), 0xFF, 0, 0x80, 0);
  // Red 255 at alpha 0x80 over black gives 255 * 128 / 255 = 128, while the result stays opaque
  // because the background is.
  host.drawSprite(0, 1, 20, 10, slot, 4, 2, 0x80FFFFFF);  // half faded over black
  expectNear(pixel(21, 10), 0xFF, 0x80, 0, 0);
  host.drawSprite(0, 1, 30, 10, slot, 4, 2, 0xFF00FF00);  // only the green channel
  expectNear(pixel(31, 10), 0xFF, 0, 0, 0);
  expectNear(pixel(33, 10), 0xFF, 0, 0xFF, 0);
  // An opaque picture is copied when drawn unfaded, yet still fades.
  writeBytes(data.picture(42), bmpBytes(2, 2, [](int, int) { return 0xFFFFFFu; }));
  TextureSlot white = host.renderer.loadTexture(42, 2, 2);
  host.drawSprite(0, 1, 40, 10, white, 2, 2, 0xFFFFFFFF);
  host.drawSprite(0, 1, 42, 10, white, 2, 2, 0x40FFFFFF);
  host.drawSprite(0, 1, 44, 10, white, 2, 2, 0xFF2080C0);
  expectNear(pixel(40, 10), 0xFF, 0xFF, 0xFF, 0xFF);
  expectNear(pixel(42, 10), 0xFF, 0x40, 0x40, 0x40);
  expectNear(pixel(44, 10), 0xFF, 0x20, 0x80, 0xC0);
}

TEST_F(OffscreenTest, CellOfASheetAndClippingDrawTheRightPixels) {
  TextureSlot slot = host.renderer.loadTexture(40, 4, 2);
  // The first two arguments are the cell and the number of cells across. Cell 1 of 2 in a picture
  // 4 wide starts at column 2, where green begins.
  host.drawSprite(1, 2, 50, 50, slot, 2, 2, 0xFFFFFFFF);  // right cell only: green
  expectNear(pixel(50, 50), 0xFF, 0, 0xFF, 0);
  expectNear(pixel(52, 50), 0xFF, 0, 0, 0);
  // Source columns 0 and 1 land on x = -2 and -1, so column 2, green, must appear at x = 0 rather
  // than the sprite being shifted or squeezed.
  host.drawSprite(0, 1, -2, 0, slot, 4, 2, 0xFFFFFFFF);  // left half off screen
  expectNear(pixel(0, 0), 0xFF, 0, 0xFF, 0);
  expectNear(pixel(2, 0), 0xFF, 0, 0, 0);
  host.drawSprite(0, 1, 638, 478, slot, 4, 2, 0xFFFFFFFF);  // only two columns fit
  expectNear(pixel(639, 479), 0xFF, 0xFF, 0, 0);
}

TEST_F(OffscreenTest, MissingPictureTakesItsSlotAndDrawsNothing) {
  // No picture 41 was written. The failed load still uses up slot 0, so later slot numbers don't
  // depend on whether a file exists.
  TextureSlot missing = host.renderer.loadTexture(41, 16, 16);
  TextureSlot present = host.renderer.loadTexture(40, 4, 2);
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(present, 1);
  host.drawSprite(0, 1, 0, 0, missing, 16, 16, 0xFFFFFFFF);
  EXPECT_EQ(pixel(5, 5), 0xFF000000u);
}

TEST_F(OffscreenTest, SlotsDrawTheSamePicturesAfterAToggle) {
  host.renderer.loadTexture(41, 16, 16);  // missing: slot 0 stays reserved
  TextureSlot slot = host.renderer.loadTexture(40, 4, 2);
  // Read before releaseTextures, so that restoreTextures is given the counts from before the
  // toggle.
  int32_t surfaces = host.renderer.surfaceCount;
  int32_t textures = host.renderer.textureCount;
  for (int32_t windowed : {1, 0}) {
    host.renderer.releaseTextures();
    ASSERT_EQ(host.renderer.initDevice(windowed), 0);
    host.renderer.restoreTextures(surfaces, textures);
  }
  // Loading a picture that is already held returns its existing slot, here 1, instead of adding
  // another.
  EXPECT_EQ(host.renderer.loadTexture(40, 4, 2), slot);
  host.beginFrame();
  host.drawSprite(0, 1, 0, 0, slot, 4, 2, 0xFFFFFFFF);
  expectNear(pixel(1, 0), 0xFF, 0xFF, 0, 0);
  expectNear(pixel(3, 1), 0xFF, 0, 0xFF, 0);
}

TEST_F(OffscreenTest, SavesThePictureAsPng) {
  TempDir out;
  host.renderer.loadTexture(40, 4, 2);
  host.drawSprite(0, 1, 0, 0, 0, 4, 2, 0xFFFFFFFF);
  std::string path = out.file("shot.png");
  ASSERT_TRUE(device->savePng(path.c_str()));
  FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  unsigned char magic[8] = {};
  EXPECT_EQ(std::fread(magic, 1, 8, f), 8u);
  std::fclose(f);
  // The PNG signature has a non-letter byte first, so its letters start at index 1.
  EXPECT_EQ(magic[1], 'P');
  EXPECT_EQ(magic[2], 'N');
}

// The window device letterboxed in a 1000x500 window: a front-end frame
// draws only the 640x480 picture, yet the bars beside it must be black even
// when the frame before left them another colour.
TEST(WindowDevice, LetterboxBarsAreBlackOnFramesThatDoNotClear) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // The hint is only read when a renderer is created, so it must be set before initDevice. The
  // software driver is what lets the test read the window's surface.
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  DataDir data;
  writeBytes(data.picture(40), bmpBytes(4, 2, [](int, int) -> uint32_t { return 0xFF0000; }));
  SDL_Window* window = SDL_CreateWindow("bars", 0, 0, 640, 480, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  {
    SdlRenderDevice device(data.path().c_str(), false);
    device.setWindow(window);
    RenderHost host;
    host.takeWindow(&device);
    ASSERT_EQ(host.renderer.initDevice(1), 0);
    TextureSlot picture = host.renderer.loadTexture(40, 640, 480);
    // The height limits the scale to 500 / 480, so the picture is at most about 667 wide and
    // leaves at least 166 pixels on each side. The samples at x = 10 and x = 990 therefore fall in
    // the bars.
    SDL_SetWindowSize(window, 1000, 500);
    SDL_PumpEvents();
    device.clear(0xFF0000FF);  // whatever colour the buffer held before
    host.endFrame();
    // No beginFrame is called in this loop, so nothing here asks for a clear. The shot is taken in
    // the second pass, after a full frame has been presented over the blue one.
    for (int frame = 0; frame < 2; ++frame) {
      host.drawSprite(0, 1, 0, 0, picture, 640, 480, 0xFFFFFFFF);
      if (frame == 1) {
        // The software renderer draws straight into the window's surface.
        SDL_RenderFlush(SDL_GetRenderer(window));
        SDL_Surface* shot = SDL_GetWindowSurface(window);
        ASSERT_NE(shot, nullptr);
        ASSERT_EQ(shot->w, 1000);
        auto at = [&](int x, int y) {
          Uint8 r = 0, g = 0, b = 0;
          // The pitch is in bytes, so dividing by 4 gives an index in 32-bit pixels. SDL_GetRGB
          // then hides the surface's channel order.
          SDL_GetRGB(static_cast<const uint32_t*>(shot->pixels)[y * shot->pitch / 4 + x],
                     shot->format, &r, &g, &b);
          return uint32_t{r} << 16 | uint32_t{g} << 8 | b;
        };
        EXPECT_EQ(at(10, 250), 0u) << std::hex << at(10, 250);    // left bar
        EXPECT_EQ(at(990, 250), 0u) << std::hex << at(990, 250);  // right bar
        EXPECT_EQ(at(500, 250), 0xFF0000u) << std::hex << at(500, 250);
      }
      host.endFrame();
    }
    host.renderer.releaseTextures();
  }
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
