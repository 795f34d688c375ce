// The settings screen: opened with F1 over the title or over play, which
// stand still behind it (no frame of theirs runs while it is open), and
// closed with Escape or F1. It reads the physical keys and buttons through
// the input source, changes the player's settings and has them applied at
// once through a SettingsTarget; nothing of the front end or of play is
// touched, so traces and replays go on as if it had never been open.
#pragma once
#include <cstdint>

#include "platform/input_state.h"
#include "platform/renderer.h"
#include "settings/settings.h"

// Where the screen's changes take effect: the shell's glue to the input
// backends, the mixer, the window and the file.
class SettingsTarget {
 public:
  virtual ~SettingsTarget() = default;
  virtual void applyKeys(const Settings& settings) = 0;
  virtual void applySound(const Settings& settings) = 0;
  // Full screen or window, and the window's size.
  virtual void applyDisplay(const Settings& settings) = 0;
  virtual void playTestSound() = 0;
  // 1 when the game is full screen now (--windowed, F11 and Tab change it too).
  virtual int32_t fullScreenNow() = 0;
  // The largest whole multiple of 640x480 a window may have here.
  virtual int32_t largestWindowScale() = 0;
  // Writes the settings of `changed` to the file (if the run has one) and
  // nothing else; false when it could not be written.
  virtual bool save(const Settings& settings, SettingsMask changed) = 0;
  // 1 when the player has a world of their own for `world` (its source is
  // in their worlds folder).
  virtual int32_t worldMade(int32_t) { return 0; }
};

enum SettingsPage : int32_t {
  PageKeys,
  PagePad,
  PageSound,
  PageDisplay,
  PageWorlds,
  kSettingsPages
};

// Worlds a player can make their own of, in the game's order.
constexpr int32_t kEditableWorlds = 11;

// What a capture waits for.
enum SettingsCapture : int32_t { CaptureNone, CaptureKey, CapturePad };

// The screen's own navigation, from keys, the player's arrows and the pad.
enum SettingsNav : int32_t {
  NavUp,
  NavDown,
  NavLeft,
  NavRight,
  NavChoose,
  NavBack,
  NavClose,
  NavClear,
  NavPrevPage,
  NavNextPage,
  kSettingsNavs
};

// The game buttons a player can move on a pad, in the order the page lists them.
constexpr int kPadRows = 5;
constexpr int32_t kPadRowButtons[kPadRows] = {0, 1, 2, 3, 9};
// Then the stick's two rows (left/right, up/down), then the reset row.
constexpr int kPadStickRow = kPadRows + 1;
constexpr int kPadResetRow = kPadStickRow + kStickDirections;

class SettingsScreen {
 public:
  Settings settings;
  int32_t open = 0;
  int32_t closing = 0;  // closed, waiting for the close key to be let go
  int32_t page = PageKeys;
  int32_t item = 0;    // row of the page; 0 is the row of page tabs
  int32_t column = 0;  // keys page: the first or the second key of a control
  int32_t capture = CaptureNone;
  int32_t warning = 0;  // the message is a warning
  char message[96] = {};
  // The worlds page: the world chosen, whether a new one starts empty, and
  // the shell's cue to open the level editor on it.
  int32_t editWorld = 0;
  int32_t editFromEmpty = 0;
  int32_t editRequested = 0;
  int32_t editWorldMade =
      0;  // the player has their own of editWorld (read on a change, not per frame)

  // The pictures are loaded here, once, like every other screen's.
  void start(RenderHost* host, InputSource* input, SettingsTarget* target, const KeyNames& names,
             const Settings& current);
  // After a pass of the game has been drawn: F1 (or the pad's Back or Guide
  // button) newly down opens the screen over that picture. True when it opened.
  bool checkOpen();
  // At the start of a pass: true when the pass is the screen's (it is open,
  // or closed with its close key still held).
  bool takesPass();
  // One pass of the open screen: its keys, then its picture.
  void runPass();

  // Back from the level editor: the worlds page again, with `why` said;
  // keys still down from the editor wait to be let go.
  void comeBack(const char* why);

  // Over play, in the top right corner, when the settings ask for it.
  void drawCounter(int64_t runFrames);

  int32_t rowCount() const;
  // Reads the navigation from raw input, with edges and key repeat.
  void readNavigation(const RawInput& raw, bool pressed[kSettingsNavs]);
  void handle(const RawInput& raw, const bool pressed[kSettingsNavs]);
  void draw();

 private:
  void change(int32_t step);  // Left/Right on a row
  void choose();              // Enter on a row
  void clearKey();
  void bindKey(int32_t action, int32_t slot, int32_t key);
  void bindPadButton(int32_t gameButton, int32_t physical);
  void takeCapture(const RawInput& raw);
  void close();
  void say(bool warn, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void drawText(int32_t x, int32_t y, const char* text, uint32_t colour, bool large = false);
  void drawRows();
  void loadPictures();

  RenderHost* host_ = nullptr;
  InputSource* input_ = nullptr;
  SettingsTarget* target_ = nullptr;
  KeyNames names_;
  TextureSlot font_ = -1;
  TextureSlot panel_ = -1;
  // The settings as the screen opened, and what the player changed on it that
  // is not in the file yet: only that is written, on closing.
  Settings opened_;
  SettingsMask unsaved_ = 0;
  RawInput last_ = {};                // the raw input of the previous read, for edges
  int32_t held_[kSettingsNavs] = {};  // passes each navigation has been held
};
