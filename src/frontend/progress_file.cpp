// Reading and writing data.mwv. Writes go through a temporary file in the
// same directory and a rename, so the old save survives a crash or full disk.
#include "frontend/progress_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "frontend/front_end.h"
#include "platform/system.h"

namespace {

const char kFileName[] = "data.mwv";
const char kTempName[] = "data.mwv.tmp";
constexpr int kPathSize = 1100;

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

bool writeAll(const char* tempPath, const uint8_t* bytes) {
  FILE* f = std::fopen(tempPath, "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes, 1, kProgressFileSize, f) == kProgressFileSize;
  ok = std::fflush(f) == 0 && ok;
  ok = fsync(fileno(f)) == 0 && ok;
  int savedErrno = errno;
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    std::remove(tempPath);
    errno = savedErrno;
  }
  return ok;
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
  if (!f) return ProgressRead::Missing;
  for (int slot = 0; slot < kProgressSlots; ++slot) {
    for (int field = 0; field < 3; ++field) {
      int byte = std::fgetc(f);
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
  char path[kPathSize];
  char tempPath[kPathSize];
  if (!progressPath(path, sizeof path, saveDir, kFileName) ||
      !progressPath(tempPath, sizeof tempPath, saveDir, kTempName)) {
    errno = ENAMETOOLONG;
    return false;
  }
  if (saveDir != nullptr && saveDir[0] != '\0') {
    std::error_code ec;
    std::filesystem::create_directories(saveDir, ec);
    if (ec) {
      errno = ec.value();
      return false;
    }
  }
  // Each byte is the low 8 bits of its value.
  uint8_t bytes[kProgressFileSize];
  for (int slot = 0; slot < kProgressSlots; ++slot) {
    bytes[3 * slot] = static_cast<uint8_t>(table.world[slot]);
    bytes[3 * slot + 1] = static_cast<uint8_t>(table.lives[slot]);
    bytes[3 * slot + 2] = static_cast<uint8_t>(table.coins[slot]);
  }
  if (!writeAll(tempPath, bytes)) return false;
  if (beforeRename != nullptr && !beforeRename(tempPath)) {
    errno = EIO;
    return false;
  }
  if (std::rename(tempPath, path) != 0) {
    int savedErrno = errno;
    std::remove(tempPath);
    errno = savedErrno;
    return false;
  }
  return true;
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

void FrontEnd::readProgress() {
  ProgressTable table;
  for (int s = 0; s < kProgressSlots; ++s) {
    table.world[s] = progressWorld[s];
    table.lives[s] = progressLives[s];
    table.coins[s] = progressCoins[s];
  }
  ProgressRead result = readProgressFile(system->paths.saveDir, &table);
  sanitizeProgress(&table);
  for (int s = 0; s < kProgressSlots; ++s) {
    progressWorld[s] = table.world[s];
    progressLives[s] = table.lives[s];
    progressCoins[s] = table.coins[s];
  }
  if (result != ProgressRead::Complete) writeProgress();
}

void FrontEnd::writeProgress() {
  ProgressTable table;
  for (int s = 0; s < kProgressSlots; ++s) {
    table.world[s] = progressWorld[s];
    table.lives[s] = progressLives[s];
    table.coins[s] = progressCoins[s];
  }
  if (writeProgressFile(system->paths.saveDir, table)) return;
  int reason = errno;
  if (saveErrorShown) return;
  saveErrorShown = 1;
  char path[kPathSize];
  progressPath(path, sizeof path, system->paths.saveDir, kFileName);
  std::fprintf(stderr, "mirewade: cannot save progress to %s (%s); playing on without saving\n",
               path, std::strerror(reason));
}
