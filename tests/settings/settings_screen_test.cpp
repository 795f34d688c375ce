// The settings screen's rules, pass by pass, with physical keys set by the
// test: F1 opens it only on a fresh press, a key learnt for one control is
// taken from any other that had it (and said so), pad buttons likewise, the
// volumes stay within 0..100 with a test sound for the effects, and the file
// is written once, on closing, only when something changed.
#include "settings/settings_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/headless/headless_backends.h"
#include "platform/sdl/sdl_input.h"

namespace {

// The row of a page (counting its row of tabs as 0) that edits `field`, or
// does `deed`.
int32_t rowOf(int32_t page, int32_t field, int32_t deed = DeedNone) {
  const SettingsPageRows& rows = settingsPageRows(page);
  for (int32_t r = 0; r < rows.count; ++r) {
    if (field >= 0 ? rows.rows[r].field == field : rows.rows[r].deed == deed) return r + 1;
  }
  return -1;
}

class RawFake : public InputSource {
 public:
  RawInput raw = {};
  int dropped = 0;
  bool openKeyboard() override { return true; }
  bool openJoystick(int, int, int, int, int) override { return false; }
  bool readKeyboard(uint8_t keys[256]) override {
    std::memset(keys, 0, 256);
    return true;
  }
  bool readJoystick(JoyState*) override { return false; }
  void readRaw(RawInput* out) override { *out = raw; }
  void dropPending() override { ++dropped; }
};

class TargetFake : public SettingsTarget {
 public:
  int keys = 0, sound = 0, display = 0, testSounds = 0, saves = 0;
  Settings saved;
  SettingsMask savedMask = 0;
  int32_t fullScreen = 1;  // as F11 or --windowed left the display
  bool refuse = false;     // the file cannot be written
  void applyKeys(const Settings&) override { ++keys; }
  void applySound(const Settings&) override { ++sound; }
  void applyDisplay(const Settings&) override { ++display; }
  void playTestSound() override { ++testSounds; }
  int32_t fullScreenNow() override { return fullScreen; }
  int32_t largestWindowScale() override { return 3; }
  bool save(const Settings& s, SettingsMask changed) override {
    ++saves;
    saved = s;
    savedMask = changed;
    return !refuse;
  }
};

class SettingsScreenRules : public ::testing::Test {
 protected:
  SettingsScreenRules() {
    host.takeWindow(&device);
    screen.start(&host, &input, &target, sdlKeyNames(), Settings());
  }
  // One pass with exactly these physical keys (and pad buttons) down.
  void pass(std::vector<int> keys, uint32_t buttons = 0) {
    std::memset(&input.raw, 0, sizeof input.raw);
    for (int k : keys) input.raw.keys[k] = 1;
    input.raw.padButtons = buttons;
    if (screen.takesPass()) {
      screen.runPass();
    } else {
      screen.checkOpen();
    }
  }
  void tap(int key, int times = 1) {
    for (int i = 0; i < times; ++i) {
      pass({key});
      pass({});
    }
  }
  void openScreen() {
    pass({SDL_SCANCODE_F1});
    ASSERT_EQ(screen.open, 1);
    pass({});
  }

  BlankDevice device;
  RenderHost host;
  RawFake input;
  TargetFake target;
  SettingsScreen screen;
};

TEST_F(SettingsScreenRules, OpensOnAFreshF1AndHandsThePassBackOnceEscapeIsLetGo) {
  pass({SDL_SCANCODE_F1});
  EXPECT_EQ(screen.open, 1);
  pass({SDL_SCANCODE_F1});  // still held: does not close it
  EXPECT_EQ(screen.open, 1);
  pass({SDL_SCANCODE_ESCAPE});
  EXPECT_EQ(screen.closing, 1);
  EXPECT_TRUE(screen.takesPass()) << "Escape still down: the pass is the screen's";
  input.raw.keys[SDL_SCANCODE_ESCAPE] = 0;
  EXPECT_FALSE(screen.takesPass());
  EXPECT_EQ(screen.open, 0);
  EXPECT_EQ(input.dropped, 1) << "keys pressed on the screen never reach the game";
  EXPECT_EQ(target.saves, 0) << "nothing changed, nothing written";
  pass({SDL_SCANCODE_F1});
  EXPECT_EQ(screen.open, 1) << "opens again on the next press";
}

TEST_F(SettingsScreenRules, AKeyLearntForOneControlIsTakenFromTheOther) {
  const struct {
    const char* what;
    int control;  // row - 1 on the keys page
    int column;   // first or second key
    int key;      // pressed
    int loser;    // control that had it, -1 none
    bool bare;    // the loser is left with no key: a warning
    const char* said;
  } cases[] = {
      {"a free key", ControlJump, 0, SDL_SCANCODE_W, -1, false, "jump is now W"},
      {"taken from up", ControlJump, 0, SDL_SCANCODE_UP, ControlUp, true, "up has no key left"},
      {"second key", ControlAct, 1, SDL_SCANCODE_LCTRL, -1, false, "act is now Left Ctrl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    screen.settings = Settings();
    openScreen();
    tap(SDL_SCANCODE_DOWN, c.control + 1);
    if (c.column == 1) tap(SDL_SCANCODE_RIGHT);
    tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(screen.capture, CaptureKey);
    tap(c.key);
    EXPECT_EQ(screen.capture, CaptureNone);
    EXPECT_EQ(screen.settings.keys[c.control][c.column], c.key);
    if (c.column == 1) {
      EXPECT_EQ(screen.settings.keys[c.control][0], Settings().keys[c.control][0]);
    }
    if (c.loser >= 0) {
      EXPECT_NE(screen.settings.keys[c.loser][0], c.key);
      EXPECT_NE(screen.settings.keys[c.loser][1], c.key);
    }
    EXPECT_EQ(screen.warning, c.bare ? 1 : 0);
    EXPECT_NE(std::string(screen.message).find(c.said), std::string::npos) << screen.message;
    tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(screen.takesPass());
    EXPECT_EQ(target.saved.keys[c.control][c.column], c.key) << "written on closing";
  }
}

TEST_F(SettingsScreenRules, CaptureRefusesF1AndEscapeKeepsTheOldKey) {
  openScreen();
  tap(SDL_SCANCODE_DOWN, ControlJump + 1);
  tap(SDL_SCANCODE_RETURN);
  tap(SDL_SCANCODE_F1);
  EXPECT_EQ(screen.capture, CaptureKey) << "still waiting";
  EXPECT_EQ(screen.open, 1) << "F1 does not close the screen while it waits";
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(screen.capture, CaptureNone);
  EXPECT_EQ(screen.open, 1);
  EXPECT_EQ(screen.closing, 0);
  EXPECT_EQ(screen.settings.keys[ControlJump][0], SDL_SCANCODE_SPACE);
  // Delete cannot leave a control with no key; on the second key it clears it.
  tap(SDL_SCANCODE_DELETE);
  EXPECT_EQ(screen.settings.keys[ControlJump][0], SDL_SCANCODE_SPACE);
  EXPECT_EQ(screen.warning, 1);
  tap(SDL_SCANCODE_RIGHT);
  tap(SDL_SCANCODE_RETURN);
  tap(SDL_SCANCODE_K);
  EXPECT_EQ(screen.settings.keys[ControlJump][1], SDL_SCANCODE_K);
  tap(SDL_SCANCODE_DELETE);
  EXPECT_EQ(screen.settings.keys[ControlJump][1], 0);
  // Reset gives every key back.
  tap(SDL_SCANCODE_DOWN, kControlActions);
  tap(SDL_SCANCODE_RETURN);
  EXPECT_EQ(std::memcmp(screen.settings.keys, Settings().keys, sizeof Settings().keys), 0);
}

TEST_F(SettingsScreenRules, PadButtonsAreLearntAndTakenFromTheButtonThatHadThem) {
  openScreen();
  tap(SDL_SCANCODE_RIGHT);  // the pad page
  ASSERT_EQ(screen.page, PagePad);
  tap(SDL_SCANCODE_DOWN, 2);  // game button 1: jump
  tap(SDL_SCANCODE_RETURN);
  EXPECT_EQ(screen.capture, CapturePad);
  pass({}, 1u << SDL_CONTROLLER_BUTTON_A);
  pass({});
  EXPECT_EQ(screen.settings.padButtons[1], SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(screen.settings.padButtons[0], -1) << "button 0 had a: it lost it";
  EXPECT_EQ(screen.warning, 1);
  // The pad drives the screen too: d-pad down, A to choose, B to close.
  pass({}, 1u << SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  pass({});
  EXPECT_EQ(screen.item, 3);
  pass({}, 1u << SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(screen.closing, 1);
  pass({});
  EXPECT_EQ(target.saved.padButtons[1], SDL_CONTROLLER_BUTTON_A);
}

// The pad alone reaches the screen (Back or Guide, never a game button) and
// moves its stick: each direction cycles through both sticks' axes, turned
// round or not, applied at once.
TEST_F(SettingsScreenRules, ThePadOpensTheScreenAndTheStickRowsCycleThroughTheAxes) {
  pass({}, 1u << SDL_CONTROLLER_BUTTON_BACK);
  ASSERT_EQ(screen.open, 1);
  pass({}, 1u << SDL_CONTROLLER_BUTTON_BACK);  // still held: does not close it
  EXPECT_EQ(screen.closing, 0);
  pass({});
  tap(SDL_SCANCODE_RIGHT);
  ASSERT_EQ(screen.page, PagePad);
  tap(SDL_SCANCODE_DOWN, rowOf(PagePad, FieldStick0));
  int applied = target.keys;
  tap(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(screen.settings.stick[StickHorizontal], StickLeftXTurned);
  tap(SDL_SCANCODE_LEFT, 2);
  EXPECT_EQ(screen.settings.stick[StickHorizontal], StickRightYTurned) << "wraps round";
  EXPECT_EQ(target.keys, applied + 3) << "each change applied at once";
  tap(SDL_SCANCODE_DOWN);
  tap(SDL_SCANCODE_RETURN);
  EXPECT_EQ(screen.settings.stick[StickVertical], StickLeftYTurned);
  EXPECT_NE(std::string(screen.message).find("up/down is now -left-y"), std::string::npos)
      << screen.message;
  // Back and Guide cannot be given to a game button.
  tap(SDL_SCANCODE_UP, 3);
  tap(SDL_SCANCODE_RETURN);
  ASSERT_EQ(screen.capture, CapturePad);
  for (int button : {SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_GUIDE}) {
    pass({}, 1u << button);
    pass({});
    EXPECT_EQ(screen.capture, CapturePad) << button;
    EXPECT_EQ(screen.warning, 1) << button;
  }
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(screen.settings.padButtons[3], Settings().padButtons[3]);
  pass({}, 1u << SDL_CONTROLLER_BUTTON_GUIDE);
  EXPECT_EQ(screen.closing, 1) << "Guide closes it as F1 does";
  pass({});
  EXPECT_EQ(screen.open, 0);
  EXPECT_EQ(target.saved.stick[StickHorizontal], StickRightYTurned);
  EXPECT_EQ(target.saved.stick[StickVertical], StickLeftYTurned);
  // The reset row gives the stick back with the buttons.
  pass({}, 1u << SDL_CONTROLLER_BUTTON_GUIDE);
  ASSERT_EQ(screen.open, 1);
  pass({});
  ASSERT_EQ(screen.page, PagePad) << "it opens on the page it was closed on";
  tap(SDL_SCANCODE_DOWN, rowOf(PagePad, -1, DeedResetPad));
  tap(SDL_SCANCODE_RETURN);
  EXPECT_EQ(screen.settings.stick[StickHorizontal], StickLeftX);
  EXPECT_EQ(screen.settings.stick[StickVertical], StickLeftY);
}

TEST_F(SettingsScreenRules, VolumesStepWithinTheirRangeAndTheEffectsPlayATestSound) {
  openScreen();
  tap(SDL_SCANCODE_RIGHT, 2);
  ASSERT_EQ(screen.page, PageSound);
  tap(SDL_SCANCODE_DOWN);
  tap(SDL_SCANCODE_RIGHT);  // already 100
  EXPECT_EQ(screen.settings.musicVolume, 100);
  tap(SDL_SCANCODE_LEFT, 12);
  EXPECT_EQ(screen.settings.musicVolume, 0);
  EXPECT_EQ(target.testSounds, 0) << "music changes play no effect";
  tap(SDL_SCANCODE_DOWN);
  tap(SDL_SCANCODE_LEFT, 3);
  EXPECT_EQ(screen.settings.effectsVolume, 70);
  EXPECT_EQ(target.testSounds, 3);
  EXPECT_EQ(target.sound, 13) << "each change applied at once";
  // Held, Left acts at once and again after 10 passes.
  for (int i = 0; i < 9; ++i) pass({SDL_SCANCODE_LEFT});
  EXPECT_EQ(screen.settings.effectsVolume, 60);
  for (int i = 0; i < 3; ++i) pass({SDL_SCANCODE_LEFT});
  EXPECT_EQ(screen.settings.effectsVolume, 50);
  pass({});
  tap(SDL_SCANCODE_F1);
  EXPECT_EQ(target.saves, 1);
  EXPECT_EQ(target.saved.musicVolume, 0);
  EXPECT_EQ(target.saved.effectsVolume, 50);
  EXPECT_EQ(target.savedMask, settingBit(FieldMusicVolume) | settingBit(FieldEffectsVolume))
      << "only what the player changed goes to the file";
}

// A window the player did not choose here (--windowed, F11) is shown on the
// display row but never handed to the file; a save that failed is tried
// again, with the same changes, at the next closing.
TEST_F(SettingsScreenRules, OnlyThePlayersChangesOnTheScreenAreSaved) {
  target.fullScreen = 0;
  target.refuse = true;
  openScreen();
  EXPECT_EQ(screen.settings.fullScreen, 0);
  tap(SDL_SCANCODE_PAGEDOWN, 2);
  ASSERT_EQ(screen.page, PageSound);
  tap(SDL_SCANCODE_DOWN);
  tap(SDL_SCANCODE_LEFT);
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(target.saves, 1);
  EXPECT_EQ(target.savedMask, settingBit(FieldMusicVolume));
  EXPECT_STREQ(screen.message, "The settings could not be saved");
  pass({});
  target.refuse = false;
  openScreen();
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(target.saves, 2) << "the change that was not saved is tried again";
  EXPECT_EQ(target.savedMask, settingBit(FieldMusicVolume));
  pass({});
  openScreen();
  tap(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(target.saves, 2) << "saved: nothing is left to write";
}

TEST_F(SettingsScreenRules, DisplayRowsCycleThroughTheirChoices) {
  openScreen();
  tap(SDL_SCANCODE_LEFT, 2);  // tabs wrap round to the worlds page, then display
  ASSERT_EQ(screen.page, PageDisplay);
  tap(SDL_SCANCODE_DOWN);
  tap(SDL_SCANCODE_RETURN);
  EXPECT_EQ(screen.settings.fullScreen, 0);
  tap(SDL_SCANCODE_DOWN);
  std::vector<int> scales;
  for (int i = 0; i < 4; ++i) {
    tap(SDL_SCANCODE_RIGHT);
    scales.push_back(screen.settings.windowScale);
  }
  EXPECT_EQ(scales, (std::vector<int>{1, 2, 3, 0})) << "whole multiples that fit, then fit";
  tap(SDL_SCANCODE_DOWN);
  tap(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(screen.settings.counter, CounterFrames);
  tap(SDL_SCANCODE_RIGHT);
  EXPECT_EQ(screen.settings.counter, CounterTimer);
  EXPECT_EQ(target.display, 5) << "the counter needs no display change";
}

// In the browser the worlds page ends with a row that opens the page's file
// picker; on the desktop, where a file is dropped on the window, it ends
// with the export and nothing asks for a picker.
TEST_F(SettingsScreenRules, OnlyAPageThatPicksFilesOffersToTakeAWorldIn) {
  for (int32_t picks : {0, 1}) {
    SCOPED_TRACE(picks);
    screen.picksFiles = picks;
    openScreen();
    for (int i = 0; i < kSettingsPages && screen.page != PageWorlds; ++i) tap(SDL_SCANCODE_PAGEUP);
    ASSERT_EQ(screen.page, PageWorlds);
    tap(SDL_SCANCODE_DOWN, screen.rowCount() - 1 - screen.item);
    ASSERT_NE(screen.currentRow(), nullptr);
    EXPECT_EQ(screen.currentRow()->deed, picks ? DeedImportWorld : DeedExportWorld);
    tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(screen.importRequested, picks);
    screen.importRequested = 0;
    tap(SDL_SCANCODE_ESCAPE);
    ASSERT_EQ(screen.open, 0);
  }
}

// The worlds page chooses a world (round the eleven) and how a new one
// starts, and Enter on its last row asks the shell for the level editor; back
// from it, the Escape that left the editor does not close the screen too.
TEST_F(SettingsScreenRules, WorldsPageAsksForTheEditorAndTakesThePlayerBack) {
  openScreen();
  tap(SDL_SCANCODE_PAGEUP);
  ASSERT_EQ(screen.page, PageWorlds);
  tap(SDL_SCANCODE_DOWN);
  tap(SDL_SCANCODE_LEFT);
  EXPECT_EQ(screen.editWorld, kEditableWorlds - 1) << "the store, round from the dirt";
  tap(SDL_SCANCODE_RIGHT, 3);
  EXPECT_EQ(screen.editWorld, 2);
  tap(SDL_SCANCODE_DOWN);
  tap(SDL_SCANCODE_RETURN);
  EXPECT_EQ(screen.editFromEmpty, 1);
  EXPECT_EQ(screen.editRequested, 0);
  tap(SDL_SCANCODE_DOWN);
  pass({SDL_SCANCODE_RETURN});
  EXPECT_EQ(screen.editRequested, 1);
  EXPECT_EQ(target.saves, 0) << "nothing of the settings changed";

  // The editor left with Escape, still held as the screen comes back.
  std::memset(&input.raw, 0, sizeof input.raw);
  input.raw.keys[SDL_SCANCODE_ESCAPE] = 1;
  screen.comeBack("Back from the level editor");
  EXPECT_EQ(screen.editRequested, 0);
  pass({SDL_SCANCODE_ESCAPE});
  pass({SDL_SCANCODE_ESCAPE});
  EXPECT_EQ(screen.closing, 0) << "the held Escape is the editor's";
  EXPECT_STREQ(screen.message, "Back from the level editor");
  pass({});
  pass({SDL_SCANCODE_ESCAPE});
  EXPECT_EQ(screen.closing, 1);
  pass({});
  EXPECT_EQ(screen.open, 0);
}

}  // namespace

// Every page's rows agree with the settings file: a row edits a setting the
// file names (or one of the worlds page's own choices), an adjustable row
// changes exactly its own setting, and the file gives that value back.
TEST_F(SettingsScreenRules, EveryRowEditsASettingTheFileKeeps) {
  openScreen();
  const KeyNames& names = sdlKeyNames();
  SettingsMask covered = 0;
  for (int32_t page = 0; page < kSettingsPages; ++page) {
    const SettingsPageRows& rows = settingsPageRows(page);
    ASSERT_GT(rows.count, 0) << page;
    for (int32_t r = 0; r < rows.count; ++r) {
      const SettingsRow& row = rows.rows[r];
      SCOPED_TRACE(row.label);
      bool own = row.field == ScreenWorld || row.field == ScreenFromEmpty;
      bool setting = row.field >= 0 && row.field < kSettingFields;
      EXPECT_TRUE(own || setting || (row.kind == RowAction && row.field == -1));
      if (setting) {
        char name[32];
        settingName(row.field, name, sizeof name);
        EXPECT_NE(name[0], '\0');
        EXPECT_EQ(covered & settingBit(row.field), 0u) << "one row a setting";
        covered |= settingBit(row.field);
      }
      EXPECT_EQ(row.kind == RowKey, setting && row.field < FieldPadButton0);
      EXPECT_EQ(row.kind == RowPadButton,
                setting && row.field >= FieldPadButton0 && row.field < FieldStick0);
      if (row.kind != RowCycle && row.kind != RowSlider) continue;
      screen.page = page;
      screen.item = r + 1;
      Settings before = screen.settings;
      int32_t world = screen.editWorld, fromEmpty = screen.editFromEmpty;
      tap(SDL_SCANCODE_LEFT);
      ASSERT_EQ(screen.page, page) << "a row's Left never leaves the page";
      SettingsMask changed = settingsThatDiffer(screen.settings, before);
      if (own) {
        EXPECT_EQ(changed, 0u);
        EXPECT_NE(screen.editWorld * 2 + screen.editFromEmpty, world * 2 + fromEmpty);
        continue;
      }
      EXPECT_EQ(changed, settingBit(row.field));
      static char text[16384];
      ASSERT_TRUE(formatSettings(screen.settings, names, text, sizeof text));
      Settings read;
      EXPECT_EQ(parseSettings(text, static_cast<uint32_t>(std::strlen(text)), names, "t.ini",
                              nullptr, &read),
                0);
      EXPECT_EQ(settingsThatDiffer(read, screen.settings), 0u) << text;
    }
  }
  // Every control's keys, the pad's game buttons, the stick, the sound and the display.
  for (int32_t field : {int32_t{FieldKey0}, int32_t{FieldMusicVolume}, int32_t{FieldCounter}})
    EXPECT_NE(covered & settingBit(field), 0u) << field;
}
