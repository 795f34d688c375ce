// Picture cache bookkeeping and sprite clipping, seen through a device that
// records what it is asked to draw.
#include "platform/renderer.h"

#include <gtest/gtest.h>

#include "support/fakes.h"

namespace {

// Sends pictures and sprites through a RenderHost and checks what reaches the device underneath. A
// load claims a slot in the renderer's table, and later draws, replacements and restores refer to
// that slot by number. A sprite call goes to the log if there is one, is clipped to the screen,
// and only then becomes a device draw. The device's lists of loads, releases and draws build up
// over a test, so several tests clear them just before the step they measure.
class DrawRecorder : public NullDevice {
 public:
  struct Draw {
    int slot;
    SpriteRect source;
    int x, y;
    uint32_t colour;
  };
  std::vector<Draw> draws;
  std::vector<int32_t> createdWith;
  std::vector<int> releases;
  void releasePicture(int slot) override { releases.push_back(slot); }
  // Keeps the windowed argument of each creation, so a test can see which mode the latest
  // initDevice asked for.
  bool createDevice(int32_t windowed) override {
    createdWith.push_back(windowed);
    return true;
  }
  void draw(int slot, const SpriteRect& source, int x, int y, uint32_t colour) override {
    draws.push_back({slot, source, x, y, colour});
  }
};

class RendererTest : public ::testing::Test {
 protected:
  // The host must have its device before initDevice can create anything on it. If the assertion
  // fails, the test body is not run.
  void SetUp() override {
    host.takeWindow(&device);
    ASSERT_EQ(host.renderer.initDevice(0), 0);
  }
  // Declared before the host, so it is destroyed after it and the host's pointer to it stays valid
  // throughout.
  DrawRecorder device;
  RenderHost host;
};

TEST_F(RendererTest, LookupReturnsTheFirstSlotWhateverTheSize) {
  TextureSlot title = host.renderer.loadTexture(157, 1024, 512);
  TextureSlot other = host.renderer.loadTexture(184, 1024, 512);
  EXPECT_EQ(title, 0);
  EXPECT_EQ(other, 1);
  EXPECT_EQ(host.renderer.loadTexture(157, 1024, 512), title);
  // Lookup goes by picture id alone. Asking for 157 at 64 x 64 still gives slot 0, which holds it
  // at 1024 x 512.
  EXPECT_EQ(host.renderer.loadTexture(157, 64, 64), title);
  EXPECT_EQ(host.renderer.textureCount, 2);
  ASSERT_EQ(device.loads.size(), 2u);  // each picture loaded once, at its first size
  EXPECT_EQ(device.loads[0].width, 1024);
}

TEST_F(RendererTest, ReplacedPictureIsNoLongerFoundByLookup) {
  host.renderer.loadTexture(10, 32, 32);
  host.renderer.loadTexture(11, 32, 32);
  // Slot 0 is overwritten in place, so the count stays at 2 and id 10 is no longer in the table.
  // Loading 10 again therefore appends slot 2.
  host.renderer.replaceTexture(12, 0, 64, 64);
  EXPECT_EQ(host.renderer.textureCount, 2);
  EXPECT_EQ(host.renderer.textureIds[0], 12);
  EXPECT_EQ(host.renderer.textureWidths[0], 64);
  EXPECT_EQ(host.renderer.loadTexture(10, 32, 32), 2);  // a new slot
}

TEST_F(RendererTest, EverySlotSurvivesReleaseAndRestore) {
  host.renderer.loadTexture(20, 32, 32);
  host.renderer.loadTexture(21, 64, 16);
  host.renderer.loadTexture(22, 8, 8);
  // A restore that looked pictures up by id would find 21 in slot 1 and never fill slot 2.
  // Restoring has to go slot by slot, each at its own size.
  host.renderer.replaceTexture(21, 2, 8, 8);  // the same picture now in slots 1 and 2
  // The counts are taken before the release because restoreTextures needs to be told how many
  // entries to bring back.
  int32_t surfaces = host.renderer.surfaceCount;
  int32_t textures = host.renderer.textureCount;
  host.renderer.releaseTextures();
  EXPECT_EQ(host.renderer.ready, 0);
  ASSERT_EQ(host.renderer.initDevice(1), 0);
  device.loads.clear();
  host.renderer.restoreTextures(surfaces, textures);
  ASSERT_EQ(device.loads.size(), 3u);
  const int32_t ids[] = {20, 21, 21};
  const int32_t widths[] = {32, 64, 8};
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_EQ(device.loads[slot].slot, slot);
    EXPECT_EQ(device.loads[slot].pictureId, ids[slot]);
    EXPECT_EQ(device.loads[slot].width, widths[slot]);
  }
  EXPECT_EQ(host.renderer.textureCount, 3);
  EXPECT_EQ(device.createdWith.back(), 1);
}

// A picture taken for its first draw holds its slot from the start, is read
// once when first drawn (even after a display switch), and not before.
TEST_F(RendererTest, APictureLoadedWhenDrawnIsReadAtItsFirstDrawOnly) {
  Renderer& r = host.renderer;
  r.loadTexture(50, 32, 32);
  TextureSlot later = r.loadTextureWhenDrawn(51, 64, 64);
  EXPECT_EQ(later, 1);
  EXPECT_EQ(r.loadTexture(52, 8, 8), 2);
  // A waiting slot is already found by its id, and finding it does not read the picture: the two
  // loads so far are 50 and 52.
  EXPECT_EQ(r.loadTexture(51, 64, 64), later);
  ASSERT_EQ(device.loads.size(), 2u);
  int32_t textures = r.textureCount;
  r.releaseTextures();
  ASSERT_EQ(r.initDevice(0), 0);
  device.loads.clear();
  r.restoreTextures(0, textures);
  ASSERT_EQ(device.loads.size(), 2u);  // slots 0 and 2; 1 still waits
  EXPECT_EQ(device.loads[1].slot, 2);
  // Clipping comes before the read. At x = 700 the sprite is beyond the 640-pixel width, so slot 1
  // goes on waiting.
  host.drawSprite(0, 1, 700, 0, later, 64, 64, 0xFFFFFFFF);  // off screen: nothing drawn, nothing read
  EXPECT_EQ(device.loads.size(), 2u);
  host.drawSprite(0, 1, 10, 10, later, 64, 64, 0xFFFFFFFF);
  host.drawSprite(0, 1, 20, 10, later, 64, 64, 0xFFFFFFFF);
  ASSERT_EQ(device.loads.size(), 3u);
  EXPECT_EQ(device.loads[2].slot, later);
  EXPECT_EQ(device.loads[2].pictureId, 51);
  EXPECT_EQ(device.loads[2].width, 64);
  EXPECT_EQ(device.draws.size(), 2u);
}

// A detour's pictures (new slots, a world's sheet replaced into a game slot)
// are undone; the game's own slots are neither released nor reloaded.
TEST_F(RendererTest, RollBackUndoesEveryPictureLoadedOrReplacedSince) {
  Renderer& r = host.renderer;
  r.loadTexture(30, 32, 32);
  r.loadTexture(31, 64, 64);
  // This copy is the state to return to, so it must be taken before the first load or replacement
  // that is to be undone.
  Renderer saved = r;
  r.loadTexture(40, 16, 16);
  r.replaceTexture(41, 1, 128, 512);
  r.loadTexture(42, 16, 16);
  device.loads.clear();
  device.releases.clear();
  r.rollBack(saved);
  EXPECT_EQ(r.textureCount, 2);
  EXPECT_EQ(r.textureIds[1], 31);
  EXPECT_EQ(r.textureWidths[1], 64);
  ASSERT_EQ(device.loads.size(), 1u);
  EXPECT_EQ(device.loads[0].slot, 1);
  EXPECT_EQ(device.loads[0].pictureId, 31);
  EXPECT_EQ(device.loads[0].height, 64);
  // Pictures 40 and 42 took slots 2 and 3 and are released first. Slot 1, replaced by 41, is
  // released last and is the only one loaded again; slot 0 appears in neither list.
  EXPECT_EQ(device.releases, (std::vector<int>{2, 3, 1}));
  // Found again at the size the game asks for, in a fresh slot.
  EXPECT_EQ(r.loadTexture(40, 8, 8), 2);
  EXPECT_EQ(r.textureWidths[2], 8);
}

TEST_F(RendererTest, FailedDeviceReportsItsStep) {
  class NoDevice : public NullDevice {
    bool createDevice(int32_t) override { return false; }
  } broken;
  FakeSystem system;
  RenderHost other;
  other.takeWindow(&broken);
  // Set before initDevice, so the error message of the failed creation lands in the fake's list.
  other.renderer.system = &system;
  EXPECT_NE(other.renderer.initDevice(0), 0);
  EXPECT_STREQ(other.renderer.failedCall, "CreateD3DDevice()");
  ASSERT_EQ(system.messages.size(), 1u);
  EXPECT_EQ(system.messages[0], "DirectX Error: Failed to create Direct3D device.");
  other.drawSprite(0, 1, 0, 0, 0, 8, 8, 0xFFFFFFFF);  // draws nothing, does not crash
}

// One sprite call and what should reach the device. The source rectangle excludes its right and
// bottom edges, and rows with drawn false leave the expected values unused.
struct ClipCase {
  const char* name;
  int32_t frame, framesPerRow, x, y, width, height;
  bool drawn;
  SpriteRect source;
  int px, py;
};

TEST_F(RendererTest, SpritesAreClippedToTheScreen) {
  host.renderer.loadTexture(30, 1280, 128);
  const ClipCase cases[] = {
      {"inside", 0, 1, 100, 50, 32, 32, true, {0, 0, 32, 32}, 100, 50},
      {"left edge", 0, 1, -10, 5, 32, 32, true, {10, 0, 32, 32}, 0, 5},
      {"top edge", 0, 1, 5, -7, 32, 32, true, {0, 7, 32, 32}, 5, 0},
      {"bottom-right corner", 0, 1, 600, 460, 64, 64, true, {0, 0, 40, 20}, 600, 460},
      {"exactly at the right", 0, 1, 608, 0, 32, 32, true, {0, 0, 32, 32}, 608, 0},
      {"wholly left", 0, 1, -32, 0, 32, 32, false, {}, 0, 0},
      {"wholly right", 0, 1, 640, 0, 32, 32, false, {}, 0, 0},
      {"wholly below", 0, 1, 0, 500, 32, 32, false, {}, 0, 0},
      {"frame 25 of 20 per row", 25, 20, 10, 10, 64, 64, true, {320, 64, 384, 128}, 10, 10},
      {"cell clipped on both axes", 3, 2, -5, 470, 16, 16, true, {21, 16, 32, 26}, 0, 470},
  };
  for (const ClipCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each row, so the single draw expected below belongs to this row.
    device.draws.clear();
    host.drawSprite(c.frame, c.framesPerRow, c.x, c.y, 0, c.width, c.height, 0xFFFFFFFF);
    if (!c.drawn) {
      EXPECT_TRUE(device.draws.empty());
      continue;
    }
    ASSERT_EQ(device.draws.size(), 1u);
    const DrawRecorder::Draw& d = device.draws[0];
    EXPECT_EQ(d.source.left, c.source.left);
    EXPECT_EQ(d.source.top, c.source.top);
    EXPECT_EQ(d.source.right, c.source.right);
    EXPECT_EQ(d.source.bottom, c.source.bottom);
    EXPECT_EQ(d.x, c.px);
    EXPECT_EQ(d.y, c.py);
  }
}

TEST_F(RendererTest, LogSeesEveryCallBeforeClipping) {
  SpriteRecorder log;
  host.log = &log;
  host.renderer.loadTexture(30, 32, 32);
  // The sprite lies wholly off screen, which shows the log receives the caller's own coordinates
  // even when nothing is drawn.
  host.drawSprite(2, 4, -100, 700, 0, 32, 32, 0x80FFFFFF);
  ASSERT_EQ(log.calls.size(), 1u);
  EXPECT_EQ(log.calls[0].x, -100);
  EXPECT_EQ(log.calls[0].y, 700);
  EXPECT_EQ(log.calls[0].colour, 0x80FFFFFFu);
  EXPECT_TRUE(device.draws.empty());
}

TEST_F(RendererTest, FramesClearAndPresent) {
  // Clears are compared with an earlier count, so the test does not depend on how many happened
  // during set-up.
  int clears = device.clears;
  host.beginFrame();
  host.endFrame();
  EXPECT_EQ(device.clears, clears + 1);
  EXPECT_EQ(device.presents, 2);  // initDevice's first present, then the frame
}

}  // namespace
