#include "platform/web/web_page.h"

#include <emscripten.h>

#include "platform/system.h"

void webSetFullScreen(bool on) {
  EM_ASM({ if (Module.setFullScreen) Module.setFullScreen($0 != 0); }, on ? 1 : 0);
}

// The files live in memory under an IndexedDB mount: copy them to the
// database now, so a save survives the tab being closed.
void savedFilesChanged() {
  EM_ASM({ if (Module.persistFiles) Module.persistFiles(); });
}
