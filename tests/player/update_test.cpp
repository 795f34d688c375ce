// The frame update around the forms: construction and reset, the X swap,
// the Enter latch and the global keys, contacts, damage, looking up, booths.
#include <gtest/gtest.h>

#include <vector>

#include "player/player_rig.h"

namespace {

constexpr int kStandY = 448 - 64;

TEST(PlayState, ConstructionAndResetForWorld) {
  PlayerRig rig(groundMap(15, 20, 14), WorldDirt, placementBytes(96, 384, {{0, 416, 200}}));
  PlayState& ps = *rig.ps;
  EXPECT_EQ(ps.health, 4);
  EXPECT_EQ(ps.lives, 3);
  EXPECT_EQ(ps.coins, 0);
  EXPECT_EQ(ps.form, FormBase);
  EXPECT_EQ(ps.previousForm, 0);
  EXPECT_EQ(rig.host.renderer.textureIds[ps.sheet], 109);
  EXPECT_EQ(rig.host.renderer.textureIds[ps.auraPicture], 202);
  EXPECT_EQ(rig.host.renderer.textureIds[ps.healthPicture], 126);
  EXPECT_EQ(rig.levelX(), 96);
  EXPECT_EQ(rig.levelY(), 384);
  EXPECT_EQ(ps.entityCount, 1);
  EXPECT_EQ(ps.entities[1].kind, KindEmpty);

  ps.lives = 7;
  ps.coins = 42;
  ps.health = 1;
  ps.hurtTimer = 30;
  ps.setForm(FormSpring);
  rig.mode = 2;
  ps.resetForWorld(5);
  EXPECT_EQ(ps.lives, 7);
  EXPECT_EQ(ps.coins, 42);
  EXPECT_EQ(ps.health, 4);
  EXPECT_EQ(ps.hurtTimer, 0);
  EXPECT_EQ(ps.form, FormBase);
  EXPECT_EQ(ps.previousForm, 0);
  EXPECT_EQ(ps.slot, 5);
  EXPECT_EQ(rig.mode, 0);
  EXPECT_EQ(rig.levelX(), 96);
}

TEST(PlayState, SetFormTable) {
  struct Case {
    int32_t from, to;
    int32_t picture;
    int32_t form, previousForm;
  };
  const Case cases[] = {
      {FormBase, FormSpring, 119, FormSpring, FormBase},
      {FormSpring, FormBallNarrow, 118, FormBall, FormBase},  // form 9 is never stored
      {FormBall, FormStretched, 217, FormStretched, FormBase},
      {FormBase, FormInvincible, 109, FormInvincible, FormBase},
      {FormSpring, FormInvincible, 119, FormSpring, FormBase},  // only from form 0
      {FormBase, FormDying, 121, FormDying, FormBase},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    PlayerRig rig(groundMap(15, 20, 14));
    rig.ps->setForm(c.from);
    rig.ps->frame = 9;
    rig.ps->setForm(c.to);
    EXPECT_EQ(rig.ps->form, c.form);
    EXPECT_EQ(rig.ps->previousForm, c.previousForm);
    EXPECT_EQ(rig.host.renderer.textureIds[rig.ps->sheet], c.picture);
  }
}

TEST(PlayState, HurtPlayerRules) {
  struct Case {
    int32_t form, health, hurtTimer, amount;
    int32_t healthAfter, timerAfter, formAfter;
  };
  const Case cases[] = {
      {FormBase, 4, 0, 1, 3, 50, FormBase},
      {FormBase, 4, 0, 3, 3, 50, FormBase},  // one point whatever the amount
      {FormBase, 4, 10, 1, 4, 10, FormBase},
      {FormBase, 4, 0, 0, 4, 0, FormBase},
      {FormInvincible, 4, 0, 1, 4, 0, FormInvincible},
      {FormBase, 1, 0, 1, 0, 50, FormDying},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.form << " health " << c.health);
    PlayerRig rig(groundMap(15, 20, 14));
    rig.ps->form = c.form;
    rig.ps->health = c.health;
    rig.ps->hurtTimer = c.hurtTimer;
    rig.ps->hurtPlayer(c.amount);
    EXPECT_EQ(rig.ps->health, c.healthAfter);
    EXPECT_EQ(rig.ps->hurtTimer, c.timerAfter);
    EXPECT_EQ(rig.ps->form, c.formAfter);
  }
}

// X pressed for one frame at each listed frame; the swap happens the frame
// after a press and the timer then cools down for six frames.
TEST(PlayerUpdate, XSwapCadence) {
  struct Case {
    std::vector<int> presses;
    int32_t finalForm;
  };
  const Case cases[] = {
      {{1}, FormSpring},
      {{1, 9}, FormBase},    // back to the first form
      {{1, 8}, FormSpring},  // still cooling down: ignored
      {{1, 4}, FormSpring},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "presses " << c.presses.size() << " last " << c.presses.back());
    PlayerRig rig(groundMap(15, 20, 14));
    rig.put(160, kStandY);
    rig.ps->setForm(FormSpring);
    rig.ps->setForm(FormBase);  // previousForm is now the spring
    std::vector<int32_t> timers;
    for (int f = 1; f <= 16; ++f) {
      bool press = false;
      for (int p : c.presses) press = press || p == f;
      if (press) {
        rig.hold({DIK_X});
      } else {
        rig.hold({});
      }
      rig.frame();
      timers.push_back(rig.ps->morphTimer);
    }
    EXPECT_EQ(rig.ps->form, c.finalForm);
    if (c.presses.size() == 1) {
      EXPECT_EQ(timers, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    }
  }
}

// X held down for a while, then let go and held again: each press swaps
// once, however long it is held, and the cool-down still spaces the swaps.
TEST(PlayerUpdate, HoldingXSwapsOncePerPress) {
  struct Case {
    const char* name;
    std::vector<int> xDown;  // 1 = X down in that frame
    std::vector<int32_t> swapFrames;
  };
  auto held = [](int frames) { return std::vector<int>(frames, 1); };
  auto join = [](std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Case cases[] = {
      {"held 40 frames", held(40), {2}},
      {"held, let go, held again", join(join(held(20), {0}), held(20)), {2, 23}},
      {"pressed again while cooling down", join(join(held(3), {0}), held(20)), {2, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerRig rig(groundMap(15, 20, 14));
    rig.put(160, kStandY);
    rig.ps->setForm(FormSpring);
    rig.ps->setForm(FormBase);  // previousForm is now the spring
    std::vector<int32_t> swaps;
    int32_t form = rig.ps->form;
    for (size_t f = 0; f < c.xDown.size() + 10; ++f) {
      if (f < c.xDown.size() && c.xDown[f] != 0) {
        rig.hold({DIK_X});
      } else {
        rig.hold({});
      }
      rig.frame();
      if (rig.ps->form != form) swaps.push_back(static_cast<int32_t>(f + 1));
      form = rig.ps->form;
    }
    EXPECT_EQ(swaps, c.swapFrames);
  }
}

// Tab held over several frames switches the display once; each new press
// switches again.
TEST(PlayerUpdate, TabSwitchesTheDisplayOncePerPress) {
  struct Case {
    std::vector<int> tabDown;  // 1 = Tab down in that frame
    int toggles;
  };
  const Case cases[] = {
      {{1, 1, 1, 1, 1, 1, 0, 0}, 1},
      {{1, 1, 0, 1, 1, 1}, 2},
      {{1, 0, 1, 0, 1}, 3},
      {{0, 0, 1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.tabDown.size() << " frames, " << c.toggles);
    PlayerRig rig(groundMap(15, 20, 14));
    rig.put(160, kStandY);
    for (int down : c.tabDown) {
      if (down != 0) {
        rig.hold({DIK_TAB});
      } else {
        rig.hold({});
      }
      rig.frame();
    }
    EXPECT_EQ(rig.sys.toggles, c.toggles);
  }
}

TEST(PlayerUpdate, SwapWaitsThreeHundredMillisecondsAndEndsThePose) {
  PlayerRig rig(groundMap(15, 20, 14));
  rig.put(160, kStandY);
  rig.ps->setForm(FormSpring);
  rig.ps->setForm(FormBase);
  rig.hold({DIK_X});
  rig.frame();
  EXPECT_EQ(rig.ps->frame, 16) << "morph pose facing right";
  rig.hold({});
  const uint32_t before = rig.sys.now;
  rig.frame();
  EXPECT_GE(rig.sys.now - before, 300u);
  EXPECT_GE(rig.sys.waitTurns, 290) << "the pause sleeps on every turn instead of spinning";
  EXPECT_EQ(rig.ps->frame, 0);
  EXPECT_EQ(rig.ps->form, FormSpring);
}

TEST(PlayerUpdate, EnterLatchPausesOnceAndGlobalKeysWorkWhilePaused) {
  PlayerRig rig(groundMap(15, 20, 14));
  rig.put(160, kStandY);
  rig.hold({DIK_RETURN, DIK_RIGHT});
  const std::vector<int32_t> expected = {1, 1, 1};
  std::vector<int32_t> seen;
  for (int i = 0; i < 3; ++i) {
    rig.frame();
    seen.push_back(rig.paused);
  }
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(rig.levelX(), 160) << "nothing moves while paused";

  rig.hold({DIK_TAB, DIK_RIGHT});
  rig.frame();
  rig.frame();
  EXPECT_EQ(rig.sys.toggles, 1) << "Tab toggles while paused, once for the press";
  EXPECT_EQ(rig.paused, 1);
  EXPECT_EQ(rig.levelX(), 160);

  rig.hold({DIK_RETURN});
  rig.frame();
  EXPECT_EQ(rig.paused, 0);
  rig.hold({DIK_ESCAPE});
  rig.frame();
  EXPECT_EQ(rig.mode, 2);
}

// A walker touching the player's upper half: vx exactly -6.0 is fast and
// kills, exactly 6.0 is not and hurts.
TEST(PlayerUpdate, FastContactBoundary) {
  struct Case {
    float vx;
    int key;
    bool kills;
  };
  for (Case c :
       {Case{-6.0f, DIK_LEFT, true}, Case{6.0f, DIK_RIGHT, false}, Case{6.5f, DIK_RIGHT, true}}) {
    SCOPED_TRACE(c.vx);
    PlayerRig rig(groundMap(15, 20, 14), WorldDirt, placementBytes(96, 384, {{0, 416, 320}}));
    const int playerX = c.vx < 0 ? 326 : 314;  // the player ends the frame at 320
    rig.put(playerX, kStandY);
    rig.ps->vx = c.vx;
    rig.hold({c.key});
    rig.frame();
    ASSERT_EQ(rig.ps->visibleList[0], 0);
    EXPECT_EQ(rig.ps->entities[0].active, c.kills ? 0 : 1);
    EXPECT_EQ(rig.ps->health, c.kills ? 4 : 3);
    EXPECT_EQ(rig.played(5), !c.kills);
  }
}

// Up held while standing still: after 16 frames the view steps up two pixels
// a frame, unless it is at the top already.
TEST(PlayerUpdate, LookUpStopsAtTheTopOfTheLevel) {
  struct Case {
    int viewY;
    int dy;
  };
  for (Case c : {Case{64, 2}, Case{0, 0}}) {
    SCOPED_TRACE(c.viewY);
    PlayerRig rig(groundMap(20, 20, 10));
    rig.put(160, 256, 0, c.viewY);
    rig.hold({DIK_UP});
    const int screenY = rig.ps->y;
    for (int i = 0; i < 15; ++i) rig.frame();
    EXPECT_EQ(rig.ps->lookCounter, -15);
    EXPECT_EQ(rig.ps->y, screenY);
    rig.frame();
    EXPECT_EQ(rig.ps->lookCounter, -16);
    EXPECT_EQ(rig.ps->y, screenY + c.dy);
    EXPECT_EQ(rig.level->scrollY, c.viewY - c.dy);
    EXPECT_EQ(rig.levelY(), 256) << "the player stays where it is in the level";
  }
}

// An entity's answer 2 leaves morphPending set; the next frame morphs. From
// the spring the room opens into the corridor and the view scrolls so the
// player stands at screen x 240.
TEST(PlayerUpdate, ForcedMorph) {
  struct Case {
    int32_t from, to;
    WorldId world;
    int screenX;
  };
  for (Case c : {Case{FormBase, FormSpring, WorldDirt, 300},
                 Case{FormSpring, FormBall, WorldCorridor, 240}}) {
    SCOPED_TRACE(c.from);
    PlayerRig rig(groundMap(15, 40, 14));
    rig.put(300, kStandY);
    rig.ps->setForm(c.from);
    rig.ps->morphPending = 1;
    rig.ps->frame = 16;
    rig.hold({});
    rig.frame();
    EXPECT_EQ(rig.ps->form, c.to);
    EXPECT_EQ(rig.ps->previousForm, c.from);
    EXPECT_EQ(rig.ps->morphPending, 0);
    EXPECT_EQ(rig.ps->frame, 0) << "the pose ends facing right";
    EXPECT_EQ(rig.level->world, c.world);
    EXPECT_EQ(rig.ps->x, c.screenX);
    EXPECT_EQ(rig.levelX(), 300) << "the player keeps its place in the level";
  }
}

// A spring booth: the player snaps in, changes form at the 16th frame and
// leaves when the booth closes after 41.
TEST(PlayerUpdate, BoothVisit) {
  PlayerRig rig(groundMap(15, 20, 14));
  rig.level->markerCount = 1;
  rig.level->markers[0].init(0, 165, kStandY, &rig.host);
  rig.put(160, kStandY);
  rig.hold({});
  rig.frame();
  EXPECT_EQ(rig.ps->subState, InBooth);
  EXPECT_EQ(rig.levelX(), 165);
  EXPECT_TRUE(rig.played(6));
  int changedAt = 0, leftAt = 0;
  for (int f = 2; f <= 60 && leftAt == 0; ++f) {
    rig.frame();
    if (changedAt == 0 && rig.ps->form == FormSpring) changedAt = f;
    if (rig.ps->subState != InBooth) leftAt = f;
  }
  EXPECT_EQ(changedAt, 17) << "16th frame of operating the booth";
  EXPECT_EQ(leftAt, 42);
  EXPECT_EQ(rig.ps->form, FormSpring);
}

}  // namespace
