// File helpers shared by the platform services.
#include "platform/system.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/file_bytes.h"
#include "platform/safe_file.h"

#ifndef __EMSCRIPTEN__
void savedFilesChanged() {}
#endif

int utf8Length(const unsigned char* p) {
  if (p[0] < 0x80) return 1;
  int n = p[0] >= 0xC2 && p[0] <= 0xDF   ? 2
          : (p[0] & 0xF0) == 0xE0        ? 3
          : p[0] >= 0xF0 && p[0] <= 0xF4 ? 4
                                         : 0;
  for (int i = 1; i < n; ++i)
    if ((p[i] & 0xC0) != 0x80) return 0;
  // Overlong forms, UTF-16 surrogates and code points past U+10FFFF.
  if ((p[0] == 0xE0 && p[1] < 0xA0) || (p[0] == 0xED && p[1] >= 0xA0) ||
      (p[0] == 0xF0 && p[1] < 0x90) || (p[0] == 0xF4 && p[1] >= 0x90))
    return 0;
  return n;
}

bool isC1Control(const unsigned char* p) { return p[0] == 0xC2 && p[1] >= 0x80 && p[1] <= 0x9F; }

const char* escapeControls(const char* text, char* out, int size) {
  if (out == nullptr || size <= 0) return out;
  int used = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0;) {
    int length = utf8Length(p);
    // C0 and C1 controls and bytes that are no UTF-8 (a lone 0x9B is CSI to
    // an 8-bit terminal) are shown as \xHH; every other character as it is.
    int escaped = *p < 0x20 || *p == 0x7F ? 1 : length == 0 ? 1 : isC1Control(p) ? 2 : 0;
    int step = escaped > 0 ? escaped : length;
    int need = escaped > 0 ? 4 * escaped : length;
    if (used + need >= size) break;
    for (int i = 0; i < step; ++i) {
      if (escaped > 0) {
        std::snprintf(out + used, 5, "\\x%02X", p[i]);
        used += 4;
      } else {
        out[used++] = static_cast<char>(p[i]);
      }
    }
    p += step;
  }
  out[used] = '\0';
  return out;
}

std::string formatLine(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string line(length > 0 ? length : 0, '\0');
  if (length > 0) std::vsnprintf(line.data(), line.size() + 1, format, again);
  va_end(again);
  return line;
}

void reportLine(const char* format, ...) {
  char text[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  char shown[sizeof text * 4];
  std::fprintf(stderr, "mirewade: %s\n", escapeControls(text, shown, sizeof shown));
}

bool FileBytes::load(const char* path, uint32_t maxSize) {
  delete[] data;
  data = nullptr;
  size = 0;
  // Only a regular file: a FIFO or a device would block or never end.
  std::string text;
  if (!readRegularText(path, maxSize, &text)) return false;
  data = new uint8_t[text.empty() ? 1 : text.size()];
  std::memcpy(data, text.data(), text.size());
  size = static_cast<uint32_t>(text.size());
  return true;
}
