// The level record: setting up a world (pictures, music, files), holding its
// loading picture, and moving the view.
#include "world/level.h"

#include <cstring>
#include <initializer_list>

#include "platform/input_state.h"
#include "platform/keys.h"
#include "platform/music_player.h"
#include "platform/system.h"
#include "world/world_tables.h"

namespace {

constexpr uint32_t kHoldMs = 7500;
constexpr uint32_t kNoTint = 0xFFFFFFFF;
constexpr int kPlaceholderScroll = 10;  // until the map is read

// Corridor wrap: its content repeats every 400 columns.
constexpr int kWrapLimit = 15000;
constexpr int kWrapStep = 12800;

}  // namespace

Level::Level() {
  std::memset(tiles, 0, sizeof tiles);
  animRow[0] = animCol[0] = -1;
  checkpointRow[0] = checkpointCol[0] = -1;
}

Level::Level(WorldId newWorld, RenderHost* host, MusicPlayer* musicPlayer, InputState* inputState,
             System* sys)
    : Level() {
  system = sys;
  const uint32_t start = system != nullptr ? system->ticks() : 0;
  uint32_t hold = kHoldMs;
  renderHost = host;
  music = musicPlayer;
  input = inputState;
  if (music != nullptr) music->playMusic(newWorld + 1);
  if (newWorld == WorldRoom) {
    Renderer& r = renderHost->renderer;
    backdrop = r.loadTexture(193, 1024, 512);  // loaded, never shown
    renderHost->endFrame();
    r.replaceTexture(245, backdrop, 128, 120);
    backdropWidth = 128;
    backdropHeight = 120;
    tileSheet = r.loadTexture(164, 128, 512);
    hold = 0;
  } else if (newWorld != WorldCorridor) {
    backdrop = renderHost->renderer.loadTexture(worldLook(newWorld).loading, 1024, 512);
    showLoadingPicture(newWorld);
    tileSheet = renderHost->renderer.loadTexture(worldLook(newWorld).tileSheet, 128, 512);
  }
  loadMarkers(newWorld);
  scrollX = scrollY = 0;
  maxScrollX = maxScrollY = kPlaceholderScroll;
  world = newWorld;
  loadTileMap();
  startTally();
  frameCount = 0;
  checkpointAnim = 0;
  waitLoadingPicture(start, hold);
}

// Puts the loading picture (already in the backdrop slot) on screen, then
// swaps the slot's picture for the backdrop while the screen keeps showing it.
void Level::showLoadingPicture(WorldId forWorld) {
  const WorldLook& p = worldLook(forWorld);
  renderHost->drawSprite(0, 1, 0, 0, backdrop, kScreenWidth, kScreenHeight, kNoTint);
  if (system != nullptr) system->overLoadingPicture(forWorld);
  renderHost->endFrame();
  renderHost->renderer.replaceTexture(p.backdrop, backdrop, p.loadWidth, p.loadHeight);
  backdropWidth = p.tileWidth;
  backdropHeight = p.tileHeight;
}

void Level::enterWorld(WorldId newWorld) {
  const uint32_t start = system != nullptr ? system->ticks() : 0;
  uint32_t hold = kHoldMs;
  renderHost->beginFrame();
  const WorldLook& p = worldLook(newWorld);
  if (music != nullptr) music->playMusic(p.tune);
  Renderer& r = renderHost->renderer;
  if (newWorld == WorldRoom) {
    renderHost->endFrame();  // the room shows the frame just cleared
    r.replaceTexture(p.backdrop, backdrop, p.loadWidth, p.loadHeight);
    backdropWidth = p.tileWidth;
    backdropHeight = p.tileHeight;
    tileSheet = r.loadTexture(p.tileSheet, 128, 512);
    hold = 0;
  } else if (newWorld != WorldCorridor) {
    r.replaceTexture(p.loading, backdrop, 1024, 512);
    showLoadingPicture(newWorld);
    r.replaceTexture(p.tileSheet, tileSheet, 128, 512);
  }
  scrollX = scrollY = 0;
  maxScrollX = maxScrollY = kPlaceholderScroll;
  world = newWorld;
  checkpointAnim = 0;
  loadTileMap();
  loadMarkers(newWorld);
  // The world left was shown on this picture; a later game starts afresh.
  finished = WorldTally();
  startTally();
  waitLoadingPicture(start, hold);
}

// Holds the loading picture for holdMs: any of Down, Up, Right, Enter or
// Space doubles the elapsed time every pass; Left starts the hold over.
void Level::waitLoadingPicture(uint32_t startTime, uint32_t holdMs) {
  if (system == nullptr) return;
  uint32_t t0 = startTime;
  while (system->ticks() - t0 < holdMs) {
    system->idleInWait();
    const uint32_t elapsed = system->ticks() - t0;
    if (input != nullptr) {
      for (int key : {DIK_RETURN, DIK_SPACE, DIK_UP, DIK_DOWN, DIK_LEFT, DIK_RIGHT})
        input->keys[key] = 0;
      input->pollKeyboard();
      input->pollJoystick();
      applyMenuFold(*input);
      if (input->down(DIK_DOWN) || input->down(DIK_UP) || input->down(DIK_RIGHT) ||
          input->down(DIK_RETURN) || input->down(DIK_SPACE)) {
        t0 -= elapsed;
      } else if (input->down(DIK_LEFT)) {
        t0 += elapsed;
      }
    }
  }
  // The press that hurried the picture, still held, is not the world's.
  if (input != nullptr && holdMs > 0) holdOverPresses(*input);
}

int Level::scrollLevel(int dx, int dy) {
  scrollX += dx;
  scrollY += dy;
  if (world == WorldCorridor) {
    if (scrollX < -kWrapLimit) scrollX += kWrapStep;
    if (scrollX > kWrapLimit) scrollX -= kWrapStep;
  }
  return scrollX * dx * dx + scrollY * dy * dy;
}
