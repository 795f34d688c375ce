// The 54-byte progress file data.mwv: 18 slots of (world, lives, coins) bytes.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

struct ProgressTable {
  int32_t world[18];
  int32_t lives[18];
  int32_t coins[18];
};

enum class ProgressRead {
  Complete,    // all 54 bytes read
  Missing,     // no file
  Short,       // ended early or met 0xFF; the fields read so far are stored
  Unreadable,  // the file is there but cannot be read (errno tells why); never overwritten
};

constexpr int kProgressFileSize = 54;
constexpr int kEndMark = 0xFF;       // a stored 0xFF ends the file for every reader
constexpr int kLastSavedWorld = 10;  // worlds 11 to 13 are never recorded
constexpr int kMaxSlotValue = 99;    // lives and coins are shown as two digits

// Reads saveDir/data.mwv into table, sign-extending each byte; fields after
// an early end keep the values the table held.
ProgressRead readProgressFile(const std::filesystem::path& saveDir, ProgressTable* table);

// Called after the temporary file is complete and before it is renamed over
// data.mwv; answering false stops the write there, as a crash would (tests).
using BeforeRename = bool (*)(const char* tempPath);

// Writes the 54 bytes through a temporary file of its own and a rename,
// creating saveDir if needed; false on failure (errno tells why), leaving the
// old file intact. A data.mwv that is a symbolic link is written through to
// its target. Holds the save directory's lock while it writes.
bool writeProgressFile(const std::filesystem::path& saveDir, const ProgressTable& table,
                       BeforeRename beforeRename = nullptr);

enum class ProgressMerge {
  Saved,       // the file now holds `merged`
  NotSaved,    // nothing written: the file could not be read or written (errno tells why)
  Incomplete,  // requireComplete and the file was missing or short: nothing written
};

// One save under the save directory's lock, so two games sharing it never
// undo each other: re-reads the file (slots it lacks come from `mine`), puts
// `mine`'s values into the slots marked in `slots`, and writes the result,
// which `merged` receives. A file that cannot be read is never overwritten.
ProgressMerge mergeProgressFile(const std::filesystem::path& saveDir, const ProgressTable& mine,
                                const bool slots[18], bool requireComplete, ProgressTable* merged);

// Lives and coins as a slot may hold them: 0..99.
int32_t clampSlotValue(int32_t value);

// Makes every slot safe to use: a world outside 0..10 becomes an empty slot
// (world 0, lives 3, coins 0); lives and coins are clamped to 0..99.
void sanitizeProgress(ProgressTable* table);

// saveDir/name; an empty save directory means the current one.
std::string progressPath(const std::filesystem::path& saveDir, const char* name);
