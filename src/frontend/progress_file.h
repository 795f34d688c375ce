// The 54-byte progress file data.mwv: 18 slots of (world, lives, coins) bytes.
#pragma once
#include <cstdint>

struct ProgressTable {
  int32_t world[18];
  int32_t lives[18];
  int32_t coins[18];
};

enum class ProgressRead {
  Complete,  // all 54 bytes read
  Missing,   // no file
  Short,     // ended early or met 0xFF; the fields read so far are stored
};

// Reads saveDir/data.mwv into table, sign-extending each byte; fields after
// an early end keep the values the table held.
ProgressRead readProgressFile(const char* saveDir, ProgressTable* table);
// Writes the 54 bytes through a temporary file and rename; false on failure.
bool writeProgressFile(const char* saveDir, const ProgressTable& table);
