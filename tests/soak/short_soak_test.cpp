// A few seconds of the random-input soak: every world and the front end in
// one process, drawing for real. The long run is `make soak`; under
// `make check-sanitize` this short one is the sanitizers' tour of the game.
#include <gtest/gtest.h>

#include "bench/soak_run.h"
#include "platform/sdl/sdl_render_device.h"
#include "support/generated_data.h"
#include "support/level_files.h"

namespace {

TEST(ShortSoak, EveryWorldAndTheFrontEndTakeRandomKeys) {
  const char* data = MIREWADE_BUILD_DATA_DIR;
  ASSERT_TRUE(generatedDataIn(data));
  TempDir save;
  RandomKeys keys(7);
  SdlRenderDevice device(data, true);
  auto* game = new HeadlessGame(data, save.path.c_str(), &device, &keys);
  ASSERT_TRUE(game->startUp(0));
  constexpr int kPasses = 250;
  for (int world = 0; world <= WorldRoom; ++world) {
    SCOPED_TRACE(testing::Message() << "world " << world);
    const SoakStage s = soakStage(*game, world, kPasses, 40);
    EXPECT_EQ(s.problem, nullptr) << s.problem;
    EXPECT_GT(s.playing, kPasses / 2) << "the world was hardly played";
  }
  const SoakStage front = soakStage(*game, -1, kPasses);
  EXPECT_EQ(front.problem, nullptr) << front.problem;
  EXPECT_LT(front.playing, kPasses) << "the front end never ran";
  delete game;
}

}  // namespace
