// Builds the long-lived objects and the backends for a run, starts the shell
// and tears everything down in the reverse order.
#include "shell/game.h"

#include <SDL.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "automation/automation.h"
#include "automation/input_recorder.h"
#include "automation/input_script.h"
#include "editor/editor_screen.h"
#include "frontend/front_end.h"
#include "platform/headless/headless_backends.h"
#include "platform/input_state.h"
#include "platform/music_player.h"
#include "platform/renderer.h"
#include "platform/safe_file.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_input.h"
#include "platform/sdl/sdl_render_device.h"
#include "platform/sound_bank.h"
#include "platform/system.h"
#include "player/play_state.h"
#include "settings/player_settings.h"
#include "settings/settings_screen.h"
#include "shell/game_snapshot.h"
#include "shell/headless_system.h"
#include "shell/sdl_system.h"
#include "shell/shell.h"
#include "world/level.h"
#include "world/world_sources.h"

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
  system->paths.dataDir = options.dataDir;
  system->paths.levelDir = options.levelDir;
  system->paths.saveDir = options.saveDir;
  system->paths.progressDir = options.saveDir;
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
  // Everything the replay made (its progress, worlds saved from the level
  // editor, whatever else) goes with the folder.
  ~ReplaySaveDir() { removeRunFolder(dir_); }
  // The directory's path, or null if it could not be made.
  const std::filesystem::path* make(const InputScript& script) {
    if (!makeRunFolder("mirewade-replay", &dir_)) return nullptr;
    if (script.progressSize > 0) {
      std::FILE* file = std::fopen((dir_ / kProgressFile).c_str(), "wb");
      if (file == nullptr) return nullptr;
      std::fwrite(script.progress, 1, script.progressSize, file);
      std::fclose(file);
    }
    return &dir_;
  }

 private:
  std::filesystem::path dir_;
};

// The progress file as the recorded game finds it; 0 bytes when there is none.
int readProgressBytes(const std::filesystem::path& saveDir, uint8_t* bytes) {
  std::FILE* file = std::fopen((saveDir / kProgressFile).string().c_str(), "rb");
  if (file == nullptr) return 0;
  int size = static_cast<int>(std::fread(bytes, 1, kRecordedProgressSize, file));
  std::fclose(file);
  return size;
}

// A replay of a recorded run on a level of the player's plays that level
// again, only as it was: a level gone or changed since would be another game.
// Empty when it may be played; else the one line saying why not.
std::string recordedLevelRefusal(const InputScript& script, const char* scriptPath) {
  const std::string& level = script.levelPath;
  if (namedLevelStem(level).empty())
    return std::string(scriptPath) + ": its level " + level + " is no level file";
  uint64_t digest = levelDigest(namedLevelStem(level));
  if (digest == 0) {
    return std::string(scriptPath) + " was recorded on the level " + level +
           ", which is not there any more";
  }
  if (digest != script.levelDigest) {
    return std::string(scriptPath) + " was recorded on the level " + level +
           ", which has changed since: the replay would not be the game played";
  }
  return "";
}

// The line naming the level a recording plays: the file as given, made
// absolute so the replay finds it from any folder. Empty when it cannot be
// written on one line.
std::string recordedLevelName(const char* levelPath) {
  std::error_code failed;
  std::string name = std::filesystem::absolute(levelPath, failed).lexically_normal().string();
  if (failed || name.find_first_of("\r\n") != std::string::npos) return "";
  return name;
}

// The settings screen's changes, applied to this run's backends at once and
// written to the run's settings file (if it has one) when the screen closes.
class RunSettingsTarget : public SettingsTarget {
 public:
  Shell* shell = nullptr;
  InputSource* input = nullptr;
  SdlRenderDevice* device = nullptr;
  SoundOutput* effects = nullptr;
  SdlSoundOutput* sdlSound = nullptr;  // null in headless runs
  SdlMusicOutput* sdlMusic = nullptr;
  std::filesystem::path path;  // empty: the run has no settings file

  void applyKeys(const Settings& settings) override { input->useBindings(settings); }
  void applySound(const Settings& settings) override {
    if (sdlSound != nullptr) applySoundSettings(settings, sdlSound, sdlMusic);
  }
  void applyDisplay(const Settings& settings) override {
    device->applyWindowScale(settings.windowScale);
    // Full screen on means not windowed: the display switch makes it so.
    if ((settings.fullScreen != 0) == (shell->windowed != 0)) shell->toggleDisplayMode();
  }
  // The coin's blip: short and bright, at the effects' new volume.
  void playTestSound() override { effects->play(1); }
  int32_t fullScreenNow() override { return shell->windowed == 0 ? 1 : 0; }
  int32_t largestWindowScale() override { return device->largestWindowScale(); }
  int32_t worldMade(int32_t world) override {
    struct stat info;
    return stat(ownWorldPath(shell->parts.system->paths, world).c_str(), &info) == 0 ? 1 : 0;
  }
  bool save(const Settings& settings, SettingsMask changed) override {
    if (path.empty()) return true;  // headless without --config: nothing to write
    if (saveSettingsFile(path.c_str(), settings, changed, sdlKeyNames())) return true;
    if (errno == EACCES) {
      reportLine("the settings file %s is read-only: the changes last until the game ends",
                 path.c_str());
    } else {
      reportLine("cannot write the settings file %s: %s", path.c_str(), std::strerror(errno));
    }
    return false;
  }
};

// Everything of one run whose lifetime ends before the mixer is closed.
int runSession(const Options& options) {
  static InputScript script;
  if (!options.inputPath.empty()) {
    std::string why;
    KeyNames names = sdlKeyNames();
    if (!loadInputScript(options.inputPath.c_str(), &script, &why, &names)) {
      reportLine("%s", why.c_str());
      return kBadSetUp;
    }
  }
  // A recording says how the run began and how long it was; the command
  // line still decides where it differs.
  int32_t startWorld = options.world >= 0 ? options.world : script.startWorld;
  std::string levelPath = options.levelPath;
  if (levelPath.empty() && !script.levelPath.empty()) {
    std::string why = recordedLevelRefusal(script, options.inputPath.c_str());
    if (!why.empty()) {
      reportLine("%s", why.c_str());
      return kBadSetUp;
    }
    levelPath = script.levelPath;
  }
  static Automation automation;
  automation.frameLimit = options.frames > 0 ? options.frames : script.passes;
  // A headless run told nothing else ends with its script: nobody is there
  // to press a key afterwards.
  if (options.headless && automation.frameLimit == 0 && !script.steps.empty()) {
    const ScriptStep& last = script.steps.back();
    automation.frameLimit = last.firstPass + last.count - 1;
  }
  automation.shotCount = options.shotCount;
  for (int i = 0; i < options.shotCount; ++i) automation.shots[i] = options.shots[i];
  if (!options.tracePath.empty() && !automation.openTrace(options.tracePath)) {
    reportLine("cannot write the trace %s", options.tracePath.c_str());
    return kBadSetUp;
  }

  static EditorScreen editor;
  if (!options.editPath.empty()) {
    std::string error;
    if (!editor.open(options.editPath.c_str(), options.editWorld, options.editCols, options.editRows,
                     &error)) {
      reportLine("%s", error.c_str());
      return kBadSetUp;
    }
  }

  LongLived& objects = longLived();
  SdlRenderDevice device(options.dataDir, options.headless);
  HeadlessSystem headlessSystem;
  SdlSystem sdlSystem(&device);
  ShellSystem* system = options.headless ? static_cast<ShellSystem*>(&headlessSystem) : &sdlSystem;
  copyPaths(options, system);
  ReplaySaveDir replaySaves;
  // A scripted headless run is a test or a replay: it never touches the
  // player's own saves unless told where to save.
  bool scriptedHeadless = options.headless && !options.inputPath.empty();
  if (scriptedHeadless && (script.hasProgress || !options.saveDirGiven)) {
    const std::filesystem::path* dir = replaySaves.make(script);
    if (dir == nullptr) {
      reportLine("cannot make a save directory for the replay");
      return kBadSetUp;
    }
    system->paths.saveDir = *dir;
    system->paths.progressDir = *dir;
  }

  // Levels under names of their own, once the save folder is settled (a
  // replay's is private): the player's worlds with --your-worlds, one named
  // on the command line, and sources in the levels folder that say their world.
  static WorldSources sources;
  std::string refusal;
  if (options.yourWorlds) {
    useYourWorlds(system->paths.saveDir, &sources);
    const std::filesystem::path worlds = system->paths.saveDir / "worlds";
    makeFolders(worlds.c_str());  // the progress file is written there
    system->paths.progressDir = worlds;
  }
  if (!levelPath.empty() &&
      !standInNamedLevel(levelPath.c_str(), !options.levelPath.empty() ? options.world : startWorld,
                         &sources, &startWorld, &refusal))
    startWorld = -1;
  if (options.editPath.empty()) findSourcesInFolder(options.levelDir, &sources);
  system->paths.sources = &sources;

  ScriptInputSource scriptInput(&script, options.headless ? &headlessSystem.now : nullptr);
  headlessSystem.recorded = &scriptInput;
  SdlInputSource sdlInput;
  sdlInput.setPointerSpace(&device);
  bool scripted = options.headless || !options.inputPath.empty();
  InputRecorder recorder(&sdlInput, &sdlSystem);
  bool recording = !options.recordPath.empty();
  if (recording) {
    uint8_t progress[kRecordedProgressSize];
    int progressSize = readProgressBytes(options.saveDir, progress);
    // A level of the player's is named, with what its files hold, so the
    // replay plays it and not the game's own world.
    std::string level = levelPath.empty() ? "" : recordedLevelName(levelPath.c_str());
    if (!levelPath.empty() && refusal.empty() && level.empty()) {
      reportLine("cannot record a game on %s: its name cannot be written in a recording",
                 levelPath.c_str());
      return kBadSetUp;
    }
    uint64_t digest = level.empty() || !refusal.empty() ? 0 : levelDigest(namedLevelStem(level));
    if (!recorder.open(options.recordPath.c_str(), startWorld, progress, progressSize,
                       digest != 0 ? level.c_str() : nullptr, digest)) {
      reportLine("cannot write the recording %s", options.recordPath.c_str());
      return kBadSetUp;
    }
    sdlSystem.recorder = &recorder;
  }
  RecordingSoundOutput recordingSound;
  SilentMusicOutput silentMusic;
  SdlSoundOutput sdlSound;
  SdlMusicOutput sdlMusic;
  Settings settings;
  RunSettingsTarget settingsTarget;
  loadPlayerSettings(options, &settings, &settingsTarget.path);
  settings = settingsInEffect(settings, overridesOf(options));
  sdlInput.useBindings(settings);
  scriptInput.useBindings(settings);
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
  static SettingsScreen settingsScreen;
  parts.settings = &settingsScreen;
  if (!options.editPath.empty()) {
    parts.editor = &editor;
    automation.sources.editor = &editor.trace;
  } else {
    parts.worldsEditor = &editor;
    static GameSnapshot gameBehind;
    parts.gameBehind = &gameBehind;
  }

  Shell shell(parts);
  shell.startWindowed = settings.fullScreen == 0 ? 1 : 0;
  shell.startWorld = startWorld;
  shell.refusal = refusal;
  automation.sources.frontEndMode = &shell.frontEndMode;
  automation.sources.paused = &shell.paused;
  automation.sources.settingsOpen = &shell.settingsPass;
  settingsTarget.shell = &shell;
  settingsTarget.input = parts.inputSource;
  settingsTarget.device = &device;
  settingsTarget.effects = parts.soundOutput;
  if (!options.headless) {
    settingsTarget.sdlSound = &sdlSound;
    settingsTarget.sdlMusic = &sdlMusic;
  }
  settingsScreen.start(&objects.renderHost, parts.inputSource, &settingsTarget, sdlKeyNames(),
                       settings);
  settingsScreen.picksFiles = system->filesThroughPage() ? 1 : 0;

  int status = shell.startUp();
  if (status == 0 && !options.headless) applySoundSettings(settings, &sdlSound, &sdlMusic);
  if (status == 0) status = exitStatus(shell.runMainLoop(), objects.soundBank);
  // Outputs asked for but not written end the run in error, so a script
  // never takes an empty trace, picture or recording for a good one.
  bool written = automation.finish();
  if (!recorder.finish()) {
    reportLine("could not write the recording %s (%s)", options.recordPath.c_str(),
               std::strerror(errno));
    written = false;
  }
  if (!written && status == 0) status = kBadSetUp;
  shutDown(objects);
  return status;
}

}  // namespace

int runGame(const Options& options) {
  int status = runSession(options);
  closeMixer();  // after the outputs have freed their samples and tunes
  return status;
}
