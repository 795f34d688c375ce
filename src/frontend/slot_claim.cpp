// Claim files for New game's slot; see slot_claim.h.
#include "frontend/slot_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "frontend/front_end.h"
#include "platform/safe_file.h"

namespace {

bool claimPath(char* out, int size, const char* saveDir, int32_t slot) {
  char name[32];
  std::snprintf(name, sizeof name, "slot-%d.claim", slot);
  return progressPath(out, size, saveDir, name);
}

// Opens and locks slot's claim file, without waiting: the descriptor, or -1
// when a running copy holds it (or it cannot be made).
int lockClaimFile(const char* saveDir, int32_t slot) {
  char path[kSafePathSize];
  if (!claimPath(path, sizeof path, saveDir, slot)) return -1;
  int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// A claim file no running copy holds is its dead owner's: removed. Called
// holding the folder's lock, so no copy makes one meanwhile.
void sweepIfStale(const char* saveDir, int32_t slot) {
  char path[kSafePathSize];
  if (!claimPath(path, sizeof path, saveDir, slot) || access(path, F_OK) != 0) return;
  int fd = lockClaimFile(saveDir, slot);
  if (fd < 0) return;
  unlink(path);
  close(fd);
}

bool takeClaim(const char* saveDir, int32_t slot, SlotClaim* claim) {
  int fd = lockClaimFile(saveDir, slot);
  if (fd < 0) return false;
  char owner[32];
  int n = std::snprintf(owner, sizeof owner, "%d\n", static_cast<int>(getpid()));
  // The pid is for people looking in the folder: the lock is the claim.
  bool named = ftruncate(fd, 0) == 0 && write(fd, owner, static_cast<size_t>(n)) == n;
  (void)named;
  claim->fd = fd;
  claim->slot = slot;
  return true;
}

void releaseLocked(const char* saveDir, SlotClaim* claim) {
  if (claim->slot < 0) return;
  char path[kSafePathSize];
  if (claimPath(path, sizeof path, saveDir, claim->slot)) unlink(path);
  if (claim->fd >= 0) close(claim->fd);
  claim->fd = -1;
  claim->slot = -1;
}

}  // namespace

int32_t claimEmptySlot(const char* saveDir, int32_t wanted, SlotClaim* claim, ProgressTable* table,
                       ProgressRead* read) {
  *read = ProgressRead::Unreadable;
  if (!makeFolders(saveDir)) return -1;
  FolderLock lock(saveDir);
  releaseLocked(saveDir, claim);
  *read = readProgressFile(saveDir, table);
  if (*read == ProgressRead::Unreadable) return -1;
  ProgressTable safe = *table;
  sanitizeProgress(&safe);
  for (int32_t slot = 0; slot < kProgressSlots; ++slot) sweepIfStale(saveDir, slot);
  if (wanted >= 0 && wanted < kProgressSlots && safe.world[wanted] == 0 &&
      takeClaim(saveDir, wanted, claim))
    return wanted;
  for (int32_t item = 0; item < kSlotItems; ++item) {
    int32_t slot = slotOfItem(item);
    if (slot >= 0 && safe.world[slot] == 0 && takeClaim(saveDir, slot, claim)) return slot;
  }
  return -1;
}

void releaseSlotClaim(const char* saveDir, SlotClaim* claim) {
  if (claim->slot < 0) return;
  FolderLock lock(saveDir);
  releaseLocked(saveDir, claim);
}
