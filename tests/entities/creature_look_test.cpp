// The level editor draws each placed creature with the picture, size and
// tint the creature itself loads when play places it, so the palette and the
// map show what the player will meet.
#include <gtest/gtest.h>

#include "entities/entity_fixture.h"
#include "shell/editor_screen.h"

namespace {

TEST(CreatureLook, TheEditorDrawsEachCreatureAsPlayLoadsIt) {
  // Every kind a source can place whose first frame is a 32x32 cell, walkers
  // of several tints among them (the balloon needs a map to tie itself to).
  const int32_t kinds[] = {0, 36, 7200, 6876, 1, 3, 4, 5, 6, 10, 11, 12, 13, 19, 20};
  for (int32_t kind : kinds) {
    SCOPED_TRACE(kind);
    EntityWorld w;
    Entity e = w.make(kind, 64, 64);
    CreatureLook look;
    ASSERT_TRUE(creatureLook(kind, &look));
    EXPECT_EQ(w.pictureOf(e.picture), look.picture);
    EXPECT_EQ(w.host.renderer.textureWidths[e.picture], look.width);
    EXPECT_EQ(w.host.renderer.textureHeights[e.picture], look.height);
    EXPECT_EQ(e.tint, look.tint);
  }
  CreatureLook look;
  EXPECT_TRUE(creatureLook(7, &look)) << "the balloon";
  EXPECT_EQ(look.picture, 161);
  EXPECT_FALSE(creatureLook(2, &look)) << "the rival's frames are tall: its mark alone";
  EXPECT_FALSE(creatureLook(-1, &look));
}

}  // namespace
