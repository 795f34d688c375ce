// The exit door's save: the slot of the game in progress is rewritten in
// data.mwv with the world just entered. Kept with the progress file because
// it is about the file, although it is an operation of the Level.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frontend/front_end.h"
#include "frontend/progress_file.h"
#include "platform/system.h"
#include "world/level.h"

void Level::recordProgress(int32_t slot, int32_t lives, int32_t coins) {
  if (slot < 0 || slot >= kProgressSlots) return;  // a game without a slot is never recorded
  if (world > kLastSavedWorld) return;
  if (system == nullptr) return;
  ProgressTable table;
  for (int s = 0; s < kProgressSlots; ++s) {
    table.world[s] = 0;
    table.lives[s] = 3;
    table.coins[s] = 0;
  }
  // A missing or short file records nothing; the level stays in the world it entered.
  if (readProgressFile(system->paths.saveDir, &table) != ProgressRead::Complete) return;
  table.world[slot] = world;
  // Clamped so no byte reads back negative or as the end mark (lives can pass 99 in play).
  table.lives[slot] = clampSlotValue(lives);
  table.coins[slot] = clampSlotValue(coins);
  if (writeProgressFile(system->paths.saveDir, table)) return;
  std::fprintf(stderr, "mirewade: cannot record progress in %s/data.mwv (%s)\n",
               system->paths.saveDir, std::strerror(errno));
}
