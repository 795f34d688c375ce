// The world's tally: reading its secret areas (<world>.mws: int32 count,
// then int32 col, row, width, height each), counting the coins its map
// holds, and noting the areas the player's body enters.
#include "world/world_tally.h"

#include <cstdio>
#include <string>

#include "platform/system.h"
#include "world/level.h"
#include "world/level_files.h"
#include "world/tile_rules.h"
#include "world/world_tables.h"

namespace {

// Sets up a world's tally and keeps it current during play. Starting it clears the old counts,
// reads the secret areas that lie wholly on the map, reports the first fault found and counts the
// coins in the loaded map. Each pass then tests the body against the areas not yet found. A world
// number of -1 in the tally switches the passes off.
bool usableArea(const SecretArea& a) {
  // Subtracting from kMapSize, once col and row are known to be in range, avoids the overflow that
  // col + width could hit with a huge width.
  return a.col >= 0 && a.row >= 0 && a.width >= 1 && a.height >= 1 && a.col < kMapSize &&
         a.row < kMapSize && a.width <= kMapSize - a.col && a.height <= kMapSize - a.row;
}

// Reads the areas; a missing file means a world without secrets, anything
// unusable is left out, and the first fault put in *what.
void readAreas(Level& level, WorldId world, std::string* what) {
  const std::string pathText = levelFilePath(level, world, SecretsFile);
  const char* path = pathText.c_str();
  std::string why;
  std::FILE* file = openLevelFile(path, &why);
  if (file == nullptr) return;
  unsigned char bytes[16];
  if (std::fread(bytes, 1, 4, file) != 4) {
    *what = formatLine("level file %s: shorter than its 4-byte count; no secrets", path);
  } else {
    int32_t count = readInt32(bytes);
    if (count < 0 || count > kMaxSecretAreas) {
      *what = formatLine("level file %s: count %d is outside 0 to 16; %s", path, count,
                    count < 0 ? "no secrets are read" : "the first 16 are read");
      count = count < 0 ? 0 : kMaxSecretAreas;
    }
    for (int i = 0; i < count; ++i) {
      if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) {
        // Only the first fault is kept: a count of 20 stays the message even if the file then ends
        // early.
        if (what->empty())
          *what = formatLine("level file %s: ends after %d of %d secrets", path, i,
                        count);
        break;
      }
      SecretArea a{readInt32(bytes), readInt32(bytes + 4), readInt32(bytes + 8),
                   readInt32(bytes + 12)};
      if (!usableArea(a)) {
        if (what->empty())
          *what = formatLine("level file %s: secret %d is outside the map; left out",
                        path, i);
        continue;
      }
      // Areas are packed, so a rejected one leaves no gap: three records with the second unusable
      // give a secretCount of 2.
      level.secretAreas[level.secretCount++] = a;
    }
  }
  std::fclose(file);
}

int32_t coinCells(const Level& level) {
  int32_t n = 0;
  for (int row = 0; row < kMapSize; ++row)
    for (int col = 0; col < kMapSize; ++col)
      if (tileRuleOf(level.world, level.cell(col, row)) == RuleCoin) ++n;
  return n;
}

}  // namespace

bool bodyInArea(const SecretArea& area, int32_t x, int32_t y, int32_t width, int32_t height) {
  const int64_t left = int64_t{area.col} * 32, top = int64_t{area.row} * 32;
  const int64_t right = left + int64_t{area.width} * 32, bottom = top + int64_t{area.height} * 32;
  // Touching edges do not count: for an area at column 2, a body 32 wide at x = 32 ends at 64 and
  // is outside, but at x = 33 it is in.
  return x < right && x + width > left && y < bottom && y + height > top;
}

// The map must be loaded first, since the coins are counted from its cells.
void Level::startTally() {
  secretCount = 0;
  for (uint8_t& f : secretFound) f = 0;
  // The fresh tally has world -1, so the early return below leaves tallyPass doing nothing.
  tally = WorldTally();
  if (world >= WorldRoom) return;  // the rival's room has no level file
  std::string what;
  readAreas(*this, world, &what);
  const uint32_t bit = 1u << (world < 32 ? world : 31);
  if (!what.empty() && !(reportedSecrets & bit)) {
    reportedSecrets |= bit;
    reportLine("%s", what.c_str());
  }
  tally.world = world;
  tally.coinsTotal = coinCells(*this);
  tally.secretsTotal = secretCount;
}

void Level::tallyPass(int32_t x, int32_t y, int32_t width, int32_t height) {
  if (tally.world < 0) return;
  tally.playPasses += 1;
  for (int i = 0; i < secretCount; ++i) {
    // Skipping found areas counts each once, however long the body stays.
    if (secretFound[i] || !bodyInArea(secretAreas[i], x, y, width, height)) continue;
    secretFound[i] = 1;
    tally.secretsFound += 1;
  }
}
