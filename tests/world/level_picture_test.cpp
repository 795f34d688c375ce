// A fixture level drawn by the off-screen SDL device: backdrop, tiles, a
// spinning coin and a booth land on the pixels they belong to.
#include "platform/media_files.h"
#include "platform/sdl/sdl_render_device.h"
#include "world_fixture.h"

namespace {

constexpr uint32_t kSky = 0x3080C0;
constexpr uint32_t kBoothRight = 0xC04020;
constexpr uint32_t kBoothLeft = 0x20C040;

// Tile t of the sheet is one flat colour that encodes its number.
uint32_t tileColour(int t) {
  return static_cast<uint32_t>((t * 4) << 16 | (255 - t * 4) << 8 | 100);
}

class LevelPictureTest : public WorldTest {
 protected:
  DataDir data;
  SdlRenderDevice* screen = nullptr;
  RenderHost real;

  void SetUp() override {
    writeBytes(data.picture(187), bmpBytes(8, 8, [](int, int) { return 0x808080u; }));
    writeBytes(data.picture(199), bmpBytes(8, 8, [](int, int) { return kSky; }));
    writeBytes(data.picture(198),
               bmpBytes(128, 512, [](int x, int y) { return tileColour((y / 32) * 4 + x / 32); }));
    writeBytes(data.picture(141),
               bmpBytes(256, 64, [](int x, int) { return x < 32 ? kBoothRight : kBoothLeft; }));
    screen = new SdlRenderDevice(data.path().c_str(), true);
    real.takeWindow(screen);
    ASSERT_EQ(real.renderer.initDevice(0), 0);
  }
  void TearDown() override {
    real.renderer.releaseTextures();
    delete screen;
  }
  uint32_t rgb(int x, int y) { return screen->readPixel(x, y) & 0xFFFFFF; }
};

TEST_F(LevelPictureTest, FixtureLevelDrawsWhereItBelongs) {
  MapBuilder map(20, 40);
  map.fillRow(13, 2);
  map.set(5, 5, 1);    // coin
  map.set(12, 8, 44);  // slope
  writeMap("dirt", map);
  writeBytes(dir.file("dirt.mwp"), markerBytes({{0, 320, 352}}));
  system.tickStep = 500;
  auto fixture = std::make_unique<Level>(WorldDirt, &real, &music, &input, &system);
  fixture->scrollY = 32;

  real.beginFrame();
  fixture->drawLevel();  // frame 1: the coin shows its other face, 11
  EXPECT_EQ(rgb(600, 20), kSky);
  EXPECT_EQ(rgb(0, 0), kSky);
  EXPECT_EQ(rgb(10, 13 * 32 - 32 + 5), tileColour(2));
  EXPECT_EQ(rgb(639, 13 * 32 - 32 + 31), tileColour(2));
  EXPECT_EQ(rgb(5 * 32 + 16, 5 * 32 - 32 + 16), tileColour(11));
  EXPECT_EQ(rgb(8 * 32 + 16, 12 * 32 - 32 + 16), tileColour(44));
  EXPECT_EQ(rgb(320 + 16, 352 - 32 + 40), kBoothRight);
  EXPECT_EQ(rgb(320 - 16, 352 - 32 + 40), kBoothLeft);
  EXPECT_EQ(rgb(200, 352 - 32 + 40), kSky);
}

}  // namespace
