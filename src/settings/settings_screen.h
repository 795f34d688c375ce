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

// What a row of a page is and how Left/Right and Enter work it.
enum SettingsRowKind : int32_t {
  RowKey,        // a control's two keys: Left/Right pick one, Enter waits for a new key
  RowPadButton,  // the pad button for a game button: Enter waits for a new one
  RowCycle,      // Left/Right (and Enter) step through the values, round
  RowSlider,     // Left/Right move by the row's step and stop at the ends
  RowAction,     // Enter does the row's deed
};

// What a row does once its value changed, or on Enter for an action row.
enum SettingsRowDeed : int32_t {
  DeedNone,
  DeedApplyKeys,     // the input backends take the keys and buttons
  DeedApplyStick,    // and the stick, which is said
  DeedApplySound,    // the mixer takes the volumes
  DeedSoundTest,     // and the effects volume is heard
  DeedApplyDisplay,  // the window takes the display
  DeedChooseWorld,   // the worlds page's world changed
  DeedResetKeys,     // every key back to the game's own
  DeedResetPad,      // every pad button and the stick back
  DeedOpenEditor,    // the level editor, on the world chosen
  DeedPlayYours,     // a game of the player's worlds, from the one chosen
  DeedExportWorld,   // the world chosen, as its source, to the exports folder
  DeedImportWorld,   // a world's source, from a file the player picks on the page
};

// The worlds page's own choices, which the settings file never holds: they
// are numbered after the file's settings.
enum SettingsScreenValue : int32_t {
  ScreenWorld = kSettingFields,
  ScreenFromEmpty,
};

// One row of a page: its label, its kind, the setting it edits (a
// SettingField, a SettingsScreenValue, or -1), its step, its deed, and for
// a value shown as a word, the words (one a value from the lowest).
struct SettingsRow {
  const char* label;
  int32_t kind;
  int32_t field;
  int32_t step;
  int32_t deed;
  const char* const* words;
};

struct SettingsPageRows {
  const SettingsRow* rows;
  int32_t count;
};
// The rows of a page, below its row of page tabs. The worlds page's last
// row, taking a world in from a picked file, is only where the game can
// open a file picker (the browser); the desktop takes a file dropped on it.
const SettingsPageRows& settingsPageRows(int32_t page, bool picksFiles = false);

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
  // The shell's cue to start a game of the player's worlds at editWorld:
  // 1 asked (the shell checks the world can be played, then closes the
  // screen), 2 to start on the game's next pass.
  int32_t playRequested = 0;
  int32_t exportRequested = 0;  // the shell's cue to export editWorld
  int32_t importRequested = 0;  // the shell's cue to open the page's file picker
  // Set by the shell in the browser: files come and go through the page.
  int32_t picksFiles = 0;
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
  // Closes the screen, saving what changed; it stays until its key is let go.
  void close();

  // Over play, in the top right corner, when the settings ask for it.
  void drawCounter(int64_t runFrames);
  // For other captions in the screen's letters: started, its key names,
  // and its font and panel pictures (loaded on first use).
  bool ready() const { return host_ != nullptr; }
  const KeyNames& keyNames() const { return names_; }
  void screenPictures(TextureSlot* font, TextureSlot* panel) {
    loadPictures();
    *font = font_;
    *panel = panel_;
  }

  int32_t rowCount() const;
  // The page's row the cursor is on; nullptr on the row of page tabs.
  const SettingsRow* currentRow() const;
  // Reads the navigation from raw input, with edges and key repeat.
  void readNavigation(const RawInput& raw, bool pressed[kSettingsNavs]);
  void handle(const RawInput& raw, const bool pressed[kSettingsNavs]);
  void draw();

 private:
  void change(int32_t step);  // Left/Right on a row
  void choose();              // Enter on a row
  // The value a row edits, and the values it may take.
  int32_t* valueOf(const SettingsRow& row);
  void rangeOf(const SettingsRow& row, int32_t* low, int32_t* high);
  void afterChange(const SettingsRow& row);
  void doDeed(int32_t deed);
  void rowValueText(const SettingsRow& row, char* out, int size);
  void drawKeyColumns(const SettingsRow& row, int32_t y, bool chosen, uint32_t shown);
  void drawGauge(int32_t volume, int32_t y, bool chosen, uint32_t shown);
  void clearKey();
  void bindKey(int32_t action, int32_t slot, int32_t key);
  void bindPadButton(int32_t gameButton, int32_t physical);
  void takeCapture(const RawInput& raw);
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
