// The music and effects as a player hears them, checked from the generated files:
// how long each tune runs before it loops, that the loop joins on a bar and the last
// bar leads back into the first, that each tune has a drum part and a form of its
// own, that no effect clicks or stops while sounding, and that effects sit just
// above the music in the mix.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/audio_levels.h"
#include "platform/music_player.h"
#include "support/level_files.h"
#include "tools/assetgen/catalogue.h"
#include "tools/audiopreview/audio_measure.h"

using namespace assetgen;

namespace {

std::string generatorPath() {
  std::string data = MIREWADE_BUILD_DATA_DIR;
  return data.substr(0, data.find_last_of('/')) + "/assetgen";
}

class GeneratedAudio : public ::testing::Test {
 protected:
  static TempDir* dir;
  static int status;
  static void SetUpTestSuite() {
    dir = new TempDir;
    status = std::system(("'" + generatorPath() + "' '" + dir->path + "' >/dev/null 2>&1").c_str());
  }
  static void TearDownTestSuite() { delete dir; }
  void SetUp() override { ASSERT_EQ(status, 0) << "generator failed"; }
  static std::vector<uint8_t> tuneBytes(int id) {
    char name[32];
    std::snprintf(name, sizeof name, "/music/%03d.mid", id);
    return audio::readFile(dir->path + name);
  }
  static std::vector<float> effect(int id) {
    char name[32];
    std::snprintf(name, sizeof name, "/sounds/%03d.wav", id);
    return audio::effectSamples(audio::readFile(dir->path + name));
  }
};
TempDir* GeneratedAudio::dir = nullptr;
int GeneratedAudio::status = -1;

// How long each tune may run before it loops: a world is played for minutes, so its
// tune must not come round every half minute; the title is heard for shorter spells,
// and a fight in the rival's room or a long chase should not hear its tune twice.
struct LengthRule {
  int id;
  double minSeconds, maxSeconds;
};
const LengthRule kLengths[] = {
    {179, 60, 180},  {204, 120, 180}, {205, 120, 180}, {210, 120, 180}, {180, 120, 180},
    {206, 120, 180}, {183, 120, 180}, {209, 120, 180}, {208, 120, 180}, {181, 120, 180},
    {211, 120, 180}, {212, 90, 180},  {238, 110, 180}, {239, 110, 180},
};

// Lowest key of a channel sounding in [from, to).
int lowestKey(const audio::Midi& m, int channel, uint32_t from, uint32_t to) {
  int low = 128;
  for (const audio::MidiNote& n : m.notes)
    if (n.channel == channel && n.on < to && n.off > from) low = std::min(low, n.key);
  return low;
}

TEST_F(GeneratedAudio, TunesRunTheirLengthAndLoopOnTheBarIntoTheirFirstBar) {
  ASSERT_EQ(std::size(kLengths), std::size(kTunes));
  for (const LengthRule& rule : kLengths) {
    SCOPED_TRACE(rule.id);
    std::vector<uint8_t> bytes = tuneBytes(rule.id);
    audio::Midi m = audio::parseMidi(bytes);
    ASSERT_TRUE(m.ok);
    // The length the game waits for before restarting the tune.
    double seconds = midiLengthMs(bytes.data(), uint32_t(bytes.size())) / 1000.0;
    EXPECT_GE(seconds, rule.minSeconds);
    EXPECT_LE(seconds, rule.maxSeconds);

    const uint32_t bar = m.bar();
    EXPECT_EQ(m.end % bar, 0u) << "the loop joins mid-bar";
    EXPECT_TRUE(m.hanging.empty()) << "a note is never released";
    uint32_t latestOff = 0, firstOn = UINT32_MAX;
    for (const audio::MidiNote& n : m.notes) {
      latestOff = std::max(latestOff, n.off);
      firstOn = std::min(firstOn, n.on);
    }
    EXPECT_LE(latestOff, m.end) << "a note hangs over the loop";
    EXPECT_EQ(firstOn, 0u) << "the first bar does not start on its downbeat";

    // The last bar's bass sits a fifth above the first bar's tonic (the dominant),
    // or a half step above it in a Phrygian mode: both pull back to bar one.
    int first = lowestKey(m, 2, 0, bar), last = lowestKey(m, 2, m.end - bar, m.end);
    ASSERT_LT(first, 128);
    ASSERT_LT(last, 128);
    int interval = ((last - first) % 12 + 12) % 12;
    EXPECT_TRUE(interval == 7 || interval == 1)
        << "last bar's bass is " << interval << " semitones above bar one's";
    // And the drums play through the last beat into the top.
    bool lastBeat = false;
    for (const audio::MidiNote& n : m.notes)
      lastBeat |= n.channel == 9 && n.on >= m.end - uint32_t(m.division);
    EXPECT_TRUE(lastBeat) << "no drums lead into the first bar";
  }
}

// A tune comes round every two or three minutes, and a world's tune starts again
// after each lost life: its first bars must carry on at the level of its last,
// not drop away to a thin intro.
TEST_F(GeneratedAudio, TunesKeepTheirLevelThroughTheLoop) {
  for (const TuneEntry& e : kTunes) {
    SCOPED_TRACE(e.id);
    double fall = audio::loopFallDb(tuneBytes(e.id), kSynthGain);
    EXPECT_LE(fall, 3.0) << "the first 2 s are this many dB below the last 2 s";
    EXPECT_GE(fall, -6.0) << "the first 2 s burst in louder than the end";
  }
}

TEST_F(GeneratedAudio, EveryTuneHasADrumGrooveOfItsOwnAndAForm) {
  std::map<int, std::vector<std::pair<uint32_t, int>>> grooves;
  for (const TuneEntry& e : kTunes) {
    SCOPED_TRACE(e.id);
    audio::Midi m = audio::parseMidi(tuneBytes(e.id));
    ASSERT_TRUE(m.ok);
    const uint32_t bar = m.bar(), bars = m.end / bar;
    ASSERT_GT(bars, 0u);
    // Each bar's drum hits as positions in quarters (so divisions compare) and keys.
    std::vector<std::vector<std::pair<uint32_t, int>>> drumBars(bars);
    std::vector<int> notesPerBar(bars), velocitySum(bars);
    for (const audio::MidiNote& n : m.notes) {
      uint32_t b = n.on / bar;
      if (b >= bars) continue;
      ++notesPerBar[b];
      velocitySum[b] += n.velocity;
      if (n.channel == 9) drumBars[b].push_back({(n.on % bar) * 480 / uint32_t(m.division), n.key});
    }
    std::map<std::vector<std::pair<uint32_t, int>>, int> counts;
    for (auto& hits : drumBars) {
      std::sort(hits.begin(), hits.end());
      if (!hits.empty()) ++counts[hits];
    }
    ASSERT_FALSE(counts.empty()) << "no drums";
    auto groove = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                    return a.second < b.second;
                  })->first;
    for (auto& [other, hits] : grooves)
      EXPECT_NE(hits, groove) << "shares its drum groove with " << other;
    grooves[e.id] = groove;
    EXPECT_GE(counts.size(), 3u) << "the drums never change";

    // A form: at least an intro, two contrasting sections and a return, and the
    // sections differ in how much and how hard they play.
    ASSERT_GE(m.markers.size(), 5u);
    std::set<std::string> names;
    double quietest = 1e9, busiest = 0;
    for (size_t i = 0; i < m.markers.size(); ++i) {
      std::string name = m.markers[i].second;
      name.erase(std::remove(name.begin(), name.end(), '\''), name.end());  // A' is a return of A
      names.insert(name);
      uint32_t from = m.markers[i].first / bar,
               to = i + 1 < m.markers.size() ? m.markers[i + 1].first / bar : bars;
      ASSERT_LT(from, to);
      double energy = 0;
      for (uint32_t b = from; b < to; ++b) energy += velocitySum[b];
      energy /= double(to - from);
      quietest = std::min(quietest, energy);
      busiest = std::max(busiest, energy);
    }
    EXPECT_GE(names.size(), 4u) << "too few kinds of section";
    EXPECT_LT(quietest, 0.6 * busiest) << "every section plays alike";
  }
}

TEST_F(GeneratedAudio, EffectsStartAndEndWithoutAClick) {
  for (const WaveEntry& e : kWaves) {
    SCOPED_TRACE(e.id);
    std::vector<float> s = effect(e.id);
    ASSERT_EQ(s.size(), size_t(e.bytes));
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.4f) << "too quiet for 8-bit samples";
    // The first millisecond rises from the centre line.
    const size_t ms = audio::kRate / 1000;
    for (size_t i = 0; i < ms; ++i) {
      float limit = peak * 0.6f * float(i + 1) / ms + 2.0f / 128;
      ASSERT_LE(std::fabs(s[i]), limit) << "click at the start, sample " << i;
    }
    // The end dies away inside the effect's length: quieter through its last 10 ms
    // than the 10 ms before, and down to -40 dBFS or less for the last 5 ms.
    const size_t n = s.size();
    auto peakDb = [&](size_t from, size_t to) {
      return audio::peakDb(std::vector<float>(s.begin() + long(from), s.begin() + long(to)));
    };
    EXPECT_LE(peakDb(n - 5 * ms, n), -40.0) << "still sounding as it stops";
    const double before = peakDb(n - 20 * ms, n - 10 * ms), late = peakDb(n - 10 * ms, n - 5 * ms);
    EXPECT_TRUE(late < before || late <= -40.0)
        << "not decaying into its end: " << before << " dB, then " << late << " dB";
    // No offset from the centre line: half an 8-bit step at most.
    double sum = 0;
    for (float v : s) sum += v;
    EXPECT_LE(std::fabs(sum / double(n)) * 128, 0.5) << "a DC offset";
  }
}

TEST_F(GeneratedAudio, EffectsSitAFewDecibelsAboveTheMusic) {
  // Ten seconds of each tune from the start of its first section after the intro,
  // rendered from the top so every controller is in place.
  double sum = 0;
  for (const TuneEntry& e : kTunes) {
    SCOPED_TRACE(e.id);
    std::vector<uint8_t> bytes = tuneBytes(e.id);
    audio::Midi m = audio::parseMidi(bytes);
    ASSERT_GE(m.markers.size(), 2u);
    const double from = m.markers[1].first * double(m.tempo) / 1e6 / m.division;
    std::vector<float> whole = audio::renderTune(bytes, kSynthGain, from + 10.0);
    const size_t first = 2 * size_t(from * audio::kRate);
    ASSERT_GT(whole.size(), first + size_t(audio::kRate) * 2 * 9);
    std::vector<float> s(whole.begin() + long(first), whole.end());
    double loud = audio::rmsDb(s);
    EXPECT_LT(audio::peakDb(s), -1.0) << "the music clips";
    EXPECT_GT(loud, -30.0);
    EXPECT_LT(loud, -18.0);
    sum += loud;
  }
  const double music = sum / std::size(kTunes);
  // An effect is heard over the music but never buries it; the jump repeats as the
  // swimming stroke up to five times a second, so it stays at the music's level.
  const double gain = audio::toDb(double(kEffectsMixVolume) / kMaxMixVolume);
  for (const WaveEntry& e : kWaves) {
    SCOPED_TRACE(e.id);
    double loud = audio::rmsDb(effect(e.id)) + gain;
    EXPECT_LE(loud, music + (e.effect == 3 ? 0.0 : 4.0)) << "music at " << music << " dB";
    EXPECT_GE(loud, music - 8.0) << "music at " << music << " dB";
  }
}

}  // namespace
