// The volume settings' curve: each step of the settings page is heard as the same
// step, 0 % is silent and 100 % is the balanced mix.
#include "platform/audio_levels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

double db(double ratio) { return 20.0 * std::log10(ratio); }

TEST(VolumeCurve, ZeroIsSilentAndFullIsTheBalancedMix) {
  EXPECT_EQ(volumeGain(0), 0.0);
  EXPECT_EQ(mixVolume(0, kMaxMixVolume), 0);
  EXPECT_EQ(mixVolume(0, kEffectsMixVolume), 0);
  EXPECT_EQ(volumeGain(100), 1.0);
  EXPECT_EQ(mixVolume(100, kMaxMixVolume), kMaxMixVolume);
  EXPECT_EQ(mixVolume(100, kEffectsMixVolume), kEffectsMixVolume);
}

TEST(VolumeCurve, RisesWithEveryPercentAndIsNeverSilentAboveZero) {
  for (int p = 1; p <= 100; ++p) {
    SCOPED_TRACE(p);
    EXPECT_GT(volumeGain(p), volumeGain(p - 1));
    EXPECT_GE(mixVolume(p, kMaxMixVolume), mixVolume(p - 1, kMaxMixVolume));
    EXPECT_GE(mixVolume(p, kMaxMixVolume), 1);
  }
}

// The settings page moves a volume 10 % at a time: every step is about the same
// number of decibels, at the top of the range as at the bottom, both for the
// synthesiser's gain and for the mixer's whole-number volumes.
TEST(VolumeCurve, TenPercentStepsAreEvenInDecibels) {
  double smallest = 1e9, largest = 0, smallestMix = 1e9, largestMix = 0;
  for (int p = 10; p < 100; p += 10) {
    double step = db(volumeGain(p + 10) / volumeGain(p));
    smallest = std::min(smallest, step);
    largest = std::max(largest, step);
    double mixStep =
        db(double(mixVolume(p + 10, kMaxMixVolume)) / double(mixVolume(p, kMaxMixVolume)));
    smallestMix = std::min(smallestMix, mixStep);
    largestMix = std::max(largestMix, mixStep);
  }
  EXPECT_GE(smallest, 2.0) << "a step too small to hear";
  EXPECT_LE(largest - smallest, 0.1);
  EXPECT_LE(largestMix - smallestMix, 1.5) << "the mixer's volumes step unevenly";
  // The lowest setting above silence is quiet, not nearly as loud as the highest.
  EXPECT_LE(db(volumeGain(10)), -30.0);
}

}  // namespace
