// Screenshots, the pass limit and the trace file of automated runs.
#include "automation/automation.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/renderer.h"

bool parseScreenshotRequest(const char* text, ScreenshotRequest* request) {
  const char* colon = std::strchr(text, ':');
  if (colon == nullptr || colon == text || colon[1] == '\0') return false;
  char* end = nullptr;
  errno = 0;
  long long pass = std::strtoll(text, &end, 10);
  if (errno != 0 || end != colon || pass < 1) return false;
  size_t length = std::strlen(colon + 1);
  if (length >= sizeof request->path) return false;
  request->pass = pass;
  std::memcpy(request->path, colon + 1, length + 1);
  return true;
}

Automation::~Automation() {
  if (trace != nullptr) std::fclose(trace);
}

bool Automation::openTrace(const char* path) {
  trace = std::fopen(path, "wb");
  return trace != nullptr;
}

void Automation::afterDrawing(int64_t pass, RenderDevice* device) {
  for (int i = 0; i < shotCount; ++i) {
    if (shots[i].pass != pass) continue;
    if (device == nullptr || !device->savePng(shots[i].path)) {
      std::fprintf(stderr, "mirewade: could not save screenshot %s\n", shots[i].path);
    }
  }
}

bool Automation::afterPass(int64_t pass) {
  if (trace != nullptr) writeTraceLine(trace, pass, sources);
  bool done = frameLimit > 0 && pass >= frameLimit;
  if (done && trace != nullptr) std::fflush(trace);
  return done;
}
