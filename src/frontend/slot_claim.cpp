// Claim files for New game's slot; see slot_claim.h.
#include "frontend/slot_claim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "frontend/front_end.h"
#include "platform/safe_file.h"

namespace {

std::string claimPath(const std::filesystem::path& saveDir, int32_t slot) {
  return progressPath(saveDir, ("slot-" + std::to_string(slot) + ".claim").c_str());
}

// Opens and locks slot's claim file, without waiting: the descriptor, or -1
// when a running copy holds it (or it cannot be made).
int lockClaimFile(const std::filesystem::path& saveDir, int32_t slot) {
  int fd = open(claimPath(saveDir, slot).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) return -1;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// A claim file no running copy holds is its dead owner's: removed. Called
// holding the folder's lock, so no copy makes one meanwhile.
void sweepIfStale(const std::filesystem::path& saveDir, int32_t slot) {
  const std::string path = claimPath(saveDir, slot);
  if (access(path.c_str(), F_OK) != 0) return;
  int fd = lockClaimFile(saveDir, slot);
  if (fd < 0) return;
  unlink(path.c_str());
  close(fd);
}

bool takeClaim(const std::filesystem::path& saveDir, int32_t slot, SlotClaim* claim) {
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

void releaseLocked(const std::filesystem::path& saveDir, SlotClaim* claim) {
  if (claim->slot < 0) return;
  unlink(claimPath(saveDir, claim->slot).c_str());
  if (claim->fd >= 0) close(claim->fd);
  claim->fd = -1;
  claim->slot = -1;
}

}  // namespace

int32_t claimEmptySlot(const std::filesystem::path& saveDir, int32_t wanted, SlotClaim* claim, ProgressTable* table,
                       ProgressRead* read) {
  *read = ProgressRead::Unreadable;
  if (!makeFolders(saveDir.c_str())) return -1;
  FolderLock lock(saveDir.c_str());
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

void releaseSlotClaim(const std::filesystem::path& saveDir, SlotClaim* claim) {
  if (claim->slot < 0) return;
  FolderLock lock(saveDir.c_str());
  releaseLocked(saveDir, claim);
}
