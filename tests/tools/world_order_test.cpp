// The worlds in the order the exit doors lead through them, as the loading
// pictures number them: the space world's door skips the sword world.
#include <gtest/gtest.h>

#include "world/worlds.h"

TEST(WorldOrder, LoadingPicturesNumberTheWorldsAsTheDoorsLeadWithoutAGap) {
  const int expected[kWorldsWithFiles] = {1, 2, 3, 4, 5, 0, 6, 7, 8, 9, 10};
  for (int world = 0; world < kWorldsWithFiles; ++world)
    EXPECT_EQ(journeyNumber(world), expected[world]) << worldInfo(world).name;
  EXPECT_EQ(nextWorldThroughDoor(4), 6);
  EXPECT_EQ(nextWorldThroughDoor(kStoreFileWorld), kRivalRoom);
}
