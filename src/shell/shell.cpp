// Start-up order, the main loop and the display toggle of the game.
#include "shell/shell.h"

#include <cstdio>

#include "automation/automation.h"
#include "automation/input_recorder.h"
#include "frontend/front_end.h"
#include "platform/headless/headless_backends.h"
#include "platform/input_state.h"
#include "platform/music_player.h"
#include "platform/sound_bank.h"
#include "player/play_state.h"
#include "shell/editor_screen.h"
#include "shell/settings_screen.h"
#include "world/level.h"

namespace {

constexpr int kPausePicture = 178;
constexpr int kStartUpFailed = 1;

}  // namespace

void ShellSystem::toggleDisplayMode() {
  if (shell != nullptr) shell->toggleDisplayMode();
}

Shell::Shell(const ShellParts& given) : parts(given) { parts.system->shell = this; }

int Shell::startUp() {
  // 1. Shell-wide values.
  firstFocus = 1;
  windowed = startWindowed;
  frontEndMode = 1;
  paused = 0;
  // 2-3. The window.
  if (!parts.system->openWindow()) {
    parts.system->showMessage("Error", "Could not create the game window.");
    return kStartUpFailed;
  }
  // 4. Input; a missing keyboard or joystick only leaves that device unread.
  InputState& input = *parts.input;
  input.openInput(parts.inputSource);
  input.openKeyboard();
  input.openJoystick(-256, 256, -256, 256, 10);
  // 5-6. The device.
  Renderer& renderer = parts.renderHost->renderer;
  parts.renderHost->takeWindow(parts.device);
  renderer.system = parts.system;
  int32_t result = renderer.initDevice(windowed);
  if (result != 0) {
    char report[512];
    std::snprintf(report, sizeof report, "Error 0x%08X (E_FAIL: unspecified failure) in %s",
                  static_cast<unsigned>(result), renderer.errorText);
    parts.system->showMessage("DirectX Error", report);
    return kStartUpFailed;
  }
  // 7. The pause picture.
  pauseOverlay = renderer.loadTexture(kPausePicture, 256, 256);
  // 8-9. Sound, then music; without music the game runs silent.
  parts.sounds->initSound(parts.system, parts.soundOutput);
  parts.music->initMusic(parts.system, parts.musicOutput);
  // The editor needs no front end, title music or progress file.
  if (parts.editor != nullptr) {
    parts.editor->start(parts.renderHost, parts.inputSource, parts.system);
    parts.system->showCursor(windowed == 1);
    parts.system->showWindow();
    return 0;
  }
  // 10. The front end (starts the title music and reads the progress file).
  *parts.frontEnd = FrontEnd(parts.playState, parts.level, parts.renderHost, parts.sounds,
                             parts.music, &frontEndMode, parts.input, &paused, parts.system);
  // 11-12. Cursor and window.
  parts.system->showCursor(windowed == 1);
  parts.system->showWindow();
  // --world: the first game starts at once, with the window up so that its
  // loading picture shows.
  if (startWorld >= 0) parts.frontEnd->startGame(startWorld, -1, 3, 0);
  return 0;
}

void Shell::runFrame() {
  if (frontEndMode != 0) {
    // Every front-end screen covers the whole back buffer: no beginFrame.
    parts.frontEnd->frontEndFrame();
    return;
  }
  parts.playState->updatePlayer();
  parts.renderHost->beginFrame();
  parts.level->drawLevel();
  parts.playState->drawPlayOverlay();
  if (paused != 0) {
    // 256 x 256 at (192, 112) centres the picture on the screen.
    parts.renderHost->drawSprite(0, 1, 192, 112, pauseOverlay, 256, 256, 0xFFFFFFFF);
  }
}

int Shell::runMainLoop() {
  ShellSystem& system = *parts.system;
  SettingsScreen* settings = parts.settings;
  uint32_t frameStart = system.ticks();
  // Passes the game itself ran: a recording counts only these, so its
  // replay, which never opens the settings screen, lines up with it.
  int64_t gamePass = 0;
  for (int64_t pass = 1;; ++pass) {
    if (parts.script != nullptr) parts.script->setPass(pass);
    // The settings screen's passes are its own: neither the front end nor
    // play runs, so nothing of theirs moves while it is open.
    bool screenPass = parts.editor == nullptr && settings != nullptr && settings->takesPass();
    settingsPass = screenPass ? 1 : 0;
    if (!screenPass) ++gamePass;
    if (!screenPass && parts.recorder != nullptr) parts.recorder->beginPass(gamePass);
    parts.sounds->clearStarted();
    system.showCursor(windowed == 1);
    ShellMessage message;
    if (system.nextMessage(&message)) {
      if (message.kind == ShellMessageKind::Quit) return message.exitCode;
      handleMessage(message);
    }
    if (parts.editor != nullptr) {
      parts.editor->runPass();
    } else if (screenPass) {
      settings->runPass();
    } else {
      runFrame();
      countRunFrame();
      if (settings != nullptr) settings->checkOpen();
    }
    if (parts.automation != nullptr) parts.automation->afterDrawing(pass, parts.device);
    parts.renderHost->endFrame();
    if (!screenPass && parts.recorder != nullptr) parts.recorder->endPass(gamePass);
    if (parts.automation != nullptr && parts.automation->afterPass(pass)) return 0;
    // A frame that overran is not caught up: the next one starts at once.
    frameStart = screenPass ? system.waitStill(frameStart, framePeriodMs)
                            : system.waitFrame(frameStart, framePeriodMs);
  }
}

void Shell::countRunFrame() {
  // A game begins when play starts from anywhere but the title's resume item.
  if (frontEndMode == 0 && lastMode != 0 && lastMode != 1) runFrames = 0;
  lastMode = frontEndMode;
  if (frontEndMode != 0) return;
  if (paused == 0) ++runFrames;
  if (parts.settings != nullptr) parts.settings->drawCounter(runFrames);
}

void Shell::handleMessage(const ShellMessage& message) {
  switch (message.kind) {
    case ShellMessageKind::Destroy:
      parts.system->postQuit(0);
      break;
    case ShellMessageKind::SetFocus:
      // The first focus in full screen is the one start-up causes; any later
      // one means the player came back, and gets the window.
      if (windowed == 0) {
        if (firstFocus == 1) {
          firstFocus = 0;
        } else {
          toggleDisplayMode();
        }
      }
      break;
    case ShellMessageKind::ToggleDisplay:
      toggleDisplayMode();
      break;
    case ShellMessageKind::Paint:  // nothing is drawn outside the loop
    case ShellMessageKind::Quit:
    case ShellMessageKind::Other:
      break;
  }
}

void Shell::toggleDisplayMode() {
  ShellSystem& system = *parts.system;
  Renderer& renderer = parts.renderHost->renderer;
  if (windowed == 0) system.hideWindow();
  int32_t surfaces = renderer.surfaceCount;
  int32_t textures = renderer.textureCount;
  windowed = (windowed + 1) % 2;
  renderer.releaseTextures();
  renderer.initDevice(windowed);  // a failure here was already shown by the renderer
  renderer.restoreTextures(surfaces, textures);
  if (windowed == 1) {
    system.showWindow();
    system.showCursor(true);
  } else {
    system.showCursor(false);
  }
}
