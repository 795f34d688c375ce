// Screenshots, the pass limit and the trace file of automated runs.
#include "automation/automation.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/renderer.h"
#include "platform/system.h"

// Produces the outputs of an automated run: pictures of chosen passes and one trace line per pass.
// Within a pass, loadingPictureShown can take the pass's shots early, afterDrawing takes those
// still open, and afterPass writes the trace line and tells whether the limit is reached. finish
// then closes the trace and reports shots of passes the run never got to, going by the lastPass
// that afterPass stored. Failures collect in outputFailed, which decides what finish returns.
bool parseScreenshotRequest(const char* text, ScreenshotRequest* request) {
  const char* colon = std::strchr(text, ':');
  if (colon == nullptr || colon == text || colon[1] == '\0') return false;
  char* end = nullptr;
  errno = 0;
  long long pass = std::strtoll(text, &end, 10);
  // The number must end exactly at the first colon: "12:a.png" gives pass 12, while "12x:a.png"
  // and "0:a.png" fail.
  if (errno != 0 || end != colon || pass < 1) return false;
  request->pass = pass;
  request->path = colon + 1;
  return true;
}

void noteWriteError(std::FILE* file, int* reason) {
  // Falls back to EIO when errno is 0, because a reason of 0 means no failure.
  if (*reason == 0 && std::ferror(file)) *reason = errno != 0 ? errno : EIO;
}

int closeOutput(std::FILE* file, int* reason) {
  if (std::fflush(file) != 0 && *reason == 0) *reason = errno;
  noteWriteError(file, reason);
  if (std::fclose(file) != 0 && *reason == 0) *reason = errno;
  return *reason;
}

Automation::~Automation() {
  if (trace != nullptr) std::fclose(trace);
}

bool Automation::openTrace(const std::filesystem::path& path) {
  tracePath = path;
  trace = std::fopen(path.c_str(), "wb");
  return trace != nullptr;
}

void Automation::loadingPictureShown(int64_t pass, RenderDevice* device) {
  // Must come before the marking, since afterDrawing skips taken shots. A failed save is marked
  // too, so the pass's later call neither retries nor reports it again.
  afterDrawing(pass, device);
  for (int i = 0; i < shotCount; ++i)
    if (shots[i].pass == pass) shots[i].taken = true;
}

void Automation::afterDrawing(int64_t pass, RenderDevice* device) {
  for (int i = 0; i < shotCount; ++i) {
    if (shots[i].pass != pass || shots[i].taken) continue;
    errno = 0;
    if (device == nullptr || !device->savePng(shots[i].path.c_str())) {
      // EINVAL: the path holds a device, a FIFO or a folder, left as it was.
      reportLine("could not save screenshot %s (%s)", shots[i].path.c_str(),
                 errno == EINVAL ? "not a regular file"
                 : errno != 0    ? std::strerror(errno)
                                 : "cannot draw it");
      outputFailed = true;
    }
  }
}

bool Automation::afterPass(int64_t pass) {
  lastPass = pass;
  if (trace != nullptr) {
    writeTraceLine(trace, pass, sources);
    noteWriteError(trace, &traceError);
  }
  bool done = frameLimit > 0 && pass >= frameLimit;
  if (done && trace != nullptr) std::fflush(trace);
  return done;
}

bool Automation::finish() {
  if (trace != nullptr) {
    int reason = closeOutput(trace, &traceError);
    // Keeps the destructor from closing the file a second time.
    trace = nullptr;
    if (reason != 0) {
      reportLine("could not write the trace %s (%s)", tracePath.c_str(), std::strerror(reason));
      outputFailed = true;
    }
  }
  for (int i = 0; i < shotCount; ++i) {
    if (shots[i].pass <= lastPass) continue;
    reportLine("screenshot %s of pass %lld not taken: the run ended after pass %lld",
               shots[i].path.c_str(),
               static_cast<long long>(shots[i].pass), static_cast<long long>(lastPass));
    outputFailed = true;
  }
  return !outputFailed;
}
