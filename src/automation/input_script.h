// Input scripts for headless runs and replays: "COUNT TOKEN..." lines, each
// holding exactly those keys, buttons and axes for COUNT main-loop passes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/input_state.h"
#include "platform/physical_keys.h"

struct KeyNames;

// Script key tokens, in the order of kScriptKeyNames.
enum ScriptKey : int {
  ScriptEsc,
  ScriptTab,
  ScriptEnter,
  ScriptSpace,
  ScriptZ,
  ScriptX,
  ScriptUp,
  ScriptDown,
  ScriptLeft,
  ScriptRight,
  ScriptKeyCount
};

struct ScriptStep {
  int64_t firstPass = 1;  // passes firstPass .. firstPass + count - 1
  int32_t count = 0;
  uint16_t keys = 0;     // bit per ScriptKey
  uint32_t buttons = 0;  // bit per joystick button
  int32_t joyX = 0;
  int32_t joyY = 0;
  // Physical keys and controller buttons (F1, KEY:name, PAD:name): what a
  // player's hands press, read through the settings' bindings like a real
  // keyboard, and by the settings screen. Recordings never hold them.
  uint16_t rawKeys[4] = {};  // SDL scancodes, 0: none
  uint32_t rawPad = 0;       // bit per controller button, SDL's numbering
  // The mouse, for the level editor (the game reads none): MX=n MY=n place
  // the pointer, which stays there for the lines after until moved again;
  // MB1 and MB3 hold the left and right buttons, WHEEL=n turns the wheel n
  // notches each pass of the line.
  int16_t pointerX = -1, pointerY = -1;
  uint8_t pointerButtons = 0;  // kPointerLeft, kPointerRight
  int8_t wheel = 0;
  // DROP PATH (the rest of the line): a file dropped on the window once, at
  // the line's first pass; an index into InputScript::drops, -1 none.
  int32_t drop = -1;
};

constexpr int kScriptRawKeys = 4;
constexpr uint16_t kScancodeF1 = kKeyF1;

// A time-of-day reading of a recorded run: the game read `seconds` during `pass`.
struct TimeReading {
  int64_t pass = 0;
  uint32_t seconds = 0;
};

constexpr int kRecordedProgressSize = 54;

struct InputScript {
  std::vector<ScriptStep> steps;  // filled once before the run starts
  bool usesJoystick = false;
  // What a recorded run depended on beyond its inputs, from "#@" lines
  // (comments to anything else that reads the format).
  std::vector<TimeReading> timeReadings;  // in the order they were read
  std::vector<std::string> drops;         // the DROP lines' paths, in order
  int32_t startWorld = -1;                // "#@ world N": the run began with --world N
  int64_t passes = 0;                     // "#@ passes N": the run ended after pass N
  bool hasProgress = false;               // "#@ progress ...": the save it began with
  int32_t progressSize = 0;               // bytes of the file; 0: there was none
  uint8_t progress[kRecordedProgressSize] = {};
  // "#@ level DIGEST PATH": the run played the level at PATH (named on the
  // command line), whose files then had this digest. Empty: the game's own.
  std::string levelPath;
  uint64_t levelDigest = 0;

  // The step holding inputs during `pass`, or null once the script has ended.
  const ScriptStep* stepForPass(int64_t pass) const;
};

// Parses script text; `name` labels errors ("name:line: ..."). On failure
// returns false with one line in *why.
// `keyNames` resolves the KEY: and PAD: tokens; without it they are refused.
bool parseInputScript(const char* text, const char* name, InputScript* script, std::string* why,
                      const KeyNames* keyNames = nullptr);
// Reads and parses a script file.
bool loadInputScript(const char* path, InputScript* script, std::string* why,
                     const KeyNames* keyNames = nullptr);

// Key-array code of a script key.
int scriptKeyCode(int scriptKey);

// The tokens of a step ("RIGHT SPACE JX=-256 B0"), without its count; empty
// when nothing is held. False if they do not fit in size bytes.
bool formatScriptInputs(const ScriptStep& step, char* out, int size);

// The script inputs a key array and joystick state hold (the game keys, and
// the joystick when `joystick` is set); count and firstPass are left alone.
void sampleScriptInputs(const uint8_t keys[256], const JoyState* joy, ScriptStep* step);
