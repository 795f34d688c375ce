// Input scripts for headless runs and replays: "COUNT TOKEN..." lines, each
// holding exactly those keys, buttons and axes for COUNT main-loop passes.
#pragma once
#include <cstdint>
#include <vector>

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
};

struct InputScript {
  std::vector<ScriptStep> steps;  // filled once before the run starts
  bool usesJoystick = false;

  // The step holding inputs during `pass`, or null once the script has ended.
  const ScriptStep* stepForPass(int64_t pass) const;
};

// Parses script text; `name` labels errors ("name:line: ..."). On failure
// returns false with the message in error.
bool parseInputScript(const char* text, const char* name, InputScript* script, char* error,
                      int errorSize);
// Reads and parses a script file.
bool loadInputScript(const char* path, InputScript* script, char* error, int errorSize);

// Key-array code of a script key.
int scriptKeyCode(int scriptKey);
