// Writes small level files (tile map, booths, placement) for tests, in the
// game's binary formats, into a fresh temporary directory.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

struct TempDir {
  std::string path;
  TempDir() {
    char pattern[] = "/tmp/mirewade-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    path = made ? made : "/tmp";
  }
  ~TempDir() {
    std::string cmd = "rm -rf '" + path + "'";
    if (std::system(cmd.c_str()) != 0) {
    }
  }
  std::string file(const std::string& name) const { return path + "/" + name; }
};

inline void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

inline void putInt(std::vector<uint8_t>& out, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

// A map given as text rows; each character is looked up in `legend`
// (pairs of character and cell value); '.' is 0.
struct MapBuilder {
  int rows, cols;
  std::vector<int8_t> cells;
  MapBuilder(int rows, int cols) : rows(rows), cols(cols), cells(rows * cols, 0) {}
  void set(int row, int col, int value) { cells[row * cols + col] = static_cast<int8_t>(value); }
  int get(int row, int col) const { return cells[row * cols + col]; }
  void fillRow(int row, int value) {
    for (int c = 0; c < cols; ++c) set(row, c, value);
  }
  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> out;
    putInt(out, rows);
    putInt(out, cols);
    for (int8_t c : cells) out.push_back(static_cast<uint8_t>(c));
    return out;
  }
};

inline std::vector<uint8_t> markerBytes(const std::vector<std::vector<int32_t>>& booths) {
  std::vector<uint8_t> out;
  putInt(out, static_cast<int32_t>(booths.size()));
  for (const auto& b : booths)  // kind, x, y
    for (int32_t v : b) putInt(out, v);
  return out;
}

inline std::vector<uint8_t> placementBytes(int32_t startX, int32_t startY,
                                           const std::vector<std::vector<int32_t>>& records) {
  std::vector<uint8_t> out;
  putInt(out, static_cast<int32_t>(records.size()));
  putInt(out, startX);
  putInt(out, startY);
  for (const auto& r : records)  // kind, y, x
    for (int32_t v : r) putInt(out, v);
  return out;
}
