// Builds the long-lived objects and the backends for a run, starts the shell
// and tears everything down in the reverse order.
#include "shell/game.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "automation/automation.h"
#include "automation/input_recorder.h"
#include "automation/input_script.h"
#include "frontend/front_end.h"
#include "platform/headless/headless_backends.h"
#include "platform/input_state.h"
#include "platform/music_player.h"
#include "platform/renderer.h"
#include "platform/sdl/sdl_audio.h"
#include "shell/player_settings.h"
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

constexpr const char* kProgressFile = "data.mwv";

// A recorded run replays against the progress file it began with, in a
// private directory: replays never touch the player's own saves.
class ReplaySaveDir {
 public:
  ~ReplaySaveDir() {
    if (dir_[0] == '\0') return;
    char path[1100];
    if (joinPath(path, sizeof path, dir_, kProgressFile)) unlink(path);
    rmdir(dir_);
  }
  // The directory's path, or null if it could not be made.
  const char* make(const InputScript& script) {
    const char* tmp = std::getenv("TMPDIR");
    std::snprintf(dir_, sizeof dir_, "%s/mirewade-replay-XXXXXX",
                  tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp");
    if (mkdtemp(dir_) == nullptr) {
      dir_[0] = '\0';
      return nullptr;
    }
    if (script.progressSize > 0) {
      char path[1100];
      std::FILE* file =
          joinPath(path, sizeof path, dir_, kProgressFile) ? std::fopen(path, "wb") : nullptr;
      if (file == nullptr) return nullptr;
      std::fwrite(script.progress, 1, script.progressSize, file);
      std::fclose(file);
    }
    return dir_;
  }

 private:
  char dir_[1024] = {};
};

// The progress file as the recorded game finds it; 0 bytes when there is none.
int readProgressBytes(const char* saveDir, uint8_t* bytes) {
  char path[1100];
  if (!joinPath(path, sizeof path, saveDir, kProgressFile)) return 0;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return 0;
  int size = static_cast<int>(std::fread(bytes, 1, kRecordedProgressSize, file));
  std::fclose(file);
  return size;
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
  // A recording says how the run began and how long it was; the command
  // line still decides where it differs.
  int32_t startWorld = options.world >= 0 ? options.world : script.startWorld;
  static Automation automation;
  automation.frameLimit = options.frames > 0 ? options.frames : script.passes;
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
  ReplaySaveDir replaySaves;
  if (options.headless && script.hasProgress) {
    const char* dir = replaySaves.make(script);
    if (dir == nullptr) {
      std::fprintf(stderr, "mirewade: cannot make a save directory for the replay\n");
      return kBadSetUp;
    }
    std::snprintf(system->paths.saveDir, sizeof system->paths.saveDir, "%s", dir);
  }

  ScriptInputSource scriptInput(&script, options.headless ? &headlessSystem.now : nullptr);
  headlessSystem.recorded = &scriptInput;
  SdlInputSource sdlInput;
  bool scripted = options.headless || options.inputPath[0] != '\0';
  InputRecorder recorder(&sdlInput, &sdlSystem);
  bool recording = options.recordPath[0] != '\0';
  if (recording) {
    uint8_t progress[kRecordedProgressSize];
    int progressSize = readProgressBytes(options.saveDir, progress);
    if (!recorder.open(options.recordPath, startWorld, progress, progressSize)) {
      std::fprintf(stderr, "mirewade: cannot write the recording %s\n", options.recordPath);
      return kBadSetUp;
    }
    sdlSystem.recorder = &recorder;
  }
  RecordingSoundOutput recordingSound;
  SilentMusicOutput silentMusic;
  SdlSoundOutput sdlSound;
  SdlMusicOutput sdlMusic;
  Settings settings;
  loadPlayerSettings(options, &settings);
  sdlInput.useBindings(settings);
  device.setWindowScale(settings.windowScale);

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
  parts.inputSource = scripted    ? static_cast<InputSource*>(&scriptInput)
                      : recording ? static_cast<InputSource*>(&recorder)
                                  : &sdlInput;
  parts.device = &device;
  parts.soundOutput = options.headless ? static_cast<SoundOutput*>(&recordingSound) : &sdlSound;
  parts.musicOutput = options.headless ? static_cast<MusicOutput*>(&silentMusic) : &sdlMusic;
  parts.script = scripted ? &scriptInput : nullptr;
  parts.automation = &automation;
  parts.recorder = recording ? &recorder : nullptr;

  Shell shell(parts);
  shell.startWindowed = options.windowed || settings.fullScreen == 0 ? 1 : 0;
  shell.startWorld = startWorld;
  automation.sources.frontEndMode = &shell.frontEndMode;
  automation.sources.paused = &shell.paused;

  int status = shell.startUp();
  if (status == 0 && !options.headless) applySoundSettings(settings, &sdlSound, &sdlMusic);
  if (status == 0) status = exitStatus(shell.runMainLoop(), objects.soundBank);
  if (automation.trace != nullptr) std::fflush(automation.trace);
  recorder.finish();
  shutDown(objects);
  return status;
}

}  // namespace

int runGame(const Options& options) {
  int status = runSession(options);
  closeMixer();  // after the outputs have freed their samples and tunes
  return status;
}
