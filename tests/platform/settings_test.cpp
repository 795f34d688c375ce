// The settings file: what it reads, what it refuses (with the file and line
// named, the default kept), that what it writes reads back the same, and the
// keyboard read through the player's keys.
#include "platform/settings.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/sdl/sdl_input.h"
#include "support/level_files.h"

namespace {

// Runs settings text through the parser and the writer, in memory and on disk, and then feeds
// bound keys to the SDL keyboard source. The in-memory tests share one helper, which returns the
// resulting settings, the number of complaints and their text together. Each parse starts from a
// default Settings, so a value that no accepted line sets can be compared with the default. The
// disk tests work in a temporary folder, and the keyboard test needs SDL's event subsystem running
// while it reads.
struct Parsed {
  Settings settings;
  int reported = 0;
  std::string messages;
};

Parsed parse(const std::string& text) {
  Parsed p;
  char buffer[4096] = {};
  // The report goes to a memory stream. Holding back one byte of the zeroed buffer keeps it
  // terminated even when the messages fill it.
  std::FILE* report = fmemopen(buffer, sizeof buffer - 1, "w");
  p.reported = parseSettings(text.data(), static_cast<uint32_t>(text.size()), sdlKeyNames(),
                             "settings.ini", report, &p.settings);
  // Closing flushes the stream, so the buffer must not be read before this.
  std::fclose(report);
  p.messages = buffer;
  return p;
}

TEST(SettingsFile, ReadsKeysVolumesAndDisplay) {
  Parsed p = parse(
      "# mine\n"
      "key.jump = W, Space   # two keys\n"
      "key.left=A\n"
      "music.volume = 40\n"
      "effects.volume = 0\n"
      "mute = yes\n"
      "display.full-screen = no\n"
      "display.window-scale = 2\n"
      "pad.button-0 = b\n"
      "pad.button-1 = a\n"
      "pad.button-9 = none\n"
      "pad.stick-horizontal = right-x\n"
      "pad.stick-vertical = -left-y\n");
  EXPECT_EQ(p.reported, 0) << p.messages;
  EXPECT_EQ(p.settings.keys[ControlJump][0], SDL_SCANCODE_W);
  EXPECT_EQ(p.settings.keys[ControlJump][1], SDL_SCANCODE_SPACE);
  EXPECT_EQ(p.settings.keys[ControlLeft][0], SDL_SCANCODE_A);
  // A control has two key slots, and 0 marks an empty one. Naming a single key also clears
  // whatever the second slot could have held.
  EXPECT_EQ(p.settings.keys[ControlLeft][1], 0);
  EXPECT_EQ(p.settings.keys[ControlRight][0], SDL_SCANCODE_RIGHT) << "untouched: the default";
  EXPECT_EQ(p.settings.musicVolume, 40);
  EXPECT_EQ(p.settings.effectsVolume, 0);
  EXPECT_EQ(p.settings.mute, 1);
  EXPECT_EQ(p.settings.fullScreen, 0);
  EXPECT_EQ(p.settings.windowScale, 2);
  EXPECT_EQ(p.settings.padButtons[0], SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(p.settings.padButtons[1], SDL_CONTROLLER_BUTTON_A);
  // For pad buttons the empty mark is -1, not 0 as for keys, because 0 is a real controller button
  // (SDL_CONTROLLER_BUTTON_A).
  EXPECT_EQ(p.settings.padButtons[9], -1);
  EXPECT_EQ(p.settings.padButtons[2], SDL_CONTROLLER_BUTTON_X) << "untouched: the default";
  EXPECT_EQ(p.settings.stick[StickHorizontal], StickRightX);
  EXPECT_EQ(p.settings.stick[StickVertical], StickLeftYTurned);
}

// Untouched, a controller reads as the game has always numbered it.
TEST(SettingsFile, DefaultPadButtonsAreTheGamesOwnNumbering) {
  const Settings s;
  for (int physical = 0; physical < SDL_CONTROLLER_BUTTON_MAX; ++physical) {
    // This maps a physical button to the game's number and padButtons maps back, so the loop
    // checks that the defaults are its inverse. A negative result means the game has no number for
    // that button, and it is skipped.
    int number = joystickButtonForController(physical);
    if (number >= 0) {
      EXPECT_EQ(s.padButtons[number], physical) << physical;
    }
  }
}

TEST(SettingsFile, BadLinesAreNamedAndKeepTheirDefaults) {
  const struct {
    std::string line;
  } cases[] = {
      {"music.volume = 101"},
      {"music.volume = loud"},
      {"effects.volume = -1"},
      {"mute = maybe"},
      {"key.jump = NoSuchKey"},
      {"key.jump = A, B, C"},
      {"key.fly = A"},
      {"colour = blue"},
      {"just words"},
      {"display.window-scale = 99"},
      {"display.counter = sometimes"},
      {"pad.button-0 = trigger"},
      {"pad.button-32 = a"},
      {"pad.stick-vertical = up"},
      {"pad.stick-horizontal = left-x, left-y"},
      {"pad.stick-diagonal = left-x"},
      {std::string("key.jump = \x1b]0;owned\x07")},
  };
  const Settings defaults;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Parsed p = parse(std::string("music.volume = 70\n") + c.line + "\n");
    // Exactly one report: the good line must not be complained about, nor the bad one twice.
    EXPECT_EQ(p.reported, 1);
    EXPECT_NE(p.messages.find("settings.ini:2:"), std::string::npos) << p.messages;
    EXPECT_EQ(p.messages.find('\x1b'), std::string::npos) << "control bytes are escaped";
    // Compares the whole table, so a line refused part way may not leave anything behind. With "A,
    // B, C" the first two names are valid, yet jump must keep its default keys.
    EXPECT_EQ(std::memcmp(p.settings.keys, defaults.keys, sizeof defaults.keys), 0);
    EXPECT_EQ(p.settings.mute, 0);
    EXPECT_EQ(p.settings.windowScale, 0);
    EXPECT_EQ(std::memcmp(p.settings.stick, defaults.stick, sizeof defaults.stick), 0);
  }
  // Binary junk: every damaged line reported, nothing crashes, good lines hold.
  std::string junk = "effects.volume = 30\n";
  // 37 and 256 share no factor, so each run of 256 steps yields every byte value once, including
  // zero bytes and line breaks. The junk thus spans several lines and is the same on every run.
  for (int i = 0; i < 3000; ++i) junk += static_cast<char>((i * 37) % 256);
  Parsed p = parse(junk);
  EXPECT_GE(p.reported, 1);
  EXPECT_EQ(p.settings.effectsVolume, 30);
}

TEST(SettingsFile, WhatIsWrittenReadsBackTheSame) {
  Settings s;
  s.keys[ControlJump][0] = SDL_SCANCODE_W;
  s.keys[ControlJump][1] = SDL_SCANCODE_KP_8;
  s.keys[ControlPause][0] = SDL_SCANCODE_P;
  // An empty slot has to survive the round trip: if the writer dropped the line, the default key
  // would come back on reading.
  s.keys[ControlDisplay][0] = 0;  // left without a key on the settings screen
  s.musicVolume = 35;
  s.counter = CounterTimer;
  s.effectsVolume = 80;
  s.mute = 1;
  s.fullScreen = 0;
  s.windowScale = 3;
  s.padButtons[0] = SDL_CONTROLLER_BUTTON_Y;
  s.padButtons[3] = -1;
  s.padButtons[12] = SDL_CONTROLLER_BUTTON_RIGHTSTICK;
  s.stick[StickHorizontal] = StickLeftYTurned;
  s.stick[StickVertical] = StickRightX;
  char text[4096];
  ASSERT_TRUE(formatSettings(s, sdlKeyNames(), text, sizeof text));
  Parsed p = parse(text);
  EXPECT_EQ(p.reported, 0) << p.messages << text;
  // Comparing the whole struct covers fields not named here, but a field lost in writing only
  // shows up if it was given a value other than its default above.
  EXPECT_EQ(std::memcmp(&p.settings, &s, sizeof s), 0) << text;
}

TEST(SettingsFile, FilesOnDisk) {
  TempDir dir;
  const KeyNames names = sdlKeyNames();
  // Missing: the defaults, written out for the player to find (folders made).
  std::string fresh = dir.file("config/mirewade/settings.ini");
  Settings s;
  s.musicVolume = 12;
  // A missing file counts as success, and the missing folder on the way to it is created. The null
  // argument is the report stream.
  EXPECT_TRUE(loadSettingsFile(fresh.c_str(), names, nullptr, &s));
  std::ifstream written(fresh);
  std::stringstream text;
  text << written.rdbuf();
  EXPECT_NE(text.str().find("key.jump = Space"), std::string::npos) << text.str();
  // A saved change survives; no temporary is left beside it.
  s.effectsVolume = 55;
  ASSERT_TRUE(saveSettingsFile(fresh.c_str(), s, names));
  Settings back;
  EXPECT_TRUE(loadSettingsFile(fresh.c_str(), names, nullptr, &back));
  EXPECT_EQ(back.effectsVolume, 55);
  // Counts the folder's entries through the shell. One means that only settings.ini is there after
  // the save.
  EXPECT_EQ(std::system(("test $(ls '" + dir.file("config/mirewade") + "' | wc -l) = 1").c_str()),
            0);
  // A directory in the file's place: said, and the defaults.
  std::string folder = dir.file("folder.ini");
  ASSERT_EQ(std::system(("mkdir '" + folder + "'").c_str()), 0);
  Settings odd;
  odd.musicVolume = 100;
  // Here the load has to fail, unlike for a missing file, and musicVolume must still be 100
  // afterwards.
  EXPECT_FALSE(loadSettingsFile(folder.c_str(), names, nullptr, &odd));
  EXPECT_EQ(odd.musicVolume, 100);
}

// The keyboard through the player's keys: jump moved to W, Space no longer jumps.
TEST(SettingsKeys, TheGameKeyComesOnlyFromTheKeysBoundToIt) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
  SdlInputSource input;
  Settings s;
  s.keys[ControlJump][0] = SDL_SCANCODE_W;
  input.useBindings(s);
  // Sends one key press straight to the source and polls once. That poll uses up the latch, so a
  // tap from one call does not show in the next.
  auto read = [&](SDL_Scancode pressed) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = pressed;
    input.noteEvent(event);  // a tap latched between two polls
    uint8_t keys[256];
    input.readKeyboard(keys);
    return std::vector<uint8_t>(keys, keys + 256);
  };
  // The result is indexed by the game's own key code, not the pressed key: W is bound to jump, so
  // it shows up as DIK_SPACE.
  EXPECT_EQ(read(SDL_SCANCODE_W)[DIK_SPACE], 0x80);
  EXPECT_EQ(read(SDL_SCANCODE_SPACE)[DIK_SPACE], 0);
  EXPECT_EQ(read(SDL_SCANCODE_Z)[DIK_Z], 0x80) << "the other game keys keep their defaults";
  // A second call replaces the earlier bindings, so Space jumps again.
  input.useBindings(Settings());
  EXPECT_EQ(read(SDL_SCANCODE_SPACE)[DIK_SPACE], 0x80);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
