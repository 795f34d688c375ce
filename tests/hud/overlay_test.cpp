// The play overlay as drawSprite calls: status digits and gauge, the blink
// while invulnerable, the sprite by form, entities and the booth animation.
#include <gtest/gtest.h>

#include <vector>

#include "player/player_rig.h"

namespace {

// Checks the play overlay by recording sprite draws instead of looking at pixels. The rig routes
// the host's sprite log into its own recorder, draw() empties that recorder, draws one overlay and
// returns a copy of the calls, and the tests then search the copy with at() by picture slot and
// screen position. Picture slots are given distinct numbers so that each call can be traced to
// what was drawn. Table tests build a new rig for each case, so no state leaks between cases. The
// booth test skips draw() and clears the recorder itself.
struct HudRig : PlayerRig {
  SpriteRecorder sprites;
  HudRig() : PlayerRig(groundMap(15, 20, 14)) { host.log = &sprites; }
  std::vector<SpriteCall> draw() {
    sprites.calls.clear();
    ps->drawPlayOverlay();
    return sprites.calls;
  }
};

// Returns the first match, or null when nothing was drawn there. The pointer points into calls, so
// that vector must outlive its use.
const SpriteCall* at(const std::vector<SpriteCall>& calls, TextureSlot slot, int x, int y) {
  for (const SpriteCall& c : calls)
    if (c.slot == slot && c.x == x && c.y == y) return &c;
  return nullptr;
}

TEST(PlayOverlay, StatusDigitsAndGauge) {
  struct Case {
    int32_t lives, coins, health;
    int livesTens, livesUnits, coinsTens, coinsUnits;
    int gauge;  // -1: not drawn
  };
  // Counts keep their leading zero: 7 lives expect digits 0 and 7. The gauge frame is 4 minus
  // health, so 4 gives 0 and 1 gives 3, while health 0 draws no gauge at all.
  const Case cases[] = {
      {7, 42, 4, 0, 7, 4, 2, 0},
      {12, 9, 1, 1, 2, 0, 9, 3},
      {3, 0, 0, 0, 3, 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lives << " " << c.coins << " " << c.health);
    HudRig rig;
    rig.ps->digitsPicture = 40;
    rig.ps->labelsPicture = 41;
    rig.ps->healthPicture = 42;
    rig.ps->lives = c.lives;
    rig.ps->coins = c.coins;
    rig.ps->health = c.health;
    auto calls = rig.draw();
    // The digits stand 8 pixels apart although each cell is 16 wide, so neighbouring cells
    // overlap.
    const struct {
      int x, y, frame;
    } digits[] = {{606, 0, c.livesTens},
                  {614, 0, c.livesUnits},
                  {606, 34, c.coinsTens},
                  {614, 34, c.coinsUnits}};
    for (auto d : digits) {
      const SpriteCall* call = at(calls, 40, d.x, d.y);
      ASSERT_NE(call, nullptr) << d.x << "," << d.y;
      EXPECT_EQ(call->frame, d.frame);
      EXPECT_EQ(call->framesPerRow, 4);
      EXPECT_EQ(call->width, 16);
    }
    // Labels sit at y 0, 17 and 34, level with the lives, the gauge and the coins.
    for (int row = 0; row < 3; ++row) {
      const SpriteCall* label = at(calls, 41, 548, 17 * row);
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->frame, row);
    }
    const SpriteCall* gauge = at(calls, 42, 610, 17);
    if (c.gauge < 0) {
      EXPECT_EQ(gauge, nullptr);
    } else {
      ASSERT_NE(gauge, nullptr);
      EXPECT_EQ(gauge->frame, c.gauge);
      EXPECT_EQ(gauge->framesPerRow, 2);
    }
  }
}

// hurtTimer 50: shown while (timer / 4) is even, counted down only while
// the game runs; a pause freezes the blink with the player visible.
TEST(PlayOverlay, BlinkWhileInvulnerable) {
  HudRig rig;
  rig.put(100, 200);
  rig.ps->hurtTimer = 50;
  std::vector<int> shown;
  for (int i = 0; i < 50; ++i) {
    // Read before drawing, because draw() itself counts the timer down.
    const int32_t timer = rig.ps->hurtTimer;
    bool drawn = at(rig.draw(), rig.ps->sheet, 100, 200) != nullptr;
    EXPECT_EQ(drawn, (timer / 4) % 2 == 0) << "timer " << timer;
    // Collects the timer values at which the player was missing; 50 / 4 is 12, so 50 to 48 still
    // show.
    if (!drawn) shown.push_back(timer);
  }
  EXPECT_EQ(rig.ps->hurtTimer, 0);
  EXPECT_EQ(shown.front(), 47) << "47 to 44 hidden first";

  // 47 / 4 is 11, which would hide the player in a running game, so seeing the sprite here proves
  // that the pause overrides the blink.
  rig.ps->hurtTimer = 47;
  rig.paused = 1;
  EXPECT_NE(at(rig.draw(), rig.ps->sheet, 100, 200), nullptr);
  EXPECT_EQ(rig.ps->hurtTimer, 47);
}

TEST(PlayOverlay, PlayerSpriteByFormAndGlow) {
  struct Case {
    int32_t form;
    int x, framesPerRow, width, height;
    uint32_t glow;  // 0: none
  };
  const Case cases[] = {
      {FormBase, 100, 5, 32, 64, 0},
      {FormStretched, 100, 4, 64, 32, 0},
      {FormSpin, 84, 2, 64, 64, 0xFFFFFFFF},
      {FormGlowing, 100, 5, 32, 64, 0xFFFFFFFF},
      {FormInvincible, 100, 5, 32, 64, 0xFF77FF00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    HudRig rig;
    rig.put(100, 200);
    rig.ps->form = c.form;
    rig.ps->auraPicture = 50;
    rig.level->frameCount = 13;
    auto calls = rig.draw();
    const SpriteCall* body = at(calls, rig.ps->sheet, c.x, 200);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->framesPerRow, c.framesPerRow);
    EXPECT_EQ(body->width, c.width);
    EXPECT_EQ(body->height, c.height);
    // The glow starts 32 pixels left of and 16 above the player's position, whatever the form's
    // own sprite offset.
    const SpriteCall* glow = at(calls, 50, 68, 184);
    if (c.glow == 0) {
      EXPECT_EQ(glow, nullptr);
    } else {
      ASSERT_NE(glow, nullptr);
      EXPECT_EQ(glow->colour, c.glow);
      EXPECT_EQ(glow->frame, 3);
      // Comparing addresses works because glow points into calls; it must be the very last call.
      EXPECT_EQ(&calls.back(), glow) << "the glow covers everything";
    }
  }
}

TEST(PlayOverlay, EntitiesFromTheVisibleList) {
  HudRig rig;
  Entity* rows = rig.ps->entities;
  for (int i = 0; i < 3; ++i) rows[i].picture = 60 + i;
  rig.ps->digitsPicture = 40;
  rows[0].kind = Walker;
  rows[0].x = 10;
  rows[1].kind = Balloon;
  rows[1].state = 7;
  rows[1].x = 200;
  rows[1].y = 100;
  rows[2].kind = Walker;
  rig.ps->entityCount = 3;
  // The list holds row indexes and ends at -1, so only row 1 is drawn even though entityCount is
  // 3.
  rig.ps->visibleList[0] = 1;
  rig.ps->visibleList[1] = -1;
  auto calls = rig.draw();
  int balloonTiles = 0, walkers = 0;
  for (const SpriteCall& c : calls) {
    balloonTiles += c.slot == 61 ? 1 : 0;
    walkers += (c.slot == 60 || c.slot == 62) ? 1 : 0;
  }
  EXPECT_EQ(walkers, 0) << "rows not listed are not drawn";
  // A creature in the top right corner must not hide the status display.
  size_t lastCreature = 0, firstStatus = calls.size();
  // Keeps the last balloon call and the first digit call; calls.size() marks that no digit has
  // been found yet.
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].slot == 61) lastCreature = i;
    if (calls[i].slot == rig.ps->digitsPicture && firstStatus == calls.size()) firstStatus = i;
  }
  EXPECT_GT(firstStatus, lastCreature);
  EXPECT_EQ(balloonTiles, 4);
  // The balloon is four tiles on a 32-pixel grid: its own position, one below, one to the left and
  // one to the right.
  const struct {
    int frame, x, y;
  } tiles[] = {{7, 200, 100}, {14, 200, 132}, {10, 168, 100}, {3, 232, 100}};
  for (auto t : tiles) {
    const SpriteCall* c = at(calls, 61, t.x, t.y);
    ASSERT_NE(c, nullptr) << t.x << "," << t.y;
    EXPECT_EQ(c->frame, t.frame);
  }
}

TEST(BoothOverlay, FrameAndPositionByTimer) {
  struct Case {
    int32_t timer;
    int frame;
    int x;  // screen x with the view at 100
  };
  // The booth at 200 lands on screen x 100; the cases with frames 2 and 3 are drawn 32 pixels
  // further left, at 68.
  const Case cases[] = {{2, 2, 68}, {5, 3, 68}, {20, 6, 100}, {26, 5, 100}, {37, 2, 68}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer);
    HudRig rig;
    LevelMarker booth;
    booth.init(1, 200, 300, &rig.host);
    booth.picture = 70;
    booth.open = 1;
    booth.timer = c.timer;
    rig.sprites.calls.clear();
    booth.drawBoothOverlay(100, 50);
    ASSERT_EQ(rig.sprites.calls.size(), 1u);
    const SpriteCall& call = rig.sprites.calls[0];
    EXPECT_EQ(call.frame, c.frame);
    EXPECT_EQ(call.x, c.x);
    // World y 300 less the view's 50.
    EXPECT_EQ(call.y, 250);
    EXPECT_EQ(call.framesPerRow, 7);
    EXPECT_EQ(booth.frame, 0) << "the booth's own frame stays";
  }
  // Here open is left as init() sets it, and the overlay must then draw nothing.
  HudRig rig;
  LevelMarker closed;
  closed.init(1, 200, 300, &rig.host);
  closed.drawBoothOverlay(0, 0);
  EXPECT_TRUE(rig.sprites.calls.empty());
}

}  // namespace
