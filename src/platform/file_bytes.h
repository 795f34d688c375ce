// Whole small files read into memory at start-up (waves, tunes).
#pragma once
#include <cstdint>

struct FileBytes {
  uint8_t* data = nullptr;
  uint32_t size = 0;

  FileBytes() = default;
  FileBytes(const FileBytes&) = delete;
  FileBytes& operator=(const FileBytes&) = delete;
  ~FileBytes() { delete[] data; }
  // False when the file is missing, unreadable or larger than maxSize.
  bool load(const char* path, uint32_t maxSize);
};
