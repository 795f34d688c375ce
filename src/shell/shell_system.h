// What the shell needs from its platform beyond the game's System: the
// message queue, the cursor, the window and the frame wait. One SDL and one
// headless version.
#pragma once
#include <cstdint>

#include "platform/input_state.h"
#include "platform/system.h"
#include "shell/stop_signal.h"

class Shell;

// ToggleDisplay is the full-screen key desktops use (F11), beside the game's Tab.
// DropFile: a file was dropped on the window (a world to take in).
enum class ShellMessageKind { Quit, Destroy, SetFocus, Paint, ToggleDisplay, DropFile, Other };

struct ShellMessage {
  ShellMessageKind kind = ShellMessageKind::Other;
  int32_t exitCode = 0;
  // DropFile: the file's path (a longer one is dropped). A fixed record: the
  // messages are queued and copied during passes, when nothing is allocated.
  char path[kDropPathSize] = {};
};

class ShellSystem : public System {
 public:
  Shell* shell = nullptr;
  int32_t quitPosted = 0;
  int32_t quitCode = 0;

  void toggleDisplayMode() override;
  void overLoadingPicture(int32_t world) override;
  // The first request decides the exit code: a sound failure is not masked.
  void postQuit(int exitCode) override {
    if (quitPosted) return;
    quitPosted = 1;
    quitCode = exitCode;
  }
  // Takes at most one message: a posted quit first, else one window event
  // (events the shell never acts on are dropped on the way).
  bool nextMessage(ShellMessage* message) {
    if (stopSignal() != 0) postQuit(128 + stopSignal());
    if (quitPosted) {
      message->kind = ShellMessageKind::Quit;
      message->exitCode = quitCode;
      return true;
    }
    return pollEvent(message);
  }

  virtual bool openWindow() = 0;
  virtual bool pollEvent(ShellMessage* message) = 0;
  virtual void showCursor(bool visible) = 0;
  // Whether anything reads the mouse wheel now (the editor does); in the
  // browser an unread wheel scrolls the page instead.
  virtual void wheelInUse(bool inUse) { (void)inUse; }
  // The browser: the player reaches no folder of the game's, so an export
  // is handed over as a download, and a world is taken in from a file
  // picked on the page (it comes as a DropFile message, as a drop does).
  virtual bool filesThroughPage() const { return false; }
  // Gives the player the file at `path` as a download named `name`; the
  // file may be removed once this returns.
  virtual void offerDownload(const char* path, const char* name) {
    (void)path;
    (void)name;
  }
  // Opens the page's file picker (browsers allow it just after a key press).
  virtual void pickFile() {}
  virtual void hideWindow() = 0;
  virtual void showWindow() = 0;
  // Waits out the frame period; returns the new frame start.
  virtual uint32_t waitFrame(uint32_t frameStart, uint32_t period) = 0;
  // The wait of a pass the settings screen took: the same period, but a
  // virtual clock stands still, so the game finds no time gone by.
  virtual uint32_t waitStill(uint32_t frameStart, uint32_t period) {
    return waitFrame(frameStart, period);
  }
};
