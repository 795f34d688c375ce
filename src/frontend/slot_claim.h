// A New game's slot, claimed in the save folder the moment it is chosen. The
// slot stays empty in data.mwv (whose 54 bytes have no room for a claim)
// until the game's first world is finished, so a second copy of the game
// choosing New game meanwhile must learn of the claim elsewhere: each claim
// is a small file, slot-N.claim, naming its owner's pid and locked by the
// owner for as long as it holds the claim. A claim whose owner is gone (its
// lock free again) counts for nothing and is swept away by the next claim.
#pragma once
#include <filesystem>
#include <cstdint>

#include "frontend/progress_file.h"

// This copy's claim: plain data, held until released or the game ends.
struct SlotClaim {
  int32_t fd = -1;    // the claim file, locked
  int32_t slot = -1;  // -1: none held
};

// Claims an empty slot under the save folder's lock, from the file as it is
// now (read into *table, which also gets what it holds): `wanted` if it is
// empty and no running copy claims it, else the first empty unclaimed slot
// in the slot screen's order. Releases `claim`'s old slot first. Returns the
// slot, or -1 when none is free (or the save folder cannot be used; errno).
// *read tells how the file read, for the caller's own handling.
int32_t claimEmptySlot(const std::filesystem::path& saveDir, int32_t wanted, SlotClaim* claim, ProgressTable* table,
                       ProgressRead* read);

// Gives the slot up (a game of another slot was started).
void releaseSlotClaim(const std::filesystem::path& saveDir, SlotClaim* claim);
