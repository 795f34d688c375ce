#include "shell/sdl_system.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "automation/input_recorder.h"
#include "platform/sdl/sdl_render_device.h"
#include "platform/system.h"
#include "shell/frame_timer.h"

#ifdef __EMSCRIPTEN__
#include "platform/web/web_page.h"
#include "world/level_files.h"
#endif

namespace {

// The game's millisecond clock counts from its first reading. It is ours
// rather than SDL_GetTicks so the frame wait can tell how far into the
// current millisecond it is and sleep almost all of the last one.
uint64_t clockMicros() {
  using Steady = std::chrono::steady_clock;
  static const Steady::time_point base = Steady::now();
  return std::chrono::duration_cast<std::chrono::microseconds>(Steady::now() - base).count();
}

class SdlClock : public FrameClock {
 public:
  uint32_t now() override { return static_cast<uint32_t>(clockMicros() / 1000); }
#ifdef __EMSCRIPTEN__
  // Every sleep hands the page back to the browser, which draws the canvas
  // and takes keys meanwhile. It lasts to the end of the millisecond ms
  // from now: the frame wait asks for all but the last one, so one timer
  // takes it to the next frame's tick instead of a second, shorter sleep.
  void sleep(uint32_t ms) override {
    uint64_t micros = clockMicros();
    webSleepMicros(static_cast<uint32_t>((micros / 1000 + ms + 1) * 1000 - micros));
  }
#else
  void sleep(uint32_t ms) override { SDL_Delay(ms); }
#endif
  uint32_t microsUntil(uint32_t tick) override {
    uint64_t micros = clockMicros();
    uint32_t ahead = tick - static_cast<uint32_t>(micros / 1000);  // unsigned: wraps too
    if (ahead == 0 || ahead > 1000) return 0;                      // reached or passed
    return ahead * 1000 - static_cast<uint32_t>(micros % 1000);
  }
  void sleepMicros(uint32_t micros) override {
#ifdef __EMSCRIPTEN__
    webSleepMicros(micros);
#else
    std::this_thread::sleep_for(std::chrono::microseconds(micros));
#endif
  }
};

}  // namespace

SdlSystem::~SdlSystem() {
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

uint32_t SdlSystem::ticks() { return static_cast<uint32_t>(clockMicros() / 1000); }

uint32_t SdlSystem::timeOfDay() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  uint32_t seconds = static_cast<uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
  if (recorder != nullptr) recorder->noteTimeOfDay(seconds);
  return seconds;
}

void SdlSystem::showMessage(const char* caption, const char* text) {
  reportLine("%s: %s", caption, text);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, window_);
}

// A millisecond's sleep keeps the waits' key reads prompt (a held key
// hurries the loading picture by doubling) at a small fraction of a core.
void SdlSystem::idleInWait() { SDL_Delay(1); }

#ifdef __EMSCRIPTEN__
void SdlSystem::wheelInUse(bool inUse) { webSetWheelInUse(inUse); }
bool SdlSystem::filesThroughPage() const { return true; }
void SdlSystem::offerDownload(const char* path, const char* name) { webOfferDownload(path, name); }
void SdlSystem::pickFile() { webPickFile(); }
#else
void SdlSystem::wheelInUse(bool) {}
bool SdlSystem::filesThroughPage() const { return false; }
void SdlSystem::offerDownload(const char*, const char*) {}
void SdlSystem::pickFile() {}
#endif

bool SdlSystem::openWindow() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    reportLine("no video: %s", SDL_GetError());
    return false;
  }
  // Shown at the end of start-up, once the device and the front end are ready.
#ifdef __EMSCRIPTEN__
  // The page scales the canvas; its pixels stay the game's 640 x 480.
  const uint32_t flags = SDL_WINDOW_HIDDEN;
#else
  const uint32_t flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE;
#endif
  window_ =
      SDL_CreateWindow("Mirewade", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480, flags);
  if (window_ == nullptr) {
    reportLine("no window: %s", SDL_GetError());
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 320, 240);
  // Picture 101 is the game's icon; without it the desktop's default shows.
  if (SDL_Surface* icon = loadPictureSurface(paths.dataDir, 101, 64, 64, false)) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }
  device_->setWindow(window_);
#ifdef __EMSCRIPTEN__
  webAcceptFiles(kMaxSourceBytes);
#endif
  return true;
}

bool SdlSystem::pollEvent(ShellMessage* message) {
  // Keys and the stick are read as state, never from the queue, so whatever
  // else is queued (mouse motion, key repeat, text, axes) is dropped here:
  // a flood of it must not hold up a close or a display switch behind it.
  // The window's own messages still come one per pass.
#ifdef __EMSCRIPTEN__
  // A file picked or dropped on the page: taken in as a dropped one is.
  if (webTakeFile(message->path, sizeof message->path)) {
    message->kind = ShellMessageKind::DropFile;
    return true;
  }
#endif
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_DROPFILE) {
      // SDL hands over the name; it is freed here whatever becomes of it.
      int n = std::snprintf(message->path, sizeof message->path, "%s", event.drop.file);
      SDL_free(event.drop.file);
      if (n <= 0 || n >= static_cast<int>(sizeof message->path)) continue;
      message->kind = ShellMessageKind::DropFile;
      return true;
    }
    message->kind = shellMessageFor(event);
    if (message->kind != ShellMessageKind::Other) return true;
  }
  return false;
}

ShellMessageKind shellMessageFor(const SDL_Event& event) {
  if (event.type == SDL_QUIT) return ShellMessageKind::Destroy;
  if (event.type == SDL_KEYDOWN && event.key.keysym.scancode == SDL_SCANCODE_F11 &&
      event.key.repeat == 0) {
    return ShellMessageKind::ToggleDisplay;
  }
  if (event.type != SDL_WINDOWEVENT) return ShellMessageKind::Other;
  // Closing the window quits, whatever the mode; the quit SDL sends after
  // it finds the quit already posted.
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
      return ShellMessageKind::Destroy;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      return ShellMessageKind::SetFocus;
    case SDL_WINDOWEVENT_EXPOSED:
      return ShellMessageKind::Paint;
    default:
      return ShellMessageKind::Other;
  }
}

void SdlSystem::showCursor(bool visible) {
  // Only calls SDL when the wanted state changes.
  if (cursorShown_ == (visible ? 1 : 0)) return;
  cursorShown_ = visible ? 1 : 0;
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// Leaving full screen re-creates the renderer in place; hiding the window
// in between only makes X11 window managers shuffle focus, so it stays up.
void SdlSystem::hideWindow() {}

void SdlSystem::showWindow() {
  if (window_ == nullptr) return;
  SDL_ShowWindow(window_);
  // Window managers place a window where they like when it is mapped, from
  // the size it was created with: centre it again at its real size.
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) == 0) {
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0) display = 0;
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
  }
  SDL_RaiseWindow(window_);
}

uint32_t SdlSystem::waitFrame(uint32_t frameStart, uint32_t period) {
  SdlClock clock;
  return waitForFrame(clock, frameStart, period);
}
