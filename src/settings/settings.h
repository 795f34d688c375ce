// The player's own set-up: which physical keys stand for the game's keys,
// the music and effects volumes, and the display. Read from and written to
// a small text file (settings.ini); the game's rules never see it: the input
// layer maps keys through it onto the game's own key codes.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "platform/physical_keys.h"

// The game's keys a player can move elsewhere, in the order the file lists them.
enum ControlAction : int32_t {
  ControlLeft,
  ControlRight,
  ControlUp,
  ControlDown,
  ControlJump,
  ControlAct,
  ControlChangeBack,
  ControlPause,
  ControlTitle,
  ControlDisplay,
  kControlActions
};

constexpr int kKeysPerAction = 2;
// F1 opens the settings screen wherever the game is: never a control's key.
constexpr int32_t kSettingsScreenKey = kKeyF1;

// What is shown in the corner during play, for speedrunners.
enum CounterKind : int32_t { CounterOff, CounterFrames, CounterTimer, kCounterKinds };
// The game numbers a pad's buttons 0..31 (0 acts and chooses, 1 and 3 jump,
// 2 changes back, 9 pauses); each may come from any controller button.
constexpr int kPadButtons = 32;

// Where the pad's left/right and up/down come from: an axis of either stick,
// as it reads or turned round (code = axis * 2 + turned; axes: left stick x,
// left stick y, right stick x, right stick y).
enum StickSource : int32_t {
  StickLeftX,
  StickLeftXTurned,
  StickLeftY,
  StickLeftYTurned,
  StickRightX,
  StickRightXTurned,
  StickRightY,
  StickRightYTurned,
  kStickSources
};
enum StickDirection : int32_t { StickHorizontal, StickVertical, kStickDirections };

struct Settings {
  // Physical keys (USB usage numbers, as SDL's scancodes count them), 0 = none.
  int32_t keys[kControlActions][kKeysPerAction] = {};
  // Controller button (SDL's numbering) read as each game button; -1: none.
  int32_t padButtons[kPadButtons] = {};
  int32_t musicVolume = 100;    // percent
  int32_t effectsVolume = 100;  // percent
  int32_t mute = 0;
  int32_t fullScreen = 1;
  int32_t windowScale = 0;  // whole multiples of 640x480; 0: the largest that fits
  int32_t counter = 0;      // over play: a CounterKind
  // The pad's left/right and up/down: a StickSource each.
  int32_t stick[kStickDirections] = {StickLeftX, StickLeftY};

  Settings();  // the defaults
};

// Names of physical keys, both ways; given by the platform (SDL's own names).
struct KeyNames {
  int32_t (*code)(const char* name) = nullptr;          // 0 for an unknown name
  const char* (*name)(int32_t code) = nullptr;          // "" for a code without one
  int32_t (*button)(const char* name) = nullptr;        // -1 for an unknown name
  const char* (*buttonName)(int32_t button) = nullptr;  // "" for none
};

// Each line of the file sets one of these; a mask of them says which settings
// a copy of the game changed, so only those are written back.
enum SettingField : int32_t {
  FieldKey0 = 0,                                  // key.<action>: FieldKey0 + action
  FieldPadButton0 = FieldKey0 + kControlActions,  // pad.button-N
  FieldStick0 = FieldPadButton0 + kPadButtons,    // pad.stick-horizontal, -vertical
  FieldMusicVolume = FieldStick0 + kStickDirections,
  FieldEffectsVolume,
  FieldMute,
  FieldFullScreen,
  FieldWindowScale,
  FieldCounter,
  kSettingFields
};
using SettingsMask = uint64_t;
static_assert(kSettingFields <= 64, "one bit a setting");
constexpr SettingsMask settingBit(int32_t field) { return SettingsMask{1} << field; }
constexpr SettingsMask kEverySetting = (SettingsMask{1} << kSettingFields) - 1;

// The file's name of a setting ("music.volume", "key.jump"), into out.
void settingName(int32_t field, char* out, int size);
// Where a setting's values are in *s, and how many there are (a control's
// keys are two; every other setting one).
int32_t* settingValues(int32_t field, Settings* s, int* count);
// The values a setting may take in the file; false for a control's keys,
// which are key names rather than a range.
bool settingRange(int32_t field, int32_t* low, int32_t* high);

// The settings whose values differ between a and b.
SettingsMask settingsThatDiffer(const Settings& a, const Settings& b);
// Copies the settings of mask from `from` into *to.
void copySettings(const Settings& from, SettingsMask mask, Settings* to);

// The file's name for an action ("jump"), and the game's key code it stands for.
const char* actionName(int32_t action);
int32_t actionKeyCode(int32_t action);
// The file's name for a stick source ("left-x", "-right-y").
const char* stickSourceName(int32_t source);

// Reads settings text into *settings (which keeps its values for every line
// that is missing or bad). Each bad or unknown line is reported once on
// `report` as "FILE:LINE: ...". Returns the number of lines reported.
int parseSettings(const char* text, uint32_t size, const KeyNames& names, const char* fileName,
                  std::FILE* report, Settings* settings);
// Writes settings as text into out (size bytes); false if it does not fit.
bool formatSettings(const Settings& settings, const KeyNames& names, char* out, uint32_t size);

// The file's text with the settings of `changed` set to their values in
// `settings`: their lines are rewritten in place (a repeated one is dropped)
// or added at the end, every other line kept as it stands, comments and
// lines the game cannot read included. With no old text (size 0, or old
// null) the whole file is written: the defaults with those settings changed.
// False if it does not fit in out.
bool updateSettingsText(const char* old, uint32_t oldSize, const Settings& settings,
                        SettingsMask changed, const KeyNames& names, char* out, uint32_t size,
                        uint32_t* used);

// Loads the file: a missing file gives the defaults (and is written, so the
// player finds it to edit); a damaged one gives its message and the defaults
// for what is bad. False only when the path is unusable (a directory).
bool loadSettingsFile(const char* path, const KeyNames& names, std::FILE* report,
                      Settings* settings);
// Writes the settings of `changed` into the file and nothing else, under a
// lock on its folder and from the file as it is now, so two copies of the
// game each keep the other's changes. Folders are made, a link is written
// through to its target, the mode is kept, and a read-only file (or one
// that cannot be read) is refused: false, errno EACCES (or the read's).
// With nothing changed, only a missing file is written (the defaults).
bool saveSettingsFile(const char* path, const Settings& settings, SettingsMask changed,
                      const KeyNames& names);

// $XDG_CONFIG_HOME/mirewade/settings.ini, else ~/.config/mirewade/settings.ini.
bool defaultSettingsPath(std::filesystem::path* out);
