// Level drawing: the half-speed backdrop, the visible cells, the animated
// cells (coins, lava, rings) and the booths. Drawing also finishes opening
// gates every eighth frame, so the next frame's probes see its result.
#include "platform/music_player.h"
#include "world/level.h"
#include "world/world_tables.h"

namespace {

constexpr uint32_t kNoTint = 0xFFFFFFFF;

// A cell holding ring[j] is drawn as ring[(j + shift) mod n].
int shiftInRing(const int* ring, int n, int value, int shift) {
  for (int j = 0; j < n; ++j)
    if (ring[j] == value) return ring[(j + shift) % n];
  return -1;
}

int swapPair(int value, int a, int b) {
  if (value == a) return b;
  if (value == b) return a;
  return -1;
}

// Tile an animated cell shows this frame, or -1 when the animated pass
// leaves it alone.
int animatedTile(WorldId world, int value, int frameCount) {
  if (value == 1 || value == 11) {
    if (frameCount % 16 < 8) return value == 1 ? 11 : 1;
    return value;
  }
  static const int lava[6] = {4, 23, 24, 25, 26, 27};
  static const int computerA[4] = {8, 28, 30, 34};
  static const int computerB[4] = {9, 29, 31, 35};
  static const int storeRing[6] = {28, 29, 54, 55, 56, 57};
  static const int storeA[4] = {34, 58, 60, 62};
  static const int storeB[4] = {35, 59, 61, 63};
  int tile = -1;
  if (world == WorldVolcano) {
    const int p = (frameCount % 48) / 8;
    tile = shiftInRing(lava, 6, value, (p + 1) % 6);
    if (tile < 0)
      tile = p % 2 == 0 ? swapPair(value, 8, 9) : (value == 8 || value == 9 ? value : -1);
  } else if (world == WorldComputer) {
    const int p = (frameCount % 32) / 8;
    tile = shiftInRing(computerA, 4, value, (p + 1) % 4);
    if (tile < 0) tile = shiftInRing(computerB, 4, value, (p + 1) % 4);
  } else if (world == WorldStoreAgain) {
    const int p = (frameCount % 48) / 8;
    const int q = (frameCount % 32) / 8;
    tile = shiftInRing(storeRing, 6, value, (p + 1) % 6);
    if (tile < 0 && (value == 42 || value == 43))
      tile = p % 2 == 0 ? swapPair(value, 42, 43) : value;
    if (tile < 0) tile = shiftInRing(storeA, 4, value, (q + 1) % 4);
    if (tile < 0) tile = shiftInRing(storeB, 4, value, (q + 1) % 4);
  }
  return tile;
}

// Opened gate cells move on: the top and bottom to their stubs, the middle
// to empty.
void advanceGate(int8_t& cell, GateCodes g) {
  if (g.top < 0) return;
  if (cell == g.top + 1)
    cell = static_cast<int8_t>(g.top + 2);
  else if (cell == g.bottom + 1)
    cell = static_cast<int8_t>(g.bottom + 2);
  else if (cell == g.middle + 1)
    cell = 0;
}

// Start of the backdrop grid on one axis: it moves one pixel for every two
// of scroll and starts between -size and 0 on screen.
int backdropStart(int scroll, int size) {
  int b = (scroll / 2) % size - size;
  while (b < scroll) b += size;
  return b - size - scroll;
}

}  // namespace

void Level::levelTick() {
  const int track = worldLook(world).loopTune;
  if (music != nullptr && music->musicState(track) == 3) music->playMusic(track);
  frameCount += 1;
  const int k = checkpointAnim;
  const int32_t rest = checkpointRest(world);
  if (k < 1 || k > kCheckpointCapacity || rest < 0) return;
  const int row = checkpointRow[k - 1];
  const int col = checkpointCol[k - 1];
  if (row < 0 || col < 0 || row >= kMapSize || col >= kMapSize) return;
  int8_t& cell = cellRef(col, row);
  if (frameCount % 8 == 4) {
    if (cell == rest + 2) cell = static_cast<int8_t>(rest + 3);
  } else if (frameCount % 8 == 0) {
    if (cell == rest + 1) {
      cell = static_cast<int8_t>(rest + 2);
    } else if (cell == rest + 3) {
      cell = static_cast<int8_t>(rest);
      checkpointAnim = 0;
    }
  }
}

void Level::drawBackdrop() {
  const int w = backdropWidth;
  const int h = backdropHeight;
  if (w <= 0 || h <= 0) return;
  for (int sx = backdropStart(scrollX, w); sx < kScreenWidth; sx += w)
    for (int sy = backdropStart(scrollY, h); sy < kScreenHeight; sy += h)
      renderHost->drawSprite(0, 1, sx, sy, backdrop, w, h, kNoTint);
}

void Level::drawTile(int value, int col, int row) {
  // Values past the sheet's 64 tiles (and negative ones) have no picture.
  if (value <= 0 || value >= kSheetTiles) return;
  renderHost->drawSprite(value, 4, col * 32 - scrollX, row * 32 - scrollY, tileSheet, 32, 32,
                         kNoTint);
}

void Level::drawStaticCells(WorldId looks) {
  const int firstRow = scrollY / 32;
  const int firstCol = scrollX / 32;
  for (int row = firstRow; row <= firstRow + 15; ++row) {
    for (int col = firstCol; col <= firstCol + 20; ++col) {
      if (row < 0 || col < 0 || row >= kMapSize || col >= kMapSize) continue;
      const int value = cell(col, row);
      if (value == 0 || worldSkipsStatic(looks, value)) continue;
      drawTile(value, col, row);
    }
  }
}

void Level::drawAnimatedCells() {
  const GateCodes gate = gateAdvanceCodes(world);
  const bool gateFrame = frameCount % 8 == 0;
  for (int i = 0; i < kAnimCapacity && animRow[i] != -1; ++i) {
    const int row = animRow[i];
    const int col = animCol[i];
    if (row < 0 || col < 0 || row >= kMapSize || col >= kMapSize) continue;
    if (gateFrame) advanceGate(cellRef(col, row), gate);  // on- or off-screen
    // scroll / 32 - 1 rather than (scroll - 32) / 32: the latter rounds
    // toward zero and dropped column 0 and row 0 at scrolls of 1 to 31.
    const bool visible = scrollX / 32 - 1 < col && col < scrollX / 32 + 22 &&
                         scrollY / 32 - 1 < row && row < scrollY / 32 + 17;
    if (!visible) continue;
    const int tile = animatedTile(world, cell(col, row), frameCount);
    if (tile >= 0) drawTile(tile, col, row);
  }
}

void Level::drawLevel() {
  levelTick();
  // The store-again world is reached in play only as the ending starts, and that
  // pass still draws the room or corridor: with the store's tables its floor
  // would fall apart into blocks for a frame, so that frame keeps the old look.
  const bool endingPass =
      world == WorldStoreAgain && (drawnAs == WorldRoom || drawnAs == WorldCorridor);
  drawnAs = endingPass ? drawnAs : world;
  if (renderHost == nullptr) return;
  drawBackdrop();
  drawStaticCells(drawnAs);
  drawAnimatedCells();
  const int count = markerCount < kMaxMarkers ? markerCount : kMaxMarkers;
  for (int i = 0; i < count; ++i) markers[i].drawMarker(scrollX, scrollY);
}
