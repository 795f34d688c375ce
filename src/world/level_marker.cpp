// Transformation booths: the marker file (.mwp), the booth's own 41-frame
// timer and its two halves on screen.
#include <cstdio>

#include "world/level.h"
#include "world/level_files.h"
#include "world/world_tables.h"

namespace {

constexpr uint32_t kNoTint = 0xFFFFFFFF;
constexpr int kOpenFrames = 40;  // the 41st call closes the booth
constexpr int32_t kMapPixels = kMapSize * 32;

// A booth the game can use: inside the map (so distances to the player
// cannot overflow) and of a kind that leaves the player in a real form.
bool usableBooth(int32_t kind, int32_t x, int32_t y) {
  const bool inMap = x >= 0 && x < kMapPixels && y >= 0 && y < kMapPixels;
  return inMap && kind >= -2 && kind <= 8;
}

}  // namespace

int32_t boothPicture(int32_t kind) {
  switch (kind) {
    case 0:
      return 141;
    case 1:
      return 142;
    case 2:
      return 143;
    default:
      return 218;
  }
}

int32_t boothForm(int32_t kind) { return kind == 3 ? 0 : kind + 2; }

void LevelMarker::init(int32_t newKind, int32_t newX, int32_t newY, RenderHost* host) {
  renderHost = host;
  picture = host != nullptr ? host->renderer.loadTexture(boothPicture(newKind), 256, 64) : 0;
  kind = newKind;
  x = newX;
  y = newY;
  frame = 0;
  open = 0;
  timer = -1;
}

void LevelMarker::operateMarker() {
  if (open == 0) {
    open = 1;
    timer = 0;
    return;
  }
  timer += 1;
  if (timer == kOpenFrames) {
    frame = 0;
    open = 0;
    timer = -1;
  }
}

void LevelMarker::drawMarker(int viewX, int viewY) {
  if (renderHost == nullptr) return;
  renderHost->drawSprite(frame, 7, x - viewX, y - viewY, picture, 32, 64, kNoTint);
  // An idle booth shows its closed left half too.
  if (timer < 0) renderHost->drawSprite(1, 7, x - 32 - viewX, y - viewY, picture, 32, 64, kNoTint);
}

// Reads at most 16 booths; whatever cannot be read is left out and reported.
void Level::loadMarkers(WorldId forWorld) {
  if (forWorld == WorldCorridor) return;  // the corridor keeps the room's booths
  const std::string path = levelFilePath(*this, forWorld, MarkerFile);
  markerCount = 0;
  std::string why;
  FILE* file = openLevelFile(path.c_str(), &why);
  char what[480] = {};
  unsigned char bytes[12];
  if (file == nullptr) {
    std::snprintf(what, sizeof what, "cannot be opened (%s); the world has no booths",
                  why.c_str());
  } else if (std::fread(bytes, 1, 4, file) != 4) {
    std::snprintf(what, sizeof what, "shorter than its 4-byte count; the world has no booths");
  } else {
    int32_t count = readInt32(bytes);
    if (count < 0 || count > kMaxMarkers) {
      std::snprintf(what, sizeof what, "count %d is outside 0 to 16; %s", count,
                    count < 0 ? "no booths are read" : "the first 16 are read");
      count = count < 0 ? 0 : kMaxMarkers;
    }
    for (int i = 0; i < count; ++i) {
      if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) {
        if (!what[0]) std::snprintf(what, sizeof what, "ends after %d of %d booths", i, count);
        break;
      }
      const int32_t kind = readInt32(bytes), x = readInt32(bytes + 4), y = readInt32(bytes + 8);
      if (!usableBooth(kind, x, y)) {
        if (!what[0])
          std::snprintf(what, sizeof what,
                        "booth %d (kind %d at %d, %d) is outside the map or of no known kind; "
                        "left out",
                        i, kind, x, y);
        continue;
      }
      markers[markerCount].init(kind, x, y, renderHost);
      markerCount += 1;
    }
  }
  if (file != nullptr) std::fclose(file);
  if (what[0]) reportLevelFile(*this, forWorld, MarkerFile, path.c_str(), what);
}
