// The keys written over the loading pictures and under the pause picture's
// word come from the player's settings as they are: a rebound key is shown
// rebound, a second key beside the first, a control without a key as "none".
#include "shell/key_captions.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/sdl/sdl_input.h"

namespace {

// Ends each of the first keyLines lines with a newline and adds the start line without one, so a
// single string comparison covers the number of lines, their order and their text.
std::string allLines(const LoadingCaption& c) {
  std::string text;
  for (int i = 0; i < c.keyLines; ++i) text += std::string(c.keys[i]) + "\n";
  return text + c.start;
}

TEST(KeyCaptions, FirstWorldShowsTheKeysOfPlayAsTheSettingsHaveThem) {
  struct Case {
    const char* what;
    void (*change)(Settings&);
    const char* keysOfPlay;  // the caption's lines
    const char* start;
  };
  const Case cases[] = {
      {"the defaults", [](Settings&) {},
       "Move   Left Right Up Down\n"
       "Jump   Space          Act         Z\n"
       "Pause  Return         Change back X\n"
       "Settings  F1 or the pad's Back",
       "Press Space to start"},
      {"jump on W", [](Settings& s) { s.keys[ControlJump][0] = SDL_SCANCODE_W; },
       "Move   Left Right Up Down\n"
       "Jump   W              Act         Z\n"
       "Pause  Return         Change back X\n"
       "Settings  F1 or the pad's Back",
       "Press W to start"},
      {"two keys, act moved, change back gone",
       [](Settings& s) {
         // Index 1 is a control's second key; index 0 keeps its default, so the caption shows the
         // pair as Left/A.
         s.keys[ControlLeft][1] = SDL_SCANCODE_A;
         s.keys[ControlAct][0] = SDL_SCANCODE_C;
         // Both slots have to be cleared before the caption says none; 0 is SDL_SCANCODE_UNKNOWN,
         // no key.
         s.keys[ControlChangeBack][0] = 0;
         s.keys[ControlChangeBack][1] = 0;
       },
       "Move   Left/A Right Up Down\n"
       "Jump   Space          Act         C\n"
       "Pause  Return         Change back none\n"
       "Settings  F1 or the pad's Back",
       "Press Space to start"},
      {"no jump key: the pause key starts",
       [](Settings& s) {
         s.keys[ControlJump][0] = 0;
         s.keys[ControlJump][1] = 0;
       },
       "Move   Left Right Up Down\n"
       "Jump   none           Act         Z\n"
       "Pause  Return         Change back X\n"
       "Settings  F1 or the pad's Back",
       "Press Return to start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh defaults for each case, so one case's rebinding can't reach the next.
    Settings settings;
    c.change(settings);
    LoadingCaption caption;
    composeLoadingCaption(settings, sdlKeyNames(), 0, &caption);
    EXPECT_EQ(allLines(caption), std::string(c.keysOfPlay) + "\n" + c.start);
    // Later worlds say only how to start.
    composeLoadingCaption(settings, sdlKeyNames(), 6, &caption);
    // The same caption was filled for world 0 just above, so the call has to reset keyLines itself
    // rather than rely on an empty struct.
    EXPECT_EQ(caption.keyLines, 0);
    EXPECT_STREQ(caption.start, c.start);
  }
}

TEST(KeyCaptions, LinesFitTheScreenWhateverTheKeyNames) {
  Settings settings;
  for (int a = 0; a < kControlActions; ++a) {
    // Both names used here are 18 characters long, so a pair joined by a slash takes 37, and a
    // line with two such controls would pass 58 uncut.
    settings.keys[a][0] = SDL_SCANCODE_KP_MEMSUBTRACT;  // "Keypad MemSubtract"
    settings.keys[a][1] = SDL_SCANCODE_KP_MEMMULTIPLY;
  }
  LoadingCaption caption;
  composeLoadingCaption(settings, sdlKeyNames(), 0, &caption);
  for (int i = 0; i < caption.keyLines; ++i) EXPECT_LE(std::string(caption.keys[i]).size(), 58u);
  EXPECT_LE(std::string(caption.start).size(), 58u);
  // Each row has one character beyond kPauseChars for the terminating zero, which the length check
  // below doesn't count.
  char lines[kPauseLines][kPauseChars + 1];
  composePauseLines(settings, sdlKeyNames(), lines);
  EXPECT_LE(std::string(lines[0]).size(), static_cast<size_t>(kPauseChars));
}

TEST(KeyCaptions, PauseLinesNameThePauseKey) {
  Settings settings;
  char lines[kPauseLines][kPauseChars + 1];
  composePauseLines(settings, sdlKeyNames(), lines);
  EXPECT_STREQ(lines[0], "Return: play on");
  EXPECT_STREQ(lines[1], "F1 or Back: settings");
  settings.keys[ControlPause][0] = SDL_SCANCODE_P;
  composePauseLines(settings, sdlKeyNames(), lines);
  EXPECT_STREQ(lines[0], "P: play on");
}

}  // namespace

// The next world's loading picture tells how the world just left went.
TEST(KeyCaptions, TallyLinesTellTheWorldJustFinished) {
  struct Case {
    WorldTally tally;
    const char* lines;
  };
  // The numbers are the world, coins found and in total, secrets found and in total, and passes
  // played. At 30 ms a pass, 2000 passes are 60 s or 1:00; 6833 are 204.99 s, shown as 3:24
  // because the fraction is dropped; 130000 are 3900 s, where an hours field appears.
  const Case cases[] = {
      {{0, 12, 40, 1, 2, 2000}, "Finished: Dirt\nCoins   12/40\nSecrets 1/2\nTime    1:00\n"},
      {{3, 0, 0, 0, 0, 0}, "Finished: Volcano\nCoins   0/0\nSecrets 0/0\nTime    0:00\n"},
      {{6, 150, 150, 2, 2, 6833}, "Finished: Rooftops\nCoins   150/150\nSecrets 2/2\nTime    3:24\n"},
      {{9, 1, 2, 0, 3, 130000}, "Finished: Desert\nCoins   1/2\nSecrets 0/3\nTime    1:05:00\n"},
      {{-1, 5, 5, 1, 1, 100}, ""},  // no world finished just before
  };
  for (const Case& c : cases) {
    LoadingCaption caption;
    composeTallyLines(c.tally, 30, &caption);
    std::string text;
    // For world -1 tallyLines must be 0, so the loop adds nothing and text stays empty although
    // the other tally numbers are set.
    for (int i = 0; i < caption.tallyLines; ++i) text += std::string(caption.tally[i]) + "\n";
    EXPECT_EQ(text, c.lines);
  }
}
