// Start-up order, the main loop and the display toggle of the game.
#include "shell/shell.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "automation/automation.h"
#include "automation/input_recorder.h"
#include "editor/editor_screen.h"
#include "editor/level_check.h"
#include "frontend/front_end.h"
#include "frontend/front_end_mode.h"
#include "platform/file_bytes.h"
#include "platform/headless/headless_backends.h"
#include "platform/input_state.h"
#include "platform/music_player.h"
#include "platform/physical_keys.h"
#include "platform/picture_ids.h"
#include "platform/safe_file.h"
#include "platform/sound_bank.h"
#include "platform/system.h"
#include "player/play_state.h"
#include "settings/settings_screen.h"
#include "shell/game_snapshot.h"
#include "shell/key_captions.h"
#include "shell/world_share.h"
#include "world/level.h"
#include "world/level_files.h"
#include "world/world_sources.h"
#include "world/worlds.h"

namespace {

constexpr int kStartUpFailed = 1;

// Copies a compiled level file whole (compiled afresh when its source beside
// it is newer); false if it cannot.
bool copyLevelFile(const std::string& from, const std::string& to) {
  std::string why;
  std::FILE* in = openLevelFile(from.c_str(), &why);
  if (in == nullptr) return false;
  std::string bytes;
  char buffer[65536];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) bytes.append(buffer, n);
  std::fclose(in);
  return replaceFile(to.c_str(), bytes.data(), bytes.size());
}

const char* const kLevelExts[] = {".mwl", ".mwp", ".mwe", ".mws"};

// Makes every folder on the way to `dir`; true when it is there at the end.
bool makeFolders(const std::string& dir) {
  for (size_t at = dir.find('/', 1); at != std::string::npos; at = dir.find('/', at + 1))
    mkdir(dir.substr(0, at).c_str(), 0755);
  mkdir(dir.c_str(), 0755);
  struct stat info;
  return stat(dir.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The largest level source the editor is offered to start from: 500x500 cells
// and their legend and comments fit many times over.
constexpr uint32_t kMaxSeedSource = 4u << 20;

}  // namespace

void ShellSystem::toggleDisplayMode() {
  if (shell != nullptr) shell->toggleDisplayMode();
}

void ShellSystem::overLoadingPicture(int32_t world) {
  if (shell != nullptr) shell->captionLoadingPicture(world);
}

void Shell::captionLoadingPicture(int32_t world) {
  SettingsScreen* settings = parts.settings;
  if (settings != nullptr && settings->ready()) {
    LoadingCaption caption;
    composeLoadingCaption(settings->settings, settings->keyNames(), world, &caption);
    if (parts.level != nullptr) composeTallyLines(parts.level->finished, framePeriodMs, &caption);
    TextureSlot font = 0, panel = 0;
    settings->screenPictures(&font, &panel);
    drawLoadingCaption(parts.renderHost, font, panel, caption);
  }
  // A shot of this pass shows the picture, which stays on screen for seconds.
  if (parts.automation != nullptr) parts.automation->loadingPictureShown(currentPass, parts.device);
}

void Shell::tallyPlayPass() {
  const PlayState* p = parts.playState;
  Level* level = parts.level;
  if (p == nullptr || level == nullptr) return;
  const bool lying = p->form == FormStretched;
  level->tallyPass(p->x + level->scrollX, p->y + level->scrollY, lying ? 64 : 32, lying ? 32 : 64);
}

void Shell::captionPausePicture() {
  SettingsScreen* settings = parts.settings;
  if (settings == nullptr || !settings->ready()) return;
  char lines[kPauseLines][kPauseChars + 1];
  composePauseLines(settings->settings, settings->keyNames(), lines);
  TextureSlot font = 0, panel = 0;
  settings->screenPictures(&font, &panel);
  drawPauseLines(parts.renderHost, font, lines);
}

Shell::Shell(const ShellParts& given) : parts(given) { parts.system->shell = this; }

std::string ownWorldPath(const DataPaths& paths, int32_t world) {
  return ownWorldStem(paths.saveDir, world) + ".txt";
}

int Shell::startUp() {
  // 1. Shell-wide values.
  firstFocus = 1;
  windowed = startWindowed;
  frontEndMode = ModeTitleMenu;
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
                  static_cast<unsigned>(result), renderer.failedCall);
    parts.system->showMessage("DirectX Error", report);
    return kStartUpFailed;
  }
  // 7. The pause picture.
  pauseOverlay = renderer.loadTexture(PicturePause, 256, 256);
  // 8-9. Sound, then music; without music the game runs silent.
  parts.sounds->initSound(parts.system, parts.soundOutput);
  parts.music->initMusic(parts.system, parts.musicOutput);
  // The editor needs no front end, title music or progress file until it is
  // first play-tested.
  if (parts.editor != nullptr) {
    parts.editor->start(parts.renderHost, parts.inputSource, parts.system);
    parts.system->showCursor(true);
    parts.system->showWindow();
    return 0;
  }
  // 10. The front end (starts the title music and reads the progress file).
  *parts.frontEnd = FrontEnd(parts.playState, parts.level, parts.renderHost, parts.sounds,
                             parts.music, &frontEndMode, parts.input, &paused, parts.system);
  // 11-12. Cursor and window.
  frontEndReady_ = 1;
  parts.system->showCursor(windowed == 1);
  parts.system->showWindow();
  // --world: the first game starts at once, with the window up so that its
  // loading picture shows; never as an empty sky when its files are missing.
  if (startWorld >= 0 && refusal.empty())
    refusal = missingWorldFiles(parts.system->paths, startWorld);
  if (!refusal.empty()) {
    showRefusal(*parts.system, refusal);
    return kStartUpFailed;
  }
  if (startWorld >= 0) parts.frontEnd->startGame(startWorld, -1, 3, 0);
  return 0;
}

void Shell::runFrame() {
  if (frontEndMode != ModePlay) {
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
    captionPausePicture();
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
    currentPass = pass;
    if (parts.script != nullptr) parts.script->setPass(pass);
    // The settings screen's passes are its own: neither the front end nor
    // play runs, so nothing of theirs moves while it is open.
    bool editOnly = parts.editor != nullptr;
    bool screenPass =
        !editOnly && (editorOver != 0 || (settings != nullptr && settings->takesPass()));
    settingsPass = screenPass ? 1 : 0;
    if (!screenPass) ++gamePass;
    if (!screenPass && parts.recorder != nullptr) parts.recorder->beginPass(gamePass);
    parts.sounds->clearStarted();
    // The editor is worked with the mouse, full screen too; its play-tests are play.
    bool editing = (editOnly || editorOver != 0) && activeEditor().playing == 0;
    system.showCursor(windowed == 1 || editing);
    system.wheelInUse(editing);
    ShellMessage message;
    if (system.nextMessage(&message)) {
      if (message.kind == ShellMessageKind::Quit) return message.exitCode;
      handleMessage(message);
    }
    if (editOnly || editorOver != 0) {
      runEditorPass();
    } else if (screenPass) {
      settings->runPass();
      if (settings->editRequested) openWorldsEditor();
      if (settings->exportRequested) exportFromPage();
      if (settings->importRequested) importFromPage();
      if (settings->playRequested == 1) checkYourWorld();
    } else {
      if (settings != nullptr && settings->playRequested == 2) playYourWorlds();
      runFrame();
      if (yoursPlaying_ && frontEndMode != ModePlay) endYourWorlds();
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
  if (frontEndMode == ModePlay && lastMode != ModePlay && lastMode != ModeTitleMenu) runFrames = 0;
  lastMode = frontEndMode;
  if (frontEndMode != ModePlay) return;
  if (paused == 0) {
    ++runFrames;
    tallyPlayPass();
  }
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
    case ShellMessageKind::DropFile:
      takeDroppedWorld(message.path);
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

EditorScreen& Shell::activeEditor() const {
  return editorOver != 0 ? *parts.worldsEditor : *parts.editor;
}

void Shell::runEditorPass() {
  EditorScreen& editor = activeEditor();
  if (editor.playing) {
    RawInput raw;
    parts.inputSource->readRaw(&raw);
    bool escape = raw.keys[kKeyEscape] != 0;
    bool pressed = escape && !escapeWas_;
    escapeWas_ = escape ? 1 : 0;
    // Escape, or the game leaving play or the world (a door, the title after
    // the last life), ends the test; this pass is then the editor's.
    if (pressed) {
      stopPlayTest("Back from playing: the edits are as they were");
    } else if (frontEndMode != ModePlay || parts.level->world != playWorld_) {
      stopPlayTest(frontEndMode != ModePlay ? "Play ended: back in the editor"
                                            : "Through the door: back in the editor");
    } else {
      editor.trace.playing = 1;  // this pass's trace line is the game's
      runFrame();
      return;
    }
  }
  editor.runPass();
  if (editor.left) return closeWorldsEditor();
  if (editor.playRequested) {
    startPlayTest();
    editor.playRequested = 0;
  }
}

void Shell::startPlayTest() {
  EditorScreen& editor = activeEditor();
  System& system = *parts.system;
  if (playDir_.empty() && !makeRunFolder("mirewade-playtest", &playDir_)) {
    editor.resume("Cannot play: no folder for the test's files");
    return;
  }
  // The level under its world's name, and the world after it from the run's
  // own files, so going through the door loads a real world before the
  // editor comes back.
  WorldId world = editor.level.world;
  std::string dir = playDir_.string();
  std::string error;
  bool here = editor.playRequested == 2;
  if (!writeCompiled(editor.level, editor.path, dir + "/" + worldFileName(world), &error,
                     here ? editor.cursorRow : -1, here ? editor.cursorCol : -1)) {
    editor.resume(((here ? "Not from here: " : "Cannot play: ") + error).c_str());
    return;
  }
  WorldId next = nextWorldThroughDoor(world);
  if (next != world && std::string(worldFileName(next)) != worldFileName(world)) {
    const std::string nextStem = worldFileStem(system.paths, next).string();
    for (const char* ext : kLevelExts)
      copyLevelFile(nextStem + ext, dir + "/" + worldFileName(next) + ext);
  }
  // The test's folder alone: no stand-in of the run's may take its place.
  levelDir_ = system.paths.levelDir;
  sources_ = system.paths.sources;
  system.paths.sources = nullptr;
  system.paths.levelDir = playDir_;
  parts.inputSource->dropPending();
  if (!frontEndReady_) {
    *parts.frontEnd = FrontEnd(parts.playState, parts.level, parts.renderHost, parts.sounds,
                               parts.music, &frontEndMode, parts.input, &paused, parts.system);
    frontEndReady_ = 1;
  }
  paused = 0;
  playWorld_ = world;
  escapeWas_ = 1;  // the Enter that started it is no Escape, but a held Escape must be let go
  parts.frontEnd->startGame(world, -1, 3, 0);
  // Enter is still down from asking for the test: the game must not take it
  // for its pause key, just as a held Enter pauses once however long it is held.
  parts.playState->enterLatch = 1;
  editor.playing = 1;
  ++editor.playTests;
}

void Shell::stopPlayTest(const char* why) {
  EditorScreen& editor = activeEditor();
  if (parts.music->currentTrack >= 0) parts.music->stopMusic(parts.music->currentTrack);
  parts.system->paths.levelDir = levelDir_;
  parts.system->paths.sources = sources_;
  paused = 0;
  editor.playing = editor.trace.playing = 0;
  editor.resume(why);
}

void Shell::takeDroppedWorld(const char* path) {
  // The same file dropped again right after being asked about is the yes.
  bool replace = std::strcmp(askedDrop_, path) == 0;
  askedDrop_[0] = '\0';
  const char* again = parts.system->filesThroughPage() ? "take it in again" : "drop it again";
  ImportResult result = importWorld(parts.system->paths.saveDir, path, replace, again);
  if (result.outcome == ImportOutcome::AskFirst)
    std::snprintf(askedDrop_, sizeof askedDrop_, "%s", path);
  reportLine("%s", result.message.c_str());
  sayOnWorldsPage(result.message, result.outcome == ImportOutcome::Refused ||
                                      result.outcome == ImportOutcome::AskFirst);
}

void Shell::exportFromPage() {
  SettingsScreen& settings = *parts.settings;
  settings.exportRequested = 0;
  ShellSystem& system = *parts.system;
  std::string written, why;
  if (!system.filesThroughPage()) {
    bool ok = exportWorld(system.paths.saveDir, settings.editWorld, &written, &why);
    reportLine("%s", ok ? ("exported to " + written).c_str() : why.c_str());
    sayOnWorldsPage(ok ? "Exported to " + written : why, !ok);
    return;
  }
  // The browser's player reaches no folder of ours: the copy is made in a
  // scratch folder, handed over as a download and removed, so every
  // download has the world's own name and nothing piles up in the browser.
  std::filesystem::path scratch;
  if (!makeRunFolder("mirewade-export", &scratch)) {
    reportLine("cannot export: no folder for the copy");
    sayOnWorldsPage("Cannot export: no folder for the copy", true);
    return;
  }
  bool ok = exportWorldTo(scratch.c_str(), system.paths.saveDir, settings.editWorld, &written, &why);
  std::string name = written.substr(written.find_last_of('/') + 1);
  if (ok) system.offerDownload(written.c_str(), name.c_str());
  removeRunFolder(scratch);
  if (!ok) reportLine("%s", why.c_str());
  sayOnWorldsPage(ok ? "Downloading " + name : why, !ok);
}

void Shell::importFromPage() {
  parts.settings->importRequested = 0;
  parts.system->pickFile();
  sayOnWorldsPage("Choose a world's .txt in the browser", false);
}

void Shell::sayOnWorldsPage(const std::string& text, bool warn) {
  SettingsScreen* settings = parts.settings;
  if (settings == nullptr || !settings->open) return;
  // The panel holds 48 letters: the end of the message says the most.
  settings->comeBack(text.size() > 48 ? ("..." + text.substr(text.size() - 45)).c_str()
                                      : text.c_str());
  settings->warning = warn ? 1 : 0;
}

void Shell::checkYourWorld() {
  SettingsScreen& settings = *parts.settings;
  DataPaths& paths = parts.system->paths;
  static WorldSources yours;
  yours = WorldSources();
  useYourWorlds(paths.saveDir, &yours);
  DataPaths probe = paths;
  probe.sources = &yours;
  std::string refusal = missingWorldFiles(probe, settings.editWorld);
  if (!refusal.empty()) {
    settings.playRequested = 0;
    reportLine("%s", refusal.c_str());
    sayOnWorldsPage(refusal, true);
    return;
  }
  settings.playRequested = 2;
  settings.close();
}

void Shell::playYourWorlds() {
  SettingsScreen& settings = *parts.settings;
  settings.playRequested = 0;
  DataPaths& paths = parts.system->paths;
  static WorldSources yours;
  if (!yoursPlaying_) gameSources_ = paths.sources;
  yours = gameSources_ != nullptr ? *gameSources_ : WorldSources();
  useYourWorlds(paths.saveDir, &yours);
  paths.sources = &yours;
  yoursPlaying_ = 1;
  paused = 0;
  parts.inputSource->dropPending();
  parts.frontEnd->startGame(settings.editWorld, -1, 3, 0);
  // Enter chose the row: the game must not take it for its pause key.
  parts.playState->enterLatch = 1;
}

void Shell::endYourWorlds() {
  parts.system->paths.sources = gameSources_;
  yoursPlaying_ = 0;
}

void Shell::openWorldsEditor() {
  SettingsScreen& settings = *parts.settings;
  settings.editRequested = 0;
  if (parts.worldsEditor == nullptr || parts.gameBehind == nullptr) return;
  EditorScreen& editor = *parts.worldsEditor;
  const DataPaths& paths = parts.system->paths;
  int32_t world = settings.editWorld;
  std::string file = ownWorldPath(paths, world);
  std::string dir = file.substr(0, file.find_last_of('/'));
  if (!makeFolders(dir)) {
    settings.comeBack(("Cannot make the folder " + dir).c_str());
    settings.warning = 1;
    return;
  }
  // A fresh editor each time, copied from a blank one: the screen is too big
  // for a temporary on the browser's stack.
  static const EditorScreen blank;
  editor = blank;
  editor.inGame = 1;
  struct stat info;
  bool yours = stat(file.c_str(), &info) == 0;
  std::string error;
  bool opened = false;
  if (yours || settings.editFromEmpty) {
    opened = editor.open(file.c_str(), worldInfo(world).name, 0, 0, &error);
    editor.askWorldFixed = 1;
  } else {
    std::string seedPath =
        (paths.dataDir / "sources" / worldInfo(world).name).string() + ".txt";
    FileBytes seed;
    if (!seed.load(seedPath.c_str(), kMaxSeedSource)) {
      error = seedPath + ": cannot read the game's own world";
    } else {
      std::string text(reinterpret_cast<const char*>(seed.data), seed.size);
      opened = editor.openCopy(file.c_str(), text, seedPath.c_str(), &error);
    }
  }
  if (!opened) {
    reportLine("%s", error.c_str());
    // The panel holds 48 letters: the end of the message says what is wrong.
    settings.comeBack(error.size() > 48 ? ("..." + error.substr(error.size() - 45)).c_str()
                                        : error.c_str());
    settings.warning = 1;
    return;
  }
  parts.gameBehind->take(parts, {frontEndMode, paused, lastMode, runFrames});
  editorOver = 1;
  editor.start(parts.renderHost, parts.inputSource, parts.system);
  if (parts.automation != nullptr) parts.automation->sources.editor = &editor.trace;
}

void Shell::closeWorldsEditor() {
  EditorScreen& editor = *parts.worldsEditor;
  ShellGameValues values = parts.gameBehind->restore(parts);
  frontEndMode = values.frontEndMode;
  paused = values.paused;
  lastMode = values.lastMode;
  runFrames = values.runFrames;
  // A play-test gave the synthesiser its tunes.
  if (editor.playTests > 0) parts.music->reloadOutput();
  if (parts.automation != nullptr) parts.automation->sources.editor = nullptr;
  editorOver = 0;
  parts.inputSource->dropPending();
  parts.settings->comeBack(editor.saves > 0 ? "Back from the level editor: your world is saved"
                                            : "Back from the level editor");
}

Shell::~Shell() { removeRunFolder(playDir_); }
