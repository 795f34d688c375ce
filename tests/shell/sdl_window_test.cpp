// The SDL side of the window: which events become which shell messages, and
// the size the window opens at.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/sdl_render_device.h"
#include "shell/sdl_system.h"

namespace {

class SdlEvents : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0); }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

  ShellMessage after(const SDL_Event& event) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    SDL_Event copy = event;
    EXPECT_EQ(SDL_PushEvent(&copy), 1);
    ShellMessage message;
    if (!system.pollEvent(&message)) message.kind = ShellMessageKind::Other;
    EXPECT_FALSE(system.pollEvent(&message)) << "one event in, at most one message out";
    return message;
  }
  SDL_Event key(SDL_Scancode scancode, int repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = scancode;
    event.key.repeat = static_cast<Uint8>(repeat);
    return event;
  }
  SDL_Event window(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    return event;
  }

  SdlRenderDevice device{"", true};
  SdlSystem system{&device};
};

TEST_F(SdlEvents, EventsBecomeTheirMessages) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_EQ(after(quit).kind, ShellMessageKind::Destroy);
  EXPECT_EQ(after(window(SDL_WINDOWEVENT_CLOSE)).kind, ShellMessageKind::Destroy);
  EXPECT_EQ(after(window(SDL_WINDOWEVENT_FOCUS_GAINED)).kind, ShellMessageKind::SetFocus);
  EXPECT_EQ(after(window(SDL_WINDOWEVENT_EXPOSED)).kind, ShellMessageKind::Paint);
  EXPECT_EQ(after(key(SDL_SCANCODE_F11)).kind, ShellMessageKind::ToggleDisplay);
  // Holding F11 toggles once, not at the keyboard's repeat rate.
  EXPECT_EQ(after(key(SDL_SCANCODE_F11, 1)).kind, ShellMessageKind::Other);
  // Tab reaches the game through the key array, not as a message.
  EXPECT_EQ(after(key(SDL_SCANCODE_TAB)).kind, ShellMessageKind::Other);
  EXPECT_EQ(after(window(SDL_WINDOWEVENT_MOVED)).kind, ShellMessageKind::Other);
}

// Thousands of mouse moves and held-key repeats ahead of a close: the loop's
// message step must reach the close within two passes, as a player expects.
TEST_F(SdlEvents, AFloodOfInputNeverDelaysTheClose) {
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  for (int i = 0; i < 3000; ++i) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = i % 640;
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
    SDL_Event held = key(SDL_SCANCODE_SPACE, i > 0);
    ASSERT_EQ(SDL_PushEvent(&held), 1);
  }
  SDL_Event close = window(SDL_WINDOWEVENT_CLOSE);
  ASSERT_EQ(SDL_PushEvent(&close), 1);
  int quitPass = 0;
  for (int pass = 1; pass <= 2 && quitPass == 0; ++pass) {
    ShellMessage message;
    if (!system.nextMessage(&message)) continue;
    if (message.kind == ShellMessageKind::Quit) quitPass = pass;
    if (message.kind == ShellMessageKind::Destroy) system.postQuit(0);  // as the shell does
  }
  EXPECT_EQ(quitPass, 2);
}

TEST_F(SdlEvents, OneEventPerCall) {
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  SDL_Event first = key(SDL_SCANCODE_F11), second{};
  second.type = SDL_QUIT;
  SDL_PushEvent(&first);
  SDL_PushEvent(&second);
  ShellMessage message;
  ASSERT_TRUE(system.pollEvent(&message));
  EXPECT_EQ(message.kind, ShellMessageKind::ToggleDisplay);
  ASSERT_TRUE(system.pollEvent(&message));
  EXPECT_EQ(message.kind, ShellMessageKind::Destroy);
  EXPECT_FALSE(system.pollEvent(&message));
}

TEST(WindowScale, LargestWholeMultipleThatFitsAtLeastOne) {
  const struct {
    int width, height, scale;
  } cases[] = {{640, 480, 1},   {1279, 959, 1},  {1280, 960, 2},  {1280, 1024, 2},
               {1920, 1080, 2}, {2560, 1440, 3}, {3840, 2160, 4}, {1920, 900, 1},
               {800, 600, 1},   {320, 200, 1},   {5120, 1000, 2}};
  for (const auto& c : cases) {
    EXPECT_EQ(windowScaleFor(c.width, c.height), c.scale) << c.width << "x" << c.height;
  }
}

}  // namespace
