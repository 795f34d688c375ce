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
#include "platform/system.h"

namespace {

const char kFileName[] = "data.mwv";
const char kTempSuffix[] = ".tmp-XXXXXX";
constexpr int kPathSize = 1100;
constexpr int kMaxLinkHops = 32;
constexpr mode_t kNewFileMode = 0644;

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

// Holds an exclusive lock on the save directory for one read-and-write, so
// two games sharing it take turns. flock on the directory itself leaves no
// lock file behind.
class SaveDirLock {
 public:
  explicit SaveDirLock(const char* saveDir) {
    const char* dir = saveDir != nullptr && saveDir[0] != '\0' ? saveDir : ".";
    fd_ = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;  // the write that follows reports why
    while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  ~SaveDirLock() {
    if (fd_ >= 0) close(fd_);
  }
  SaveDirLock(const SaveDirLock&) = delete;
  SaveDirLock& operator=(const SaveDirLock&) = delete;

 private:
  int fd_ = -1;
};

bool copyPath(char* out, int size, const char* text) {
  int n = std::snprintf(out, size, "%s", text);
  return n >= 0 && n < size;
}

// The file a save really replaces: data.mwv followed through any symbolic
// links (a save kept in a synced folder stays a link to it).
bool resolveSaveTarget(const char* path, char* out, int size) {
  char current[kPathSize];
  if (!copyPath(current, sizeof current, path)) return false;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info;
    if (lstat(current, &info) != 0 || !S_ISLNK(info.st_mode)) return copyPath(out, size, current);
    char link[kPathSize];
    ssize_t n = readlink(current, link, sizeof link - 1);
    if (n < 0) return false;
    link[n] = '\0';
    const char* slash = std::strrchr(current, '/');
    char next[kPathSize];
    int written = link[0] == '/' || slash == nullptr
                      ? std::snprintf(next, sizeof next, "%s", link)
                      : std::snprintf(next, sizeof next, "%.*s/%s",
                                      static_cast<int>(slash - current), current, link);
    if (written < 0 || written >= static_cast<int>(sizeof next)) {
      errno = ENAMETOOLONG;
      return false;
    }
    std::memcpy(current, next, static_cast<size_t>(written) + 1);
  }
  errno = ELOOP;
  return false;
}

// Flushes a rename to the disk: the directory entry is part of the save.
void syncDirectoryOf(const char* path) {
  char dir[kPathSize];
  const char* slash = std::strrchr(path, '/');
  if (slash == nullptr) {
    copyPath(dir, sizeof dir, ".");
  } else {
    std::snprintf(dir, sizeof dir, "%.*s", static_cast<int>(slash == path ? 1 : slash - path),
                  path);
  }
  int fd = open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Creates a fresh temporary file beside target (never through a link: the
// name is new and made exclusively) and writes the bytes into it.
bool writeTemporary(const char* target, const uint8_t* bytes, char* tempPath, int size) {
  int n = std::snprintf(tempPath, size, "%s%s", target, kTempSuffix);
  if (n < 0 || n >= size) {
    errno = ENAMETOOLONG;
    return false;
  }
  int fd = mkostemp(tempPath, O_CLOEXEC);
  if (fd < 0) return false;
  // Keep the permissions of the file being replaced; a new save gets the usual ones.
  struct stat old;
  mode_t mode = stat(target, &old) == 0 ? (old.st_mode & 07777) : kNewFileMode;
  int reason = fchmod(fd, mode) == 0 ? 0 : errno;
  int done = 0;
  while (reason == 0 && done < kProgressFileSize) {
    ssize_t w = write(fd, bytes + done, static_cast<size_t>(kProgressFileSize - done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) reason = w == 0 ? ENOSPC : errno;
    if (w > 0) done += static_cast<int>(w);
  }
  if (reason == 0 && fsync(fd) != 0) reason = errno;
  if (close(fd) != 0 && reason == 0) reason = errno;
  if (reason == 0) return true;
  unlink(tempPath);
  errno = reason;
  return false;
}

// A save killed between creating its temporary file and renaming it leaves
// that file behind. With the lock held no other save is under way, so every
// temporary of the save directory's own data.mwv is such a leftover.
void removeLeftTemporaries(const char* saveDir) {
  const char* dirPath = saveDir != nullptr && saveDir[0] != '\0' ? saveDir : ".";
  DIR* dir = opendir(dirPath);
  if (dir == nullptr) return;
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "%s%.*s", kFileName,
                static_cast<int>(sizeof kTempSuffix - 7), kTempSuffix);
  size_t prefixLength = std::strlen(prefix);
  size_t nameLength = std::strlen(kFileName) + sizeof kTempSuffix - 1;
  while (dirent* entry = readdir(dir)) {
    if (std::strlen(entry->d_name) != nameLength ||
        std::strncmp(entry->d_name, prefix, prefixLength) != 0)
      continue;
    char path[kPathSize];
    if (progressPath(path, sizeof path, saveDir, entry->d_name)) unlink(path);
  }
  closedir(dir);
}

bool makeSaveDir(const char* saveDir) {
  if (saveDir == nullptr || saveDir[0] == '\0') return true;
  std::error_code ec;
  std::filesystem::create_directories(saveDir, ec);
  if (ec) {
    errno = ec.value();
    return false;
  }
  return true;
}

// The write itself; the caller holds the save directory's lock.
bool writeLocked(const char* saveDir, const ProgressTable& table, BeforeRename beforeRename) {
  char path[kPathSize];
  char target[kPathSize];
  char tempPath[kPathSize];
  if (!progressPath(path, sizeof path, saveDir, kFileName)) {
    errno = ENAMETOOLONG;
    return false;
  }
  if (!resolveSaveTarget(path, target, sizeof target)) return false;
  // Through a link the target's folder may be shared with saves this lock does not cover.
  if (std::strcmp(path, target) == 0) removeLeftTemporaries(saveDir);
  // Each byte is the low 8 bits of its value.
  uint8_t bytes[kProgressFileSize];
  for (int slot = 0; slot < kProgressSlots; ++slot) {
    bytes[3 * slot] = static_cast<uint8_t>(table.world[slot]);
    bytes[3 * slot + 1] = static_cast<uint8_t>(table.lives[slot]);
    bytes[3 * slot + 2] = static_cast<uint8_t>(table.coins[slot]);
  }
  if (!writeTemporary(target, bytes, tempPath, sizeof tempPath)) return false;
  if (beforeRename != nullptr && !beforeRename(tempPath)) {
    errno = EIO;
    return false;
  }
  if (std::rename(tempPath, target) != 0) {
    int savedErrno = errno;
    unlink(tempPath);
    errno = savedErrno;
    return false;
  }
  syncDirectoryOf(target);
  savedFilesChanged();
  return true;
}

}  // namespace

bool progressPath(char* out, int size, const char* saveDir, const char* name) {
  // An empty save directory means the current directory, as the original relative name did.
  int n = (saveDir == nullptr || saveDir[0] == '\0')
              ? std::snprintf(out, size, "%s", name)
              : std::snprintf(out, size, "%s/%s", saveDir, name);
  return n >= 0 && n < size;
}

ProgressRead readProgressFile(const char* saveDir, ProgressTable* table) {
  char path[kPathSize];
  if (!progressPath(path, sizeof path, saveDir, kFileName)) return ProgressRead::Missing;
  FILE* f = std::fopen(path, "rb");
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

bool writeProgressFile(const char* saveDir, const ProgressTable& table, BeforeRename beforeRename) {
  if (!makeSaveDir(saveDir)) return false;
  SaveDirLock lock(saveDir);
  return writeLocked(saveDir, table, beforeRename);
}

ProgressMerge mergeProgressFile(const char* saveDir, const ProgressTable& mine,
                                const bool slots[18], bool requireComplete, ProgressTable* merged) {
  if (!makeSaveDir(saveDir)) return ProgressMerge::NotSaved;
  SaveDirLock lock(saveDir);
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
  char path[kPathSize];
  progressPath(path, sizeof path, system->paths.saveDir, kFileName);
  reportLine("%s %s (%s); playing on without saving", what, path, std::strerror(reason));
}

void FrontEnd::readProgress() {
  ProgressTable table = tableOf(*this);
  ProgressRead result = readProgressFile(system->paths.saveDir, &table);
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
  if (mergeProgressFile(system->paths.saveDir, mine, changed, false, &merged) ==
      ProgressMerge::Saved) {
    showTable(merged);
    return;
  }
  reportSaveProblem("cannot save progress to", errno);
}
