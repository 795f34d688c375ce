// The player's own set-up: which physical keys stand for the game's keys,
// the music and effects volumes, and the display. Read from and written to
// a small text file (settings.ini); the game's rules never see it: the input
// layer maps keys through it onto the game's own key codes.
#pragma once
#include <cstdint>
#include <cstdio>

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

// Loads the file: a missing file gives the defaults (and is written, so the
// player finds it to edit); a damaged one gives its message and the defaults
// for what is bad. False only when the path is unusable (a directory).
bool loadSettingsFile(const char* path, const KeyNames& names, std::FILE* report,
                      Settings* settings);
// Writes the file atomically (a fresh temporary beside it, then rename).
bool saveSettingsFile(const char* path, const Settings& settings, const KeyNames& names);

// $XDG_CONFIG_HOME/mirewade/settings.ini, else ~/.config/mirewade/settings.ini.
bool defaultSettingsPath(char* out, int size);
