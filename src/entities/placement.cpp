// The world's placement file (<world>.mwe: count, start x, start y, then
// kind, y, x per entity) and the restart after a lost life. The room world
// has no file: its one entity, the rival, is placed by fixed values.
#include <cstdio>
#include <cstring>

#include "entities/entity.h"
#include "platform/system.h"
#include "player/play_state.h"
#include "world/level.h"
#include "world/level_files.h"
#include "world/start_view.h"
#include "world/world_sources.h"
#include "world/worlds.h"

namespace {

constexpr int kRoomFloor = 384;
constexpr int32_t kMapPixels = kMapSize * 32;

// Positions from the file are kept inside the map, so the view and entity
// arithmetic built on them cannot overflow.
int32_t inMap(int32_t v, bool* moved) {
  if (v >= 0 && v < kMapPixels) return v;
  *moved = true;
  return v < 0 ? 0 : kMapPixels - 1;
}

bool readInt(FILE* file, int32_t* out) {
  uint8_t b[4];
  if (std::fread(b, 1, 4, file) != 4) return false;
  *out = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                              (static_cast<uint32_t>(b[2]) << 16) |
                              (static_cast<uint32_t>(b[3]) << 24));
  return true;
}

void loadHudPictures(PlayState& ps) {
  if (!ps.renderHost) return;
  const WorldLook& look = worldLook(ps.level->world);
  ps.digitsPicture = ps.renderHost->renderer.loadTexture(look.hudDigits, 64, 64);
  ps.labelsPicture = ps.renderHost->renderer.loadTexture(look.hudLabels, 64, 64);
}

// The player at rest, as a fresh life starts it.
void stillPlayer(PlayState& ps, int32_t x, int32_t y) {
  ps.x = x;
  ps.y = y;
  ps.vx = 0;
  ps.vy = 0;
  ps.subState = GroundRight;
  ps.stepCount = 0;
  ps.inLift = 0;
  ps.lift = 0;
  ps.hurtTimer = 0;
}

// Keeps the view inside the level; the player stands off centre instead.
void clampView(PlayState& ps) {
  Level& level = *ps.level;
  if (level.scrollX > level.maxScrollX) {
    ps.x += level.scrollX - level.maxScrollX;
    level.scrollX = level.maxScrollX;
  } else if (level.scrollX < 0) {
    ps.x += level.scrollX;
    level.scrollX = 0;
  }
  if (level.scrollY > level.maxScrollY) {
    ps.y += level.scrollY - level.maxScrollY;
    level.scrollY = level.maxScrollY;
  } else if (level.scrollY < 0) {
    ps.y += level.scrollY;
    level.scrollY = 0;
  }
}

// Every empty row of the table is bound, not only those below the count: a
// spawn raises the count past rows it did not fill (when the spawner is not
// the last row), and such a row then runs without services otherwise.
void bindEmptyRows(PlayState& ps) {
  for (int32_t i = 0; i < kEntityRows; ++i)
    if (ps.entities[i].kind == KindEmpty) ps.entities[i].bind(ps.renderHost, ps.level, ps.sounds);
}

void placeRival(PlayState& ps, bool startHere) {
  ps.entityCount = 1;
  if (startHere) {
    ps.restartX = 0;
    ps.restartY = kRoomFloor;
    stillPlayer(ps, 0, kRoomFloor);
    ps.level->scrollX = 0;
    ps.level->scrollY = 0;
  }
  bindEmptyRows(ps);
  ps.entities[0].initEntity(Rival, 606, kRoomFloor);
}

std::string placementPath(const PlayState& ps) {
  const std::filesystem::path stem = ps.system != nullptr
                                         ? worldFileStem(ps.system->paths, ps.level->world)
                                         : std::filesystem::path(worldFileName(ps.level->world));
  return stem.string() + ".mwe";
}

// Reads the records into the table; returns how many were read.
int32_t readRecords(PlayState& ps, FILE* file, int32_t rows, bool* moved) {
  for (int32_t i = 0; i < rows; ++i) {
    int32_t kind, y, x;
    if (!readInt(file, &kind) || !readInt(file, &y) || !readInt(file, &x)) return i;
    x = inMap(x, moved);
    y = inMap(y, moved);
    ps.entities[i].initEntity(kind, x - ps.level->scrollX, y - ps.level->scrollY);
  }
  return rows;
}

void reportBadFile(const char* path, const char* why, bool opened, bool headerRead, int32_t count,
                   int32_t placed, int32_t rows, bool moved) {
  if (!opened) {
    reportLine("cannot open placement file %s (%s); the world has no entities", path, why);
  } else if (!headerRead) {
    reportLine("placement file %s is too short for its header", path);
  } else if (count < 0 || count > kEntityRows || placed < rows) {
    reportLine(
        "placement file %s: entity count %d (table holds %d), %d records "
        "placed",
        path, static_cast<int>(count), kEntityRows, static_cast<int>(placed));
  } else if (moved) {
    reportLine("placement file %s: positions outside the map moved inside", path);
  }
}

}  // namespace

void PlayState::loadPlacement(bool startHere) {
  restartFacing = facesLeft(frame) ? 1 : 0;
  loadHudPictures(*this);
  if (level->world == WorldRoom) {
    placeRival(*this, startHere);
    return;
  }

  const std::string pathText = placementPath(*this);
  const char* path = pathText.c_str();
  // A bad file is reported once and played with whatever could be read:
  // missing means an empty world started at level (0, 0).
  std::string why;
  FILE* file = openLevelFile(path, &why);
  int32_t count = 0, startX = 0, startY = 0;
  bool headerRead =
      file && readInt(file, &count) && readInt(file, &startX) && readInt(file, &startY);
  if (!headerRead) count = startX = startY = 0;
  bool moved = false;
  startX = inMap(startX, &moved);
  startY = inMap(startY, &moved);
  int32_t rows = count < 0 ? 0 : (count > kEntityRows ? kEntityRows : count);
  entityCount = rows;

  if (startHere) {
    restartX = startX;
    restartY = startY;
    stillPlayer(*this, kStartScreenX, kStartScreenY);
    level->scrollX = startX - kStartScreenX;
    level->scrollY = startY - kStartScreenY;
    clampView(*this);
  }
  bindEmptyRows(*this);
  if (file) entityCount = readRecords(*this, file, rows, &moved);

  // The restart re-reads a file that was already reported when the world began.
  if (startHere)
    reportBadFile(path, why.c_str(), file != nullptr, headerRead, count, entityCount, rows, moved);
  if (file) std::fclose(file);
}

void PlayState::restartAfterDeath() {
  level->enterWorld(level->world);
  setForm(0);
  previousForm = 0;
  stillPlayer(*this, kStartScreenX, kStartScreenY);
  coins = 0;
  level->scrollX = restartX - kStartScreenX;
  level->scrollY = restartY - kStartScreenY;
  clampView(*this);
  if (restartFacing) frame = 8;
  loadPlacement(false);
}
