// The game's side of the page's services (web/page.js, web/pre.js).
#include "platform/web/web_page.h"

#include <emscripten.h>
#include <unistd.h>

#include <cstring>

#include "platform/system.h"

namespace {

void (*arrivalWatcher)() = nullptr;
int arrivalsSeen = 0;

// The last frame given to the page: the game's 640 x 480 in 32 bits.
uint8_t shownFrame[640 * 480 * 4];
bool haveShown = false;

// Resolves when the time is up; Module.sleepFor (pre.js) avoids the clamp
// browsers put on timers set from timers.
EM_ASYNC_JS(void, web_sleep_for, (double ms), { await Module.sleepFor(ms); });

}  // namespace

void webSetFullScreen(bool on) {
  EM_ASM({ if (Module.setFullScreen) Module.setFullScreen($0 != 0); }, on ? 1 : 0);
}

// The files live in memory under an IndexedDB mount: copy them to the
// database now, so a save survives the tab being closed.
void savedFilesChanged() {
  EM_ASM({ if (Module.persistFiles) Module.persistFiles(); });
}

void webSleepMicros(uint32_t micros) {
  web_sleep_for(micros / 1000.0);
  if (arrivalWatcher == nullptr) return;
  int arrivals = EM_ASM_INT({ return Module.dataArrivals | 0; });
  if (arrivals == arrivalsSeen) return;
  arrivalsSeen = arrivals;
  arrivalWatcher();
}

void webAwaitDataFile(const char* path) {
  bool counted = false;
  while (access(path, R_OK) != 0 && EM_ASM_INT({ return Module.dataPending ? 1 : 0; })) {
    // Counted once per file, so the browser test can tell the title waited for nothing.
    if (!counted) EM_ASM({ Module.dataWaits = (Module.dataWaits | 0) + 1; });
    counted = true;
    web_sleep_for(20);
  }
}

void webWantDataFile(const char* path) {
  EM_ASM({ if (Module.wantDataFile) Module.wantDataFile(UTF8ToString($0)); }, path);
}

void webWatchArrivals(void (*onArrival)()) { arrivalWatcher = onArrival; }

void webSetWheelInUse(bool inUse) {
  static int shown = -1;
  if (shown == (inUse ? 1 : 0)) return;
  shown = inUse ? 1 : 0;
  EM_ASM({ Module.wheelInUse = $0 != 0; }, shown);
}

bool webSameAsShown(const void* pixels, size_t bytes) {
  bool same = bytes == sizeof shownFrame && haveShown &&
              std::memcmp(shownFrame, pixels, bytes) == 0;
  if (!same && bytes == sizeof shownFrame) {
    std::memcpy(shownFrame, pixels, bytes);
    haveShown = true;
  }
  // Every frame, handed over or not: the page starts fetching the rest of
  // the data after the first.
  EM_ASM({ if (Module.onFrame) Module.onFrame(); });
  return same;
}

void webForgetShown() { haveShown = false; }

void webAcceptFiles(uint32_t maxBytes) {
  EM_ASM({ if (Module.acceptFiles) Module.acceptFiles($0 >>> 0); }, maxBytes);
}

void webPickFile() {
  EM_ASM({ if (Module.pickFile) Module.pickFile(); });
}

bool webTakeFile(char* out, size_t size) {
  // One call a pass: the page's queue is plain JavaScript, cheap to look at.
  int n = EM_ASM_INT({
    var files = Module.filesIn;
    if (!files || files.length === 0) return 0;
    var path = files.shift();
    if (lengthBytesUTF8(path) + 1 > $1) return -1;
    stringToUTF8(path, $0, $1);
    return 1;
  }, out, static_cast<int>(size));
  return n == 1;
}

void webOfferDownload(const char* path, const char* name) {
  EM_ASM({ if (Module.offerDownload) Module.offerDownload(UTF8ToString($0), UTF8ToString($1)); },
         path, name);
}
