// File helpers shared by the platform services.
#include "platform/system.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/file_bytes.h"

#ifndef __EMSCRIPTEN__
void savedFilesChanged() {}
#endif

bool joinPath(char* out, int size, const char* dir, const char* name) {
  if (out == nullptr || size <= 0) return false;
  int written;
  if (dir == nullptr || dir[0] == '\0') {
    written = std::snprintf(out, size, "%s", name);
  } else {
    size_t length = std::strlen(dir);
    const char* separator = dir[length - 1] == '/' ? "" : "/";
    written = std::snprintf(out, size, "%s%s%s", dir, separator, name);
  }
  return written >= 0 && written < size;
}

const char* escapeControls(const char* text, char* out, int size) {
  if (out == nullptr || size <= 0) return out;
  int used = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; ++p) {
    bool control = *p < 0x20 || *p == 0x7F;
    int need = control ? 4 : 1;
    if (used + need >= size) break;
    if (control) {
      std::snprintf(out + used, 5, "\\x%02X", *p);
    } else {
      out[used] = static_cast<char>(*p);
    }
    used += need;
  }
  out[used] = '\0';
  return out;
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
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return false;
  bool ok = false;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    long length = std::ftell(file);
    if (length >= 0 && static_cast<unsigned long>(length) <= maxSize &&
        std::fseek(file, 0, SEEK_SET) == 0) {
      data = new uint8_t[length > 0 ? length : 1];
      size = static_cast<uint32_t>(length);
      ok = std::fread(data, 1, size, file) == size;
    }
  }
  std::fclose(file);
  if (!ok) {
    delete[] data;
    data = nullptr;
    size = 0;
  }
  return ok;
}
