// The level editor draws each placed creature with the picture, size, frame
// and tint the creature itself loads and play draws it with, so the palette
// and the map show what the player will meet.
#include <gtest/gtest.h>

#include <vector>

#include "entities/room_game.h"
#include "editor/editor_screen.h"

namespace {

TEST(CreatureLook, TheEditorDrawsEachCreatureAsPlayDrawsIt) {
  // Every kind of the table with a picture of its own, the rival among them
  // (its frames are a player's height), and walkers of several tints.
  std::vector<int32_t> kinds = {36, 7200, 6876};
  for (const WalkerShade& shade : kWalkerShades) kinds.push_back(shade.kind);
  for (const CreatureKind& row : kCreatureKinds)
    if (row.picture.id != 0) kinds.push_back(row.kind);
  for (int32_t kind : kinds) {
    SCOPED_TRACE(kind);
    RoomGame g;
    SpriteRecorder sprites;
    g.host.log = &sprites;
    Entity& e = kind == Rival ? g.rival() : g.play->entities[1];
    if (kind != Rival) {
      e.bind(&g.host, g.level.get(), &g.sounds);
      e.initEntity(kind, 64, 64);
    }
    CreatureLook look;
    ASSERT_TRUE(creatureLook(kind, &look));
    const Renderer& r = g.host.renderer;
    EXPECT_EQ(r.textureIds[e.picture], look.picture);
    EXPECT_EQ(r.textureWidths[e.picture], look.width);
    EXPECT_EQ(r.textureHeights[e.picture], look.height);
    EXPECT_EQ(e.tint, look.tint);
    g.play->drawEntity(e);
    const SpriteCall* body = nullptr;
    for (const SpriteCall& call : sprites.calls)
      if (call.slot == e.picture && body == nullptr) body = &call;
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->frame, 0) << "placed creatures start on their first frame";
    EXPECT_EQ(body->framesPerRow, look.framesPerRow);
    EXPECT_EQ(body->width, 32) << "the editor draws every creature one cell wide";
    EXPECT_EQ(body->height, look.frameHeight);
    EXPECT_EQ(body->colour, look.tint);
    EXPECT_EQ(body->x, e.x) << "drawn from the top-left of its place, no offset";
    EXPECT_EQ(body->y, e.y);
  }
  CreatureLook look;
  EXPECT_TRUE(creatureLook(Rival, &look));
  EXPECT_EQ(look.frameHeight, 64) << "the rival stands as tall as the player";
  for (int32_t kind : {-1, 8, 9, 35})
    EXPECT_FALSE(creatureLook(kind, &look)) << kind << " has no picture of its own";
}

}  // namespace
