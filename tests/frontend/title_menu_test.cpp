#include "entities/entity.h"
#include "front_end_rig.h"

TEST_F(FrontEndTest, ConstructionLoadsPicturesInOrderAndStartsOnFirstItem) {
  build();
  std::vector<int32_t> ids;
  for (const NullDevice::Load& load : device.loads) ids.push_back(load.pictureId);
  // The intro's and the ending's pictures take their slots now and are read
  // when first shown, so the title does not wait for them.
  EXPECT_EQ(ids, (std::vector<int32_t>{157, 184, 185, 186, 231}));
  const Renderer& r = host.renderer;
  ASSERT_EQ(r.textureCount, 7);
  EXPECT_EQ(std::vector<int32_t>(r.textureIds, r.textureIds + 7),
            (std::vector<int32_t>{157, 184, 185, 186, 231, 232, 236}));
  EXPECT_EQ(r.textureWidths[5], 2048);
  EXPECT_EQ(fe.firstStart, 1);
  EXPECT_EQ(fe.cursor, 0);
}

TEST_F(FrontEndTest, ItemZeroIsSkippedBeforeTheFirstGame) {
  build();
  frame();
  EXPECT_EQ(fe.cursor, 1);
  frame({DIK_UP});
  EXPECT_EQ(fe.cursor, 1);
  for (int i = 0; i < 6; ++i) frame();
  frame({DIK_RETURN});
  EXPECT_EQ(mode, 3) << "item 1 opens the slot screen";
  EXPECT_EQ(fe.cursor, 0);
  EXPECT_EQ(paused, 0);
}

TEST_F(FrontEndTest, ItemZeroResumesPausedOnlyOutsideWorld13) {
  build();
  fe.firstStart = 0;
  level.world = WorldCorridor;
  frame({DIK_UP});
  EXPECT_EQ(fe.cursor, 1);
  level.world = WorldDesert;
  for (int i = 0; i < 6; ++i) frame();
  frame({DIK_UP});
  EXPECT_EQ(fe.cursor, 0);
  for (int i = 0; i < 6; ++i) frame();
  frame({DIK_SPACE});
  EXPECT_EQ(mode, 0);
  EXPECT_EQ(paused, 1);
}

TEST_F(FrontEndTest, HeldDownMovesOneItemEverySixFrames) {
  build();
  std::vector<int32_t> seen;
  for (int i = 0; i < 19; ++i) {
    frame({DIK_DOWN});
    seen.push_back(fe.cursor);
  }
  // The title starts on Load game (Resume has nothing to resume), so the
  // first Down goes to the third item.
  std::vector<int32_t> expected;
  for (int32_t item : {2, 3, 3}) expected.insert(expected.end(), 6, item);
  expected.push_back(3);  // the last item holds
  EXPECT_EQ(seen, expected);
}

TEST_F(FrontEndTest, DisplayAndQuitItems) {
  build();
  fe.cursor = 2;
  frame({DIK_RETURN});
  EXPECT_EQ(system.toggles, 1);
  EXPECT_EQ(mode, 1);
  for (int i = 0; i < 5; ++i) frame();
  frame({DIK_DOWN});
  frame({DIK_RETURN});
  EXPECT_EQ(system.quitCode, -1) << "Enter is still inside the repeat delay";
  for (int i = 0; i < 4; ++i) frame();
  frame({DIK_RETURN});
  EXPECT_EQ(system.quitCode, 18);
}

TEST_F(FrontEndTest, LabelsFollowSelectionAndDisplayMode) {
  build();
  struct Case {
    int32_t cursor, windowed;
    std::vector<int32_t> labels;
  };
  for (const Case& c : {Case{1, 0, {1, 2, 14, 11}}, Case{2, 0, {1, 3, 13, 11}},
                        Case{2, 1, {1, 3, 12, 11}}, Case{3, 1, {1, 3, 15, 10}}}) {
    fe.cursor = c.cursor;
    host.renderer.windowed = c.windowed;
    frame();
    std::vector<SpriteCall> labels = spritesOf(fe.menuLabels);
    ASSERT_EQ(labels.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(labels[i].frame, c.labels[i]) << "cursor " << c.cursor << " item " << i;
      EXPECT_EQ(labels[i].x, 32);
      EXPECT_EQ(labels[i].y, 320 + 32 * i);
    }
    ASSERT_FALSE(sprites.calls.empty());
    EXPECT_EQ(sprites.calls[0].slot, fe.titlePicture)
        << "the title picture covers the screen first";
  }
}

namespace {
class CountingMusic : public MusicOutput {
 public:
  std::vector<int> played;
  bool open() override { return true; }
  bool load(int, const char*) override { return true; }
  void play(int track) override { played.push_back(track); }
  void stop() override {}
  void unloadAll() override {}
};
}  // namespace

TEST_F(FrontEndTest, TitleMusicStartsAndIsRestartedWhenItStops) {
  CountingMusic out;
  music.output = &out;
  music.system = &system;
  music.tracks[0].loaded = 1;
  music.tracks[0].state = 1;
  music.tracks[0].lengthMs = 50;
  system.tickStep = 0;
  build();
  EXPECT_EQ(out.played, std::vector<int>({0}));
  frame();
  EXPECT_EQ(out.played.size(), 1u) << "still playing";
  system.now += 50;
  frame();
  EXPECT_EQ(out.played, std::vector<int>({0, 0}));
}

// After a game over or the ending there is nothing to go back to: Resume is
// skipped as before the first game.
TEST_F(FrontEndTest, ResumeIsUnavailableAfterAGameOverAndAfterTheEnding) {
  for (bool ending : {false, true}) {
    SCOPED_TRACE(ending ? "ending" : "game over");
    keys.releaseAll();
    paused = 0;
    build();
    fe.startGame(0, -1, 0, 0);  // no lives left to lose
    ASSERT_EQ(mode, 0);
    if (ending) {
      play.entities[0].kind = RivalGone;
    } else {
      play.setForm(FormDying);
    }
    for (int i = 0; i < 200 && mode == 0; ++i) play.updatePlayer();
    for (int i = 0; i < 2000 && mode != 1; ++i) frame();
    ASSERT_EQ(mode, 1) << "back on the title";
    for (int i = 0; i < 7; ++i) frame();
    frame({DIK_UP});
    EXPECT_EQ(fe.cursor, 1);
    for (int i = 0; i < 7; ++i) frame();
    frame({DIK_RETURN});
    EXPECT_EQ(mode, 3) << "Enter takes Load game, not Resume";
    EXPECT_EQ(paused, 0);
  }
}

// With nothing to resume (before the first game, after a game over, after
// the ending) Resume is never drawn chosen, not even on the title's first
// frame, and is drawn greyed out; with a game to go back to it is drawn as
// the other items are.
TEST_F(FrontEndTest, UnavailableResumeIsNeverChosenAndDrawnGreyedOut) {
  enum Before { FirstTitle, GameOver, Ending, GameLeft };
  for (Before before : {FirstTitle, GameOver, Ending, GameLeft}) {
    SCOPED_TRACE(before);
    keys.releaseAll();
    paused = 0;
    build();
    if (before != FirstTitle) {
      fe.startGame(0, -1, 0, 0);
      if (before == GameOver) play.setForm(FormDying);
      if (before == Ending) play.entities[0].kind = RivalGone;
      if (before == GameLeft) mode = 2;
      for (int i = 0; i < 200 && mode == 0; ++i) play.updatePlayer();
    }
    const bool resumable = before == GameLeft;
    int titleFrames = 0;
    for (int i = 0; i < 2000 && titleFrames < 20; ++i) {
      bool onTitle = mode == 1;
      // Up every few frames: it must never land on an unavailable Resume.
      frame(i % 7 == 3 ? std::initializer_list<int>{DIK_UP} : std::initializer_list<int>{});
      if (!onTitle) continue;
      ++titleFrames;
      std::vector<SpriteCall> labels = spritesOf(fe.menuLabels);
      ASSERT_EQ(labels.size(), 4u);
      if (!resumable) {
        EXPECT_EQ(labels[0].frame, 1) << "title frame " << titleFrames << " shows Resume chosen";
        EXPECT_NE(fe.cursor, 0);
        EXPECT_LT(labels[0].colour & 0xFF, 0x80u) << "Resume is not greyed out";
      } else {
        EXPECT_EQ(labels[0].colour, 0xFFFFFFFFu);
      }
      EXPECT_EQ(labels[1].colour, 0xFFFFFFFFu);
    }
    EXPECT_EQ(titleFrames, 20);
    if (resumable) {
      EXPECT_EQ(spritesOf(fe.menuLabels)[0].frame, 0) << "Resume is offered";
    }
  }
}
