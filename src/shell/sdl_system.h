// The shell's platform on SDL: the game window, its events, the cursor,
// message boxes, SDL's millisecond tick count and the sleeping frame wait.
#pragma once
#include "shell/shell_system.h"

struct SDL_Window;
union SDL_Event;
class SdlRenderDevice;
class InputRecorder;

// The shell message an SDL event stands for; Other for anything the shell
// does not act on.
ShellMessageKind shellMessageFor(const SDL_Event& event);

class SdlSystem : public ShellSystem {
 public:
  explicit SdlSystem(SdlRenderDevice* device) : device_(device) {}
  ~SdlSystem() override;

  uint32_t ticks() override;
  uint32_t timeOfDay() override;
  void showMessage(const char* caption, const char* text) override;
  void idleInWait() override;

  bool openWindow() override;
  bool pollEvent(ShellMessage* message) override;
  void showCursor(bool visible) override;
  void wheelInUse(bool inUse) override;
  bool filesThroughPage() const override;
  void offerDownload(const char* path, const char* name) override;
  void pickFile() override;
  void hideWindow() override;
  void showWindow() override;
  uint32_t waitFrame(uint32_t frameStart, uint32_t period) override;

  SDL_Window* window() const { return window_; }

  InputRecorder* recorder = nullptr;  // told every time-of-day reading

 private:
  SdlRenderDevice* device_;
  SDL_Window* window_ = nullptr;
  int cursorShown_ = -1;
};
