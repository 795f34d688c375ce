// Sizes and lengths of a BMP header: the Windows header (40 bytes or more)
// and the old OS/2 one (12 bytes), uncompressed, bit fields or run-length.
#include "platform/picture_header.h"

#include <cstdio>

namespace {

uint32_t le16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t le32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

bool fail(std::string* why, const char* text, int64_t a = 0, int64_t b = 0) {
  char line[160];  // the longest reason with two 64-bit numbers fits
  std::snprintf(line, sizeof line, text, static_cast<long long>(a), static_cast<long long>(b));
  *why = line;
  return false;
}

}  // namespace

bool checkPictureHeader(const uint8_t* head, int headSize, uint64_t fileSize, std::string* why) {
  if (headSize < 26 || head[0] != 'B' || head[1] != 'M')
    return fail(why, "not a BMP picture");
  uint32_t dataOffset = le32(head + 10);
  uint32_t infoSize = le32(head + 14);
  int64_t width = 0, height = 0;
  uint32_t bits = 0, compression = kRgb;
  if (infoSize == 12) {
    width = static_cast<int16_t>(le16(head + 18));
    height = static_cast<int16_t>(le16(head + 20));
    bits = le16(head + 24);
  } else if (infoSize >= 40 && headSize >= 34) {
    width = static_cast<int32_t>(le32(head + 18));
    height = static_cast<int32_t>(le32(head + 22));  // negative: rows stored top down
    bits = le16(head + 28);
    compression = le32(head + 30);
  } else {
    return fail(why, "unknown BMP header of %lld bytes", infoSize);
  }
  if (height < 0) height = -height;
  if (width <= 0 || height <= 0 || width > kMaxPictureFileSide || height > kMaxPictureFileSide ||
      width * height > kMaxPicturePixels)
    return fail(why, "picture size %lldx%lld is out of range", width, height);
  if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return fail(why, "%lld bits per pixel is not a BMP depth", bits);
  if (dataOffset >= fileSize) return fail(why, "no pixel data");
  // Run-length data has no fixed length; its size is bounded above.
  if (compression == kRle8 || compression == kRle4) return true;
  if (compression != kRgb && compression != kBitFields)
    return fail(why, "unknown BMP compression %lld", compression);
  int64_t rowBytes = (width * bits + 31) / 32 * 4;
  if (static_cast<uint64_t>(dataOffset) + static_cast<uint64_t>(rowBytes * height) > fileSize)
    return fail(why, "file is %lld bytes, too short for its %lld bytes of pixels",
                static_cast<int64_t>(fileSize), rowBytes * height);
  return true;
}
