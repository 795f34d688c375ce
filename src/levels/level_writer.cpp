// The level compiler's writer: the tile map, booth, placement and secrets files' bytes,
// and the plain file reading and writing levelc needs.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "levels/level_source.h"

namespace levelc {

namespace {

// Writes four bytes, lowest first, whatever the host's byte order: 258 becomes 02 01 00 00. The
// shifts work on an unsigned copy, so a negative value comes out in two's complement, -2 as FE FF
// FF FF.
void putInt(std::vector<uint8_t>& out, int32_t v) {
  uint32_t u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> tileMapBytes(const LevelSource& s) {
  std::vector<uint8_t> out;
  putInt(out, s.rows);
  putInt(out, s.cols);
  // Cells are stored row by row, one byte each, so cell (r, c) lands at offset 8 + r * cols + c; a
  // value of -1 is written as FF.
  for (int8_t c : s.cells) out.push_back(static_cast<uint8_t>(c));
  return out;
}

std::vector<uint8_t> markerBytes(const LevelSource& s) {
  std::vector<uint8_t> out;
  putInt(out, static_cast<int32_t>(s.booths.size()));
  for (const Placed& b : s.booths) {
    putInt(out, b.kind);
    // Booth records give x before y, the reverse of the entity records in placementBytes.
    putInt(out, b.x);
    putInt(out, b.y);
  }
  return out;
}

std::vector<uint8_t> placementBytes(const LevelSource& s) {
  std::vector<uint8_t> out;
  putInt(out, static_cast<int32_t>(s.entities.size()));
  // The start point sits between the count and the records, x first, unlike the records after it.
  putInt(out, s.startX);
  putInt(out, s.startY);
  for (const Placed& e : s.entities) {  // records give y before x
    putInt(out, e.kind);
    putInt(out, e.y);
    putInt(out, e.x);
  }
  return out;
}

std::vector<uint8_t> secretBytes(const LevelSource& s) {
  std::vector<uint8_t> out;
  putInt(out, static_cast<int32_t>(s.secrets.size()));
  // Only the rectangle is written; the area's name and source position stay behind.
  for (const SecretArea& a : s.secrets) {
    putInt(out, a.col);
    putInt(out, a.row);
    putInt(out, a.width);
    putInt(out, a.height);
  }
  return out;
}

bool readText(const std::string& path, std::string& text) {
  // Binary mode leaves line ends as they are; the parser strips a trailing '\r' itself.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  text = ss.str();
  return true;
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  // The empty test comes first because data() of an empty vector may be null.
  bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose runs before ok is looked at, so the file is closed even after a short write, and a
  // failure to flush buffered bytes also counts as failure.
  return std::fclose(f) == 0 && ok;
}

// "levels/dirt.txt" -> "dirt"
std::string stemOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  // The dot is sought after the directory is cut off, so "../dirt" gives "dirt"; only the last
  // extension goes, "a.b.txt" giving "a.b".
  size_t dot = base.find_last_of('.');
  return dot == std::string::npos ? base : base.substr(0, dot);
}

}  // namespace levelc
