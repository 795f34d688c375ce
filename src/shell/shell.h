// The application shell: start-up in its fixed order, the main loop with one
// message per pass and the 30 ms period, the focus handling and the display
// toggle. Owns the shell-wide values; the long-lived objects are given to it.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

#include "frontend/front_end_mode.h"
#include "platform/renderer.h"
#include "shell/shell_system.h"

class PlayState;
class SoundBank;
class MusicPlayer;
class Level;
class FrontEnd;
class InputState;
class InputSource;
class SoundOutput;
class MusicOutput;
class ScriptInputSource;
class Automation;
class InputRecorder;
class SettingsScreen;
class EditorScreen;
class GameSnapshot;
struct WorldSources;

struct ShellParts {
  PlayState* playState = nullptr;
  SoundBank* sounds = nullptr;
  MusicPlayer* music = nullptr;
  RenderHost* renderHost = nullptr;
  Level* level = nullptr;
  FrontEnd* frontEnd = nullptr;
  InputState* input = nullptr;
  ShellSystem* system = nullptr;
  InputSource* inputSource = nullptr;
  RenderDevice* device = nullptr;
  SoundOutput* soundOutput = nullptr;
  MusicOutput* musicOutput = nullptr;
  ScriptInputSource* script = nullptr;  // set when an input script drives the run
  Automation* automation = nullptr;     // trace, screenshots, pass limit
  InputRecorder* recorder = nullptr;    // set when a played run is recorded
  SettingsScreen* settings = nullptr;   // F1: the settings screen over the game
  EditorScreen* editor = nullptr;       // --edit: the level editor has every pass
  // The level editor the settings screen opens over the game (not with --edit).
  EditorScreen* worldsEditor = nullptr;
  // The game behind that editor, kept while it is open (too big for a stack).
  GameSnapshot* gameBehind = nullptr;
};

// Where the player's own source of `world` lives: the worlds folder beside
// their saves.
std::string ownWorldPath(const DataPaths& paths, int32_t world);

class Shell {
 public:
  int32_t frontEndMode = ModeTitleMenu;  // a FrontEndMode
  int32_t paused = 0;
  int32_t windowed = 0;
  int32_t firstFocus = 1;
  static constexpr uint32_t framePeriodMs = 30;
  TextureSlot pauseOverlay = 0;

  ShellParts parts;
  int32_t startWindowed = 0;  // --windowed
  int32_t startWorld = -1;    // --world: skip the front end
  // Why the run cannot start (a level named on the command line that cannot
  // be played); shown in the window and on the terminal. Empty: none.
  std::string refusal;
  // Passes of play since the game began, not counting the pause: the
  // counter speedrunners may show in the corner. Read by nothing of the game.
  int64_t runFrames = 0;
  int64_t currentPass = 0;           // the main loop's pass, for shots of a loading picture
  int32_t lastMode = ModeTitleMenu;  // frontEndMode at the end of the previous pass
  int32_t settingsPass = 0;          // 1 while the settings screen has the pass
  int32_t editorOver = 0;            // 1 while the settings screen's level editor has the pass

  explicit Shell(const ShellParts& parts);
  // 0 when the loop may run; otherwise the exit status of a failed start-up.
  int startUp();
  // Runs until the quit message (its exit code) or the pass limit (0).
  int runMainLoop();
  void runFrame();
  // Counts a pass of play for the run counter and draws it if it is shown.
  void countRunFrame();
  void handleMessage(const ShellMessage& message);
  // The keys over a loading picture, from the settings screen's settings
  // (the player's, as changed on it).
  void captionLoadingPicture(int32_t world);
  // Counts the pass and the secret areas the player's body is in.
  void tallyPlayPass();
  // The pause key and the way to the settings, under the pause picture's word.
  void captionPausePicture();
  void toggleDisplayMode();

  // The editor's pass: the editor itself, or a pass of its level in play.
  void runEditorPass();
  // Play-testing the edited level: its compiled files in a folder of their
  // own, played as a game started with --world; Escape (or the game leaving
  // play, or the world) brings the editor back as it was.
  void startPlayTest();
  void stopPlayTest(const char* why);
  // The settings screen's way to the level editor: the game behind is kept
  // whole (its records, pictures and tune) and given back on leaving, as if
  // the editor had never been open.
  void openWorldsEditor();
  // The worlds page's game of the player's own worlds: from the world chosen,
  // with 3 lives and its tune, each world of theirs standing in for the
  // game's own, never saved; the title gives the game's own worlds back.
  void playYourWorlds();
  // Whether the world chosen can be played (its source compiles): the
  // screen then closes for the game, or says why not.
  void checkYourWorld();
  // A source dropped on the window becomes the player's world of the world
  // it says, once the compiler takes it; one of theirs is replaced only when
  // the same file is dropped again after the question.
  void takeDroppedWorld(const char* path);
  // The worlds page's export of the world chosen, to the exports folder,
  // or in the browser as a download.
  void exportFromPage();
  // The worlds page's "take one in": the page's file picker (the browser).
  void importFromPage();
  // A line on the worlds page, when the settings screen is open.
  void sayOnWorldsPage(const std::string& text, bool warn);
  void endYourWorlds();
  void closeWorldsEditor();
  EditorScreen& activeEditor() const;
  ~Shell();

 private:
  std::filesystem::path playDir_;          // the play-test's level folder, made on first use
  std::filesystem::path levelDir_;         // the run's own level folder, kept while play-testing
  const WorldSources* sources_ = nullptr;  // the run's stand-ins, kept while play-testing
  int32_t playWorld_ = -1;
  int32_t frontEndReady_ = 0;                  // the front end is built at the first play-test
  int32_t escapeWas_ = 0;                      // Escape was down at the last play-test pass
  // The dropped file a replace was asked about: copied from the drop's
  // message during a pass, so a fixed record as the message is.
  char askedDrop_[kDropPathSize] = {};
  int32_t yoursPlaying_ = 0;                   // a game of the worlds page's is in play
  const WorldSources* gameSources_ = nullptr;  // the run's stand-ins, given back at the title
};
