// Builds the long-lived objects and the backends for a run, starts the shell
// and tears everything down in the reverse order.
#include "shell/game.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "automation/automation.h"
#include "automation/input_script.h"
#include "frontend/front_end.h"
#include "platform/headless/headless_backends.h"
#include "platform/input_state.h"
#include "platform/music_player.h"
#include "platform/renderer.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_render_device.h"
#include "platform/sound_bank.h"
#include "player/play_state.h"
#include "shell/headless_system.h"
#include "shell/sdl_system.h"
#include "shell/shell.h"
#include "world/level.h"

namespace {

constexpr int kBadSetUp = 2;
constexpr int kSoundFailure = 18;

// The long-lived objects, one each for the whole run, constructed in this
// order on first use and destroyed in the reverse order at exit.
struct LongLived {
  PlayState playState;
  SoundBank soundBank;
  MusicPlayer musicPlayer;
  RenderHost renderHost;
  Level level;
  FrontEnd frontEnd;
  InputState input;
};

LongLived& longLived() {
  static LongLived objects;
  return objects;
}

void copyPaths(const Options& options, System* system) {
  std::snprintf(system->paths.dataDir, sizeof system->paths.dataDir, "%s", options.dataDir);
  std::snprintf(system->paths.levelDir, sizeof system->paths.levelDir, "%s", options.levelDir);
  std::snprintf(system->paths.saveDir, sizeof system->paths.saveDir, "%s", options.saveDir);
}

// Quit 18 is what both the title's quit item and a sound failure post; only
// the failure makes the run end in error.
int exitStatus(int quitCode, const SoundBank& sounds) {
  if (sounds.failed) return kSoundFailure;
  return quitCode == kSoundFailure ? 0 : quitCode;
}

void shutDown(LongLived& objects) {
  // FrontEnd and Level need nothing; the renderer releases its pictures and
  // device; music stops before the mixer it plays through is closed.
  objects.renderHost.renderer.releaseTextures();
  objects.musicPlayer.unloadAllTracks();
  objects.musicPlayer.shutdownMusic();
}

// Everything of one run whose lifetime ends before the mixer is closed.
int runSession(const Options& options) {
  static InputScript script;
  if (options.inputPath[0] != '\0') {
    char error[512];
    if (!loadInputScript(options.inputPath, &script, error, sizeof error)) {
      std::fprintf(stderr, "mirewade: %s\n", error);
      return kBadSetUp;
    }
  }
  static Automation automation;
  automation.frameLimit = options.frames;
  automation.shotCount = options.shotCount;
  for (int i = 0; i < options.shotCount; ++i) automation.shots[i] = options.shots[i];
  if (options.tracePath[0] != '\0' && !automation.openTrace(options.tracePath)) {
    std::fprintf(stderr, "mirewade: cannot write the trace %s\n", options.tracePath);
    return kBadSetUp;
  }

  LongLived& objects = longLived();
  SdlRenderDevice device(options.dataDir, options.headless);
  HeadlessSystem headlessSystem;
  SdlSystem sdlSystem(&device);
  ShellSystem* system = options.headless ? static_cast<ShellSystem*>(&headlessSystem) : &sdlSystem;
  copyPaths(options, system);

  ScriptInputSource scriptInput(&script);
  SdlInputSource sdlInput;
  bool scripted = options.headless || options.inputPath[0] != '\0';
  RecordingSoundOutput recordingSound;
  SilentMusicOutput silentMusic;
  SdlSoundOutput sdlSound;
  SdlMusicOutput sdlMusic;

  automation.sources = {&objects.playState,
                        &objects.level,
                        &objects.frontEnd,
                        &objects.soundBank,
                        &objects.musicPlayer,
                        nullptr,
                        nullptr};

  ShellParts parts;
  parts.playState = &objects.playState;
  parts.sounds = &objects.soundBank;
  parts.music = &objects.musicPlayer;
  parts.renderHost = &objects.renderHost;
  parts.level = &objects.level;
  parts.frontEnd = &objects.frontEnd;
  parts.input = &objects.input;
  parts.system = system;
  parts.inputSource = scripted ? static_cast<InputSource*>(&scriptInput) : &sdlInput;
  parts.device = &device;
  parts.soundOutput = options.headless ? static_cast<SoundOutput*>(&recordingSound) : &sdlSound;
  parts.musicOutput = options.headless ? static_cast<MusicOutput*>(&silentMusic) : &sdlMusic;
  parts.script = scripted ? &scriptInput : nullptr;
  parts.automation = &automation;

  Shell shell(parts);
  shell.startWindowed = options.windowed ? 1 : 0;
  shell.startWorld = options.world;
  automation.sources.frontEndMode = &shell.frontEndMode;
  automation.sources.paused = &shell.paused;

  int status = shell.startUp();
  if (status == 0) status = exitStatus(shell.runMainLoop(), objects.soundBank);
  if (automation.trace != nullptr) std::fflush(automation.trace);
  shutDown(objects);
  return status;
}

}  // namespace

int runGame(const Options& options) {
  int status = runSession(options);
  closeMixer();  // after the outputs have freed their samples and tunes
  return status;
}
