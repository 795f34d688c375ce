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
  ProgressTable table = {};
  bool slots[kProgressSlots] = {};
  slots[slot] = true;
  table.world[slot] = world;
  // Clamped so no byte reads back negative or as the end mark (lives can pass 99 in play).
  table.lives[slot] = clampSlotValue(lives);
  table.coins[slot] = clampSlotValue(coins);
  // The file is re-read under the save directory's lock and only this slot
  // changes, so another copy of the game saving meanwhile loses nothing. A
  // missing or short file records nothing; the level stays in the world it entered.
  ProgressMerge result =
      mergeProgressFile(progressFolder(system->paths), table, slots, true, nullptr);
  if (result != ProgressMerge::NotSaved) return;
  reportLine("cannot record progress in %s/data.mwv (%s)", progressFolder(system->paths).c_str(),
             std::strerror(errno));
}
