/*
 * Two generators built without a seed must give the same sequence, starting at 41.
 */
#include <gtest/gtest.h>

#include "platform/system.h"

TEST(Random, UnseededSequenceIsFixed) {
  Random a, b;
  EXPECT_EQ(a.next(), 41);
  EXPECT_EQ(b.next(), 41);
  EXPECT_EQ(a.next(), b.next());
}
