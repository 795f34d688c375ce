// Reading and writing data.mwv. Each write goes to a temporary file of its
// own beside the real file and is renamed over it, under a lock on the save
// directory, so a crash, a full disk or a second copy of the game never
// leaves a torn, empty or stale save.
#include "frontend/progress_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "frontend/front_end.h"
#include "platform/safe_file.h"
#include "platform/system.h"

namespace {

const char kFileName[] = "data.mwv";
constexpr int kPathSize = kSafePathSize;

// The field of slot s that byte 3 * s + field of the file holds.
int32_t* fieldOf(ProgressTable* table, int slot, int field) {
  switch (field) {
    case 0:
      return &table->world[slot];
    case 1:
      return &table->lives[slot];
    default:
      return &table->coins[slot];
  }
}

// The write itself; the caller holds the save directory's lock.
bool writeLocked(const std::filesystem::path& saveDir, const ProgressTable& table, BeforeRename beforeRename) {
  const std::string pathText = progressPath(saveDir, kFileName);
  const char* path = pathText.c_str();
  char target[kPathSize];
  if (!resolveLinkTarget(path, target, sizeof target)) return false;
  // Through a link the target's folder may be shared with saves this lock does not cover.
  if (std::strcmp(path, target) == 0) removeLeftTemporaries(path);
  // Each byte is the low 8 bits of its value.
  uint8_t bytes[kProgressFileSize];
  for (int slot = 0; slot < kProgressSlots; ++slot) {
    bytes[3 * slot] = static_cast<uint8_t>(table.world[slot]);
    bytes[3 * slot + 1] = static_cast<uint8_t>(table.lives[slot]);
    bytes[3 * slot + 2] = static_cast<uint8_t>(table.coins[slot]);
  }
  // A read-only save keeps its mode and is still saved over: it is the game's own file.
  ReplaceOptions options;
  options.refuseReadOnly = false;
  options.beforeRename = beforeRename;
  if (!replaceFile(target, bytes, sizeof bytes, options)) return false;
  savedFilesChanged();
  return true;
}

}  // namespace

std::string progressPath(const std::filesystem::path& saveDir, const char* name) {
  return (saveDir / name).string();
}

ProgressRead readProgressFile(const std::filesystem::path& saveDir, ProgressTable* table) {
  FILE* f = std::fopen(progressPath(saveDir, kFileName).c_str(), "rb");
  // Only a file that is not there may be created afresh; one that is there
  // but cannot be read (another owner, no permission) holds someone's saves.
  if (!f)
    return errno == ENOENT || errno == ENOTDIR ? ProgressRead::Missing : ProgressRead::Unreadable;
  for (int slot = 0; slot < kProgressSlots; ++slot) {
    for (int field = 0; field < 3; ++field) {
      int byte = std::fgetc(f);
      if (byte == EOF && std::ferror(f)) {
        int reason = errno;
        std::fclose(f);
        errno = reason;
        return ProgressRead::Unreadable;
      }
      if (byte == EOF || byte == kEndMark) {
        std::fclose(f);
        return ProgressRead::Short;
      }
      *fieldOf(table, slot, field) = static_cast<int8_t>(byte);
    }
  }
  std::fclose(f);
  return ProgressRead::Complete;
}

bool writeProgressFile(const std::filesystem::path& saveDir, const ProgressTable& table, BeforeRename beforeRename) {
  if (!makeFolders(saveDir.c_str())) return false;
  FolderLock lock(saveDir.c_str());
  return writeLocked(saveDir, table, beforeRename);
}

ProgressMerge mergeProgressFile(const std::filesystem::path& saveDir, const ProgressTable& mine,
                                const bool slots[18], bool requireComplete, ProgressTable* merged) {
  if (!makeFolders(saveDir.c_str())) return ProgressMerge::NotSaved;
  FolderLock lock(saveDir.c_str());
  ProgressTable table = mine;
  ProgressRead read = readProgressFile(saveDir, &table);
  if (read == ProgressRead::Unreadable) return ProgressMerge::NotSaved;
  if (requireComplete && read != ProgressRead::Complete) return ProgressMerge::Incomplete;
  for (int s = 0; s < kProgressSlots; ++s) {
    if (!slots[s]) continue;
    table.world[s] = mine.world[s];
    table.lives[s] = mine.lives[s];
    table.coins[s] = mine.coins[s];
  }
  if (!writeLocked(saveDir, table, nullptr)) return ProgressMerge::NotSaved;
  if (merged != nullptr) *merged = table;
  return ProgressMerge::Saved;
}

int32_t clampSlotValue(int32_t value) {
  if (value < 0) return 0;
  if (value > kMaxSlotValue) return kMaxSlotValue;
  return value;
}

void sanitizeProgress(ProgressTable* table) {
  for (int slot = 0; slot < kProgressSlots; ++slot) {
    if (table->world[slot] < 0 || table->world[slot] > kLastSavedWorld) {
      table->world[slot] = 0;
      table->lives[slot] = 3;
      table->coins[slot] = 0;
    }
    table->lives[slot] = clampSlotValue(table->lives[slot]);
    table->coins[slot] = clampSlotValue(table->coins[slot]);
  }
}

namespace {

ProgressTable tableOf(const FrontEnd& fe) {
  ProgressTable table;
  for (int s = 0; s < kProgressSlots; ++s) {
    table.world[s] = fe.progressWorld[s];
    table.lives[s] = fe.progressLives[s];
    table.coins[s] = fe.progressCoins[s];
  }
  return table;
}

}  // namespace

void FrontEnd::showTable(const ProgressTable& table) {
  ProgressTable safe = table;
  sanitizeProgress(&safe);
  for (int s = 0; s < kProgressSlots; ++s) {
    progressWorld[s] = safe.world[s];
    progressLives[s] = safe.lives[s];
    progressCoins[s] = safe.coins[s];
  }
  fileTable = safe;
}

void FrontEnd::reportSaveProblem(const char* what, int reason) {
  if (saveErrorShown) return;
  saveErrorShown = 1;
  const std::string path = progressPath(progressFolder(system->paths), kFileName);
  reportLine("%s %s (%s); playing on without saving", what, path.c_str(), std::strerror(reason));
}

void FrontEnd::readProgress() {
  ProgressTable table = tableOf(*this);
  ProgressRead result = readProgressFile(progressFolder(system->paths), &table);
  if (result == ProgressRead::Unreadable) {
    // Someone's saves may be in there: leave the file alone and keep the table.
    reportSaveProblem("cannot read saved progress in", errno);
    fileTable = tableOf(*this);
    return;
  }
  showTable(table);
  if (result != ProgressRead::Complete) writeProgress();  // created or rewritten at full length
}

void FrontEnd::writeProgress() {
  // Only the slots changed here are written; every other slot keeps what the
  // file holds now, which another copy of the game may have just saved.
  ProgressTable mine = tableOf(*this);
  bool changed[kProgressSlots];
  for (int s = 0; s < kProgressSlots; ++s) {
    changed[s] = mine.world[s] != fileTable.world[s] || mine.lives[s] != fileTable.lives[s] ||
                 mine.coins[s] != fileTable.coins[s];
  }
  ProgressTable merged;
  if (mergeProgressFile(progressFolder(system->paths), mine, changed, false, &merged) ==
      ProgressMerge::Saved) {
    showTable(merged);
    return;
  }
  reportSaveProblem("cannot save progress to", errno);
}
