// Tune lengths from the MIDI tempo map, and the track table's states.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>

#include "platform/media_files.h"
#include "platform/music_player.h"
#include "platform/sdl/sdl_audio.h"
#include "support/fakes.h"

namespace {

uint32_t lengthOf(const std::vector<uint8_t>& bytes) {
  return midiLengthMs(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

TEST(MidiLength, FollowsTheTempoMap) {
  EXPECT_EQ(lengthOf(simpleTune(2)), 1000u);
  EXPECT_EQ(lengthOf(simpleTune(200)), 100000u);
  // Tempo doubles after one quarter: 500 ms + 3 quarters at 250 ms.
  std::vector<uint8_t> faster = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0x90,
                                 60,   100,  0x78, 0xFF, 0x51, 0x03, 0x03, 0xD0, 0x90,  // tick 120
                                 0x82, 0x68, 0x80, 60,   0x00,                          // tick 480
                                 0x00, 0xFF, 0x2F, 0x00};
  EXPECT_EQ(lengthOf(midiFile(0, 120, {faster})), 1250u);
  // Format 1: tempo in the first track, notes (with running status) in the second.
  std::vector<uint8_t> tempoTrack = {0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40,  // 1 s a quarter
                                     0x00, 0xFF, 0x2F, 0x00};
  std::vector<uint8_t> notes = {0x00, 0x90, 60,   100, 0x83, 0x60, 60, 0,  // running status
                                0x00, 0xFF, 0x2F, 0x00};                   // at tick 480
  EXPECT_EQ(lengthOf(midiFile(1, 960, {tempoTrack, notes})), 500u);
  // Default tempo (no tempo event): 120 beats a minute.
  std::vector<uint8_t> plain = {0x00, 0x90, 60,   100,  0x81, 0x70, 0x80,
                                60,   0,    0x00, 0xFF, 0x2F, 0x00};
  EXPECT_EQ(lengthOf(midiFile(0, 120, {plain})), 1000u);
}

TEST(MidiLength, RejectsWhatIsNotATune) {
  std::vector<uint8_t> good = simpleTune(2);
  std::vector<std::vector<uint8_t>> bad = {
      {},
      {'R', 'I', 'F', 'F', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      std::vector<uint8_t>(good.begin(), good.end() - 5),  // track cut short
      midiFile(0, 0, {{0x00, 0xFF, 0x2F, 0x00}}),          // zero division
      midiFile(0, 120, {{0x00, 60, 100}}),                 // running status without a status
      midiFile(0, 120, {{0x00, 0xFF, 0x01, 0x7F}}),        // meta text longer than the track
  };
  for (size_t i = 0; i < bad.size(); ++i) EXPECT_EQ(lengthOf(bad[i]), 0u) << i;
}

class RecordingMusic : public MusicOutput {
 public:
  bool opens = true;
  std::vector<std::string> loaded;
  std::vector<int> played;
  int stops = 0;
  bool open() override { return opens; }
  bool load(int, const char* path) override {
    loaded.push_back(path);
    return true;
  }
  void play(int track) override { played.push_back(track); }
  void stop() override { ++stops; }
  void unloadAll() override { loaded.clear(); }
};

class MusicTest : public ::testing::Test {
 protected:
  MusicTest() : data(true), system(".", ".", data.path()) { system.tickStep = 0; }
  DataDir data;
  FakeSystem system;
  RecordingMusic output;
  MusicPlayer music;
};

TEST_F(MusicTest, LoadsTheTunesInTrackOrder) {
  ASSERT_EQ(music.initMusic(&system, &output), 1);
  const int resources[] = {179, 204, 205, 210, 180, 206, 183, 209,
                           208, 181, 211, 212, 238, 238, 239};
  for (int track = 0; track < 15; ++track) {
    EXPECT_EQ(music.tracks[track].resource, resources[track]) << track;
    EXPECT_EQ(music.tracks[track].state, 1);
    EXPECT_EQ(music.tracks[track].lengthMs, 1000u);
  }
  EXPECT_EQ(music.tracks[15].state, 0);
  EXPECT_EQ(music.currentTrack, -1);
}

TEST_F(MusicTest, PlayingATrackStopsTheCurrentOne) {
  music.initMusic(&system, &output);
  EXPECT_EQ(music.musicState(7), 3);  // loaded, never played, reads stopped
  ASSERT_EQ(music.playMusic(7), 1);
  EXPECT_EQ(music.musicState(7), 2);
  ASSERT_EQ(music.playMusic(3), 1);
  EXPECT_EQ(music.musicState(7), 3);
  EXPECT_EQ(music.musicState(3), 2);
  EXPECT_EQ(music.currentTrack, 3);
  EXPECT_EQ(output.played, (std::vector<int>{7, 3}));
}

TEST_F(MusicTest, TrackReadsStoppedOnceItsLengthHasElapsed) {
  music.initMusic(&system, &output);
  system.now = 0xFFFFFF00u;  // the clock wraps while the tune plays
  music.playMusic(0);
  system.now += 999;
  EXPECT_EQ(music.musicState(0), 2);
  system.now += 1;
  EXPECT_EQ(music.musicState(0), 3);
  EXPECT_EQ(music.playMusic(0), 1);  // the watcher restarts it at once
  EXPECT_EQ(music.musicState(0), 2);
}

TEST_F(MusicTest, StopAndRestartOfTheSameTrack) {
  music.initMusic(&system, &output);
  music.playMusic(12);
  system.now += 500;
  music.playMusic(12);  // from its beginning again
  system.now += 600;
  EXPECT_EQ(music.musicState(12), 2);
  EXPECT_EQ(music.stopMusic(12), 1);
  EXPECT_EQ(music.musicState(12), 3);
  EXPECT_EQ(music.currentTrack, -1);
  EXPECT_EQ(music.musicState(13), 3);  // same tune, separate entry
  EXPECT_EQ(music.stopMusic(40), 0);
  EXPECT_EQ(music.playMusic(40), 0);
  EXPECT_EQ(music.musicState(-1), 0);
  EXPECT_EQ(music.musicState(64), 0);
}

// After a detour that gave the synthesiser other tunes, it gets the table's
// tunes back in their tracks and the one playing starts again; the table
// (and so the game's view of the tune) is untouched.
TEST_F(MusicTest, ReloadingTheOutputGivesItTheTableBack) {
  music.initMusic(&system, &output);
  music.playMusic(4);
  std::vector<std::string> before = output.loaded;
  MusicPlayer table = music;
  output.unloadAll();
  output.load(0, "someone else's tune");
  music.reloadOutput();
  EXPECT_EQ(output.loaded, before);
  EXPECT_EQ(output.played, (std::vector<int>{4, 4}));
  EXPECT_EQ(music.currentTrack, table.currentTrack);
  for (int t = 0; t < 64; ++t) {
    EXPECT_EQ(music.tracks[t].state, table.tracks[t].state) << t;
    EXPECT_EQ(music.tracks[t].startedAt, table.tracks[t].startedAt) << t;
  }
  music.stopMusic(4);
  music.reloadOutput();  // nothing playing: nothing started
  EXPECT_EQ(output.played.size(), 2u);
}

TEST_F(MusicTest, MissingTuneMovesTheLaterOnesDown) {
  std::remove(data.tune(205).c_str());
  music.initMusic(&system, &output);
  EXPECT_EQ(music.tracks[1].resource, 204);
  EXPECT_EQ(music.tracks[2].resource, 210);
  EXPECT_EQ(music.tracks[13].resource, 239);
  EXPECT_EQ(music.tracks[14].state, 0);
}

TEST_F(MusicTest, WithoutOutputTheGameIsSilent) {
  output.opens = false;
  EXPECT_EQ(music.initMusic(&system, &output), 0);
  EXPECT_EQ(music.playMusic(0), 0);
  EXPECT_EQ(music.musicState(0), 0);
  EXPECT_EQ(music.stopMusic(0), 0);
  EXPECT_TRUE(output.played.empty());
}

TEST_F(MusicTest, UnloadFreesEveryEntry) {
  music.initMusic(&system, &output);
  music.playMusic(2);
  EXPECT_EQ(music.shutdownMusic(), 1);
  EXPECT_EQ(music.musicState(2), 0);
  EXPECT_EQ(music.playMusic(2), 0);
}

// Loudest sample the mixer put out since the last reset.
std::atomic<int> mixedPeak{0};
void notePeak(void*, Uint8* stream, int bytes) {
  const int16_t* samples = reinterpret_cast<const int16_t*>(stream);
  int peak = mixedPeak.load();
  for (int i = 0; i < bytes / 2; ++i) peak = std::max(peak, std::abs(int{samples[i]}));
  mixedPeak = peak;
}

TEST_F(MusicTest, MixerPlaysOneTuneAtATimeAndChangesTuneWithoutAHitch) {
  // Runs on SDL's dummy audio driver with FluidSynth and the system soundfont.
  SdlMusicOutput mixer;
  if (music.initMusic(&system, &mixer) == 0) GTEST_SKIP() << "no audio driver";
  // Asked for while the soundfont is still being read: starts once it is.
  ASSERT_EQ(music.playMusic(0), 1);
  if (!mixer.ready()) GTEST_SKIP() << "no MIDI synthesiser";
  Mix_SetPostMix(notePeak, nullptr);
  EXPECT_TRUE(mixer.playing());
  // A change of tune is a frame's small part, not a reload of the soundfont.
  auto before = std::chrono::steady_clock::now();
  ASSERT_EQ(music.playMusic(3), 1);
  double ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count();
  EXPECT_LT(ms, 10.0);
  EXPECT_TRUE(mixer.playing());
  EXPECT_EQ(music.musicState(0), 3);
  mixedPeak = 0;
  SDL_Delay(400);
  EXPECT_GT(mixedPeak.load(), 500) << "the tune is heard";
  EXPECT_EQ(music.stopMusic(3), 1);
  EXPECT_FALSE(mixer.playing());
  EXPECT_EQ(music.playMusic(3), 1);  // the same tune again, from its start
  EXPECT_TRUE(mixer.playing());
  music.shutdownMusic();
  EXPECT_FALSE(mixer.playing());
  Mix_SetPostMix(nullptr, nullptr);
}

}  // namespace
