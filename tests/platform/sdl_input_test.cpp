// SDL keyboard source: the key codes of the game's keys and the latch that
// keeps a tap between two polls.
#include "platform/sdl/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/keys.h"

namespace {

TEST(SdlInput, GameKeysMapToTheirCodes) {
  const struct {
    SDL_Scancode scancode;
    int code;
  } keys[] = {{SDL_SCANCODE_ESCAPE, DIK_ESCAPE}, {SDL_SCANCODE_TAB, DIK_TAB},
              {SDL_SCANCODE_RETURN, DIK_RETURN}, {SDL_SCANCODE_SPACE, DIK_SPACE},
              {SDL_SCANCODE_Z, DIK_Z},           {SDL_SCANCODE_X, DIK_X},
              {SDL_SCANCODE_UP, DIK_UP},         {SDL_SCANCODE_DOWN, DIK_DOWN},
              {SDL_SCANCODE_LEFT, DIK_LEFT},     {SDL_SCANCODE_RIGHT, DIK_RIGHT}};
  for (const auto& k : keys) EXPECT_EQ(keyCodeForScancode(k.scancode), k.code) << k.scancode;
  EXPECT_EQ(keyCodeForScancode(SDL_SCANCODE_AUDIOPLAY), 0);
}

TEST(SdlInput, TapBetweenTwoPollsReadsDownOnce) {
  SdlInputSource source;
  ASSERT_TRUE(source.openKeyboard());
  uint8_t keys[256];
  source.readKeyboard(keys);
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = SDL_SCANCODE_SPACE;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  source.readKeyboard(keys);
  EXPECT_EQ(keys[DIK_SPACE], 0x80);
  EXPECT_EQ(keys[DIK_Z], 0);
  source.readKeyboard(keys);
  EXPECT_EQ(keys[DIK_SPACE], 0);  // released: the latch lasts one poll
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
