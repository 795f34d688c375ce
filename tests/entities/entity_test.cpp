// The entity record: initialisation per kind, dispatch and its answers,
// the on-screen bit, the booth freeze and killing.
#include <gtest/gtest.h>

#include "entity_fixture.h"

namespace {

// One raw kind from a placement record and the tint it must produce; the kind itself is expected
// to collapse to Walker.
struct TintCase {
  int32_t kind;
  uint32_t tint;
};

TEST(EntityInit, MultiplesOf36AreTintedWalkers) {
  // The kind divided by 36 reads as a three-digit base 6 number, each digit adding 0x33 to one
  // colour byte, lowest digit in the highest byte. So 36 * 7 gives 7, digits 1 and 1, hence
  // 0x333300; 7740 / 36 is 215, digits 5, 5, 5, hence 0xFFFFFF.
  const TintCase cases[] = {{0, 0xFF000000},     {36, 0xFF330000},   {72, 0xFF660000},
                            {216, 0xFF003300},   {1296, 0xFF000033}, {7740, 0xFFFFFFFF},
                            {36 * 7, 0xFF333300}};
  for (const TintCase& c : cases) {
    EntityWorld w;
    Entity e = w.make(c.kind, 10, 20);
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(e.kind, Walker);
    EXPECT_EQ(e.tint, c.tint);
    // The entity holds a texture slot, not a picture number, so the number has to be looked up
    // through the renderer.
    EXPECT_EQ(w.pictureOf(e.picture), 159);
    EXPECT_EQ(w.host.renderer.textureWidths[e.picture], 128);
    EXPECT_EQ(w.host.renderer.textureHeights[e.picture], 256);
    EXPECT_EQ(e.x, 10);
    EXPECT_EQ(e.y, 20);
    EXPECT_EQ(e.active, 1);
  }
}

// The tint and shield here are what initEntity must leave behind, whatever the entity held before.
struct PictureCase {
  int32_t kind;
  int32_t picture, width, height;
  uint32_t tint;
  int32_t shield;
};

TEST(EntityInit, EachKindLoadsItsOwnPicture) {
  const PictureCase cases[] = {
      {1, 160, 128, 128, 0xFFFFFFFF, 0},  {2, 237, 256, 256, 0xFFFFFFFF, 0},
      {3, 162, 128, 32, 0xFFFFFFFF, 0},   {4, 163, 128, 32, 0xFFFFFFFF, 0},
      {6, 233, 128, 128, 0xFFFFFFFF, 0},  {10, 165, 128, 128, 0xFFFFFFFF, 0},
      {11, 166, 128, 128, 0xFFFFFFFF, 0}, {12, 167, 128, 128, 0xFFFFFFFF, 0},
      {13, 168, 128, 128, 0xFFFFFFFF, 0}, {18, 168, 128, 128, 0xFFFFFFFF, 1},
      {19, 244, 128, 32, 0xCFFFFFFF, 1},  {20, 243, 128, 32, 0xCFFFFFFF, 1},
  };
  for (const PictureCase& c : cases) {
    EntityWorld w;
    Entity e;
    // Bound by hand because make() initialises the entity itself and would leave no chance to
    // spoil its fields first.
    e.bind(&w.host, w.level.get(), &w.sounds);
    // No row expects this tint or a shield of 9, so a field that initEntity failed to write shows
    // up as a mismatch.
    e.tint = 0x12345678;
    e.shield = 9;
    e.initEntity(c.kind, 0, 0);
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(w.pictureOf(e.picture), c.picture);
    EXPECT_EQ(w.host.renderer.textureWidths[e.picture], c.width);
    EXPECT_EQ(w.host.renderer.textureHeights[e.picture], c.height);
    EXPECT_EQ(e.tint, c.tint);
    EXPECT_EQ(e.shield, c.shield);
  }
}

TEST(EntityInit, KindsWithoutPictureKeepTheRowsPicture) {
  for (int32_t kind : {8, 9, 14, 15, 16, 17, 21, 25}) {
    EntityWorld w;
    Entity e;
    e.bind(&w.host, w.level.get(), &w.sounds);
    // Not a slot this world ever handed out: it can only survive if initEntity leaves the field
    // alone.
    e.picture = 77;
    e.tint = 0x12345678;
    e.initEntity(kind, 5, 6);
    SCOPED_TRACE(kind);
    EXPECT_EQ(e.kind, kind);
    EXPECT_EQ(e.picture, 77);
    EXPECT_EQ(e.tint, 0x12345678u);
    // A count of zero shows that nothing was loaded at all, not merely that the slot was kept.
    EXPECT_EQ(w.host.renderer.textureCount, 0);
  }
}

TEST(EntityInit, RivalGetsItsPicturesAndFourHits) {
  EntityWorld w;
  Entity e = w.make(Rival, 606, 384);
  EXPECT_EQ(e.hitPoints, 4);
  EXPECT_EQ(w.pictureOf(e.glowPicture), 202);
  EXPECT_EQ(w.pictureOf(e.labelPicture), 247);
  EXPECT_EQ(w.pictureOf(e.gaugePicture), 240);
  EXPECT_EQ(w.host.renderer.textureWidths[e.gaugePicture], 32);
}

TEST(EntityInit, BobberStartsDownwardAndOthersStill) {
  EntityWorld w;
  EXPECT_EQ(w.make(Bobber, 0, 0).vy, 1.0f);
  EXPECT_EQ(w.make(Walker, 0, 0).vy, 0.0f);
}

// Kind 5 is a wall climber that sets off to the right; kind 6 goes left.
TEST(EntityInit, KindFiveBecomesAWallClimberGoingRight) {
  EntityWorld w;
  // Cells are 32 pixels wide, so row 6 starts at y 192, 32 below the climbers' y, and columns 0 to
  // 19 span the 640 pixels of the screen.
  w.solidRow(6, 0, 19);
  Entity right = w.make(5, 160, 160);
  Entity left = w.make(6, 160, 160);
  EXPECT_EQ(right.kind, WallClimber);
  EXPECT_EQ(right.vx, 1.0f);
  // Kind 6 starts with no speed yet still moves left one pixel a frame, so five updates take it
  // from 160 to 155.
  EXPECT_EQ(left.vx, 0.0f);
  for (int i = 0; i < 5; ++i) {
    right.updateEntity(0, 0, 0, 0);
    left.updateEntity(0, 0, 0, 0);
  }
  EXPECT_EQ(right.x, 165);
  EXPECT_EQ(left.x, 155);
}

// World 7's cell 30 is a kicker; the balloon is tied to the kickers beside it.
TEST(EntityInit, BalloonTieTest) {
  // Whether a kicker stands in the cell to the left or right of the balloon, and the state that
  // initEntity must choose from the two.
  struct Case {
    bool left, right;
    int32_t state;
  };
  const Case cases[] = {{false, false, 0}, {false, true, 2}, {true, false, 11}, {true, true, 7}};
  for (const Case& c : cases) {
    EntityWorld w(WorldHaunted);
    // Scrolled on purpose, since the cell lookup must add the scroll to the screen position: x 128
    // + 32 and y 96 + 64 both give 160, which is column 5, row 5.
    w.level->scrollX = 32;
    w.level->scrollY = 64;
    // cellRef takes the column first, so this is the left neighbour in the balloon's own row.
    if (c.left) w.level->cellRef(4, 5) = 30;
    if (c.right) w.level->cellRef(6, 5) = 30;
    Entity e = w.make(Balloon, 5 * 32 - 32, 5 * 32 - 64);
    SCOPED_TRACE(c.state);
    EXPECT_EQ(e.state, c.state);
    EXPECT_EQ(e.active, 0);
    EXPECT_EQ(e.counter, 0);
  }
}

TEST(EntityKill, OnlyLiveEntitiesOtherThanBalloonsDie) {
  EntityWorld w;
  Entity walker = w.make(Walker, 0, 0);
  // Given a speed so that the reset done by the kill can be seen.
  walker.vy = 5;
  walker.killEntity();
  EXPECT_EQ(walker.active, 0);
  EXPECT_EQ(walker.vy, 0.0f);

  Entity balloon = w.make(Balloon, 0, 0);
  // A balloon starts with active 0, so it is made live by hand; otherwise surviving the kill would
  // prove nothing.
  balloon.active = 1;
  balloon.vy = 3;
  balloon.killEntity();
  EXPECT_EQ(balloon.active, 1);
  EXPECT_EQ(balloon.vy, 3.0f);

  walker.vy = 4;  // the dying clock must not restart
  walker.killEntity();
  EXPECT_EQ(walker.vy, 4.0f);
}

// A killed bobber stays put, so only the position decides the bit.
TEST(EntityDispatch, OnScreenBitAtTheScreenEdges) {
  struct Case {
    int32_t x, y, bit;
  };
  // The limits are inclusive: x from -32 to 640 and y from -32 to 480 count as on screen, and one
  // pixel beyond does not.
  const Case cases[] = {{640, 480, 1}, {641, 480, 0}, {640, 481, 0}, {-32, -32, 1},
                        {-33, 0, 0},   {0, -33, 0},   {300, 200, 1}};
  for (const Case& c : cases) {
    EntityWorld w;
    Entity e = w.make(Bobber, c.x, c.y);
    e.killEntity();
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    // The killed bobber's own answer is 0, which leaves just the lowest bit in the result.
    EXPECT_EQ(e.updateEntity(0, 0, 0, 0), c.bit);
    EXPECT_EQ(e.x, c.x);
    EXPECT_EQ(e.y, c.y);
  }
}

TEST(EntityDispatch, AnswersAreDoubledAndOffScreenRowsStillAnswer) {
  EntityWorld w;
  Entity rival = w.make(Rival, 300, 384);
  rival.hitPoints = 2;  // forces the spring switch: answer 2
  // The answer 2 is doubled and the on-screen bit added: 2 * 2 + 1 = 5.
  EXPECT_EQ(rival.updateEntity(0, 384, 0, 2), 5);
  EXPECT_EQ(rival.kind, RivalSpring);

  Entity far = w.make(Rival, 900, 384);
  far.hitPoints = 2;
  // At x 900 the bit is clear, so the same switch returns 2 * 2 + 0 = 4.
  EXPECT_EQ(far.updateEntity(0, 384, 0, 2), 4);
}

TEST(EntityDispatch, PlayerInBoothFreezesEverything) {
  EntityWorld w;
  Entity walker = w.make(Walker, 100, 100);  // in mid air: it would fall
  Entity chaser = w.make(Chaser, 200, 200);
  Entity rival = w.make(Rival, 300, 384);
  // Two hits left would normally force the spring switch on the next update, so keeping its kind
  // shows that the freeze comes first.
  rival.hitPoints = 2;
  Entity flyer = w.make(WaveFlyer, 400, 100);
  // A killed flyer normally comes back on its next update; here it must stay inactive and in
  // place.
  flyer.active = 0;
  for (int i = 0; i < 10; ++i) {
    // Sub-state 9 is the player in the booth. The result 1 is an empty answer plus the on-screen
    // bit, which is still worked out during the freeze.
    EXPECT_EQ(w.frame(walker, 0, 0, 9), 1);
    EXPECT_EQ(w.frame(chaser, 0, 0, 9), 1);
    EXPECT_EQ(w.frame(rival, 0, 0, 9, 2), 1);
    EXPECT_EQ(w.frame(flyer, 0, 0, 9), 1);
  }
  EXPECT_EQ(walker.y, 100);
  EXPECT_EQ(walker.vy, 0.0f);
  EXPECT_EQ(chaser.x, 200);
  EXPECT_EQ(chaser.y, 200);
  EXPECT_EQ(rival.kind, Rival);
  EXPECT_EQ(flyer.x, 400);
  EXPECT_EQ(flyer.active, 0);
}

TEST(EntityDispatch, KilledWaveFlyerAndClimberComeBack) {
  EntityWorld w;
  w.level->maxScrollX = 2000;
  w.level->frameCount = 1;
  Entity flyer = w.make(WaveFlyer, 300, 100);
  flyer.killEntity();
  w.frame(flyer);
  EXPECT_EQ(flyer.active, 1);
  // The flyer returns near the right end of the level, not where it was killed: 2000 - 640 - 2 =
  // 1358.
  EXPECT_EQ(flyer.x, 2000 - 640 - 2);

  w.solidRow(6, 0, 19);
  Entity climber = w.make(WallClimber, 160, 160);
  climber.killEntity();
  w.frame(climber);
  EXPECT_EQ(climber.active, 1);
  EXPECT_EQ(climber.x, 160);  // the kill cost it one frame
  w.frame(climber);
  EXPECT_EQ(climber.x, 159);
}

}  // namespace
