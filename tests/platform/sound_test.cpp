// Wave parsing, the bank's start-up failures and play recording, and the SDL
// mixer output's one-channel-per-effect restart.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "platform/headless/headless_backends.h"
#include "platform/media_files.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sound_bank.h"
#include "support/fakes.h"

namespace {

// Checks sound from file bytes to mixer channel. Wave images are built in memory and parsed
// directly, first intact and then with single header bytes changed. The bank tests load the
// effects from a data folder through a fake system, which records messages and the quit code, and
// play them into a recording output. The last test swaps in the real SDL mixer. A bank must be
// initialised before playSound, and each test gets a fresh one.
TEST(WaveResource, ParsesFormatAndSamples) {
  std::vector<uint8_t> bytes = waveBytes(1010);
  WaveResource wave;
  ASSERT_EQ(wave.parse(bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
  EXPECT_EQ(wave.ok, 1);
  EXPECT_EQ(wave.dataSize, 1010u);
  EXPECT_EQ(wave.format.formatTag, 1);
  EXPECT_EQ(wave.format.channels, 1);
  EXPECT_EQ(wave.format.samplesPerSec, 22050u);
  EXPECT_EQ(wave.format.bitsPerSample, 8);
  EXPECT_EQ(wave.data[0], 128);
  // Samples repeat every 16 from 128 up. 1009 % 16 is 1, so the last one is 129, which shows the
  // data is read right to its end.
  EXPECT_EQ(wave.data[1009], 128 + 1009 % 16);
}

TEST(WaveResource, RejectsBrokenFiles) {
  std::vector<uint8_t> good = waveBytes(100);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"not RIFF", good});
  cases.back().bytes[0] = 'X';
  cases.push_back({"not WAVE", good});
  cases.back().bytes[8] = 'X';
  // The chunk header still promises 100 bytes, but only 90 follow.
  cases.push_back({"data cut short", std::vector<uint8_t>(good.begin(), good.end() - 10)});
  cases.push_back({"no data chunk", good});
  // The data chunk starts at 38: 12 bytes of RIFF header, 8 of chunk header and an 18-byte format
  // block.
  cases.back().bytes[38] = 'X';  // "data" -> "Xata"
  cases.push_back({"fmt chunk larger than the file", good});
  // Bytes 16 to 19 hold the chunk size, low byte first. Together with the next line it becomes
  // 0x7F0000FF, far past the end of the file.
  cases.back().bytes[16] = 0xFF;
  cases.back().bytes[19] = 0x7F;
  // Formats outside plain 8/16-bit PCM: the mixer would refuse or mangle
  // them, so every output refuses them alike.
  struct Field {
    int offset, value;
  };
  // Each entry lists header offsets and new values: 20 is the format tag, 22 the channels, 24 the
  // rate, 32 the block align and 34 the bits per sample. Where needed the block align is changed
  // to match, as with 24-bit mono and its 3 bytes, so the file is refused for the named reason
  // alone.
  const std::pair<const char*, std::vector<Field>> formats[] = {
      {"float samples", {{20, 3}}},         {"24-bit", {{34, 24}, {32, 3}}},
      {"six channels", {{22, 6}, {32, 6}}}, {"no channels", {{22, 0}, {32, 0}}},
      {"rate 0", {{24, 0}, {25, 0}}},       {"block align not the sample size", {{32, 2}}},
  };
  for (const auto& [name, fields] : formats) {
    cases.push_back({name, good});
    for (Field f : fields) cases.back().bytes[f.offset] = static_cast<uint8_t>(f.value);
  }
  for (const Case& c : cases) {
    WaveResource wave;
    EXPECT_EQ(wave.parse(c.bytes.data(), static_cast<uint32_t>(c.bytes.size())), 0) << c.name;
    EXPECT_EQ(wave.ok, 0) << c.name;
  }
}

TEST(WaveResource, AcceptsSixteenBitStereo) {
  std::vector<uint8_t> bytes = waveBytes(400);
  bytes[22] = 2;   // channels
  // Two channels of 16 bits take 2 * 16 / 8 = 4 bytes, and the 400 data bytes make 100 whole
  // frames.
  bytes[32] = 4;   // block align
  bytes[34] = 16;  // bits per sample
  WaveResource wave;
  EXPECT_EQ(wave.parse(bytes.data(), static_cast<uint32_t>(bytes.size())), 1);
}

class SoundBankTest : public ::testing::Test {
 protected:
  SoundBankTest() : system(".", ".", data.path()) {}
  // Must stay declared before system: members are built in declaration order, and the system's
  // constructor call uses data.path().
  DataDir data;
  FakeSystem system;
  RecordingSoundOutput output;
  SoundBank bank;
};

TEST_F(SoundBankTest, PlayRestartsTheEffectAndRecordsIt) {
  bank.initSound(&system, &output);
  ASSERT_EQ(bank.loaded, 8);
  // -1 means that no quit was requested.
  EXPECT_EQ(system.quitCode, -1);
  bank.playSound(6);
  bank.playSound(6);
  bank.playSound(1);
  bank.playSound(5);
  EXPECT_EQ(output.plays[6], 2);  // each call stops, rewinds and plays again
  EXPECT_EQ(output.plays[1], 1);
  EXPECT_EQ(output.plays[5], 1);
  // Every call is recorded in order, the restart of effect 6 included.
  ASSERT_EQ(bank.startedCount, 4);
  EXPECT_EQ(bank.started[0], 6);
  EXPECT_EQ(bank.started[3], 5);
  bank.clearStarted();
  EXPECT_EQ(bank.startedCount, 0);
}

TEST_F(SoundBankTest, MissingWaveShowsTheMessageAndQuits18) {
  std::remove(data.sound(226).c_str());
  bank.initSound(&system, &output);
  ASSERT_EQ(system.messages.size(), 1u);
  EXPECT_EQ(system.messages[0], "Error: Could not load wave file.");
  EXPECT_EQ(system.quitCode, 18);
  EXPECT_EQ(bank.failed, 1);
  // Loading stops at the first bad file. 226 is the fourth wave, so effects 0 to 2 are loaded and
  // effect 4 below never reaches the output.
  EXPECT_EQ(bank.loaded, 3);  // effects after the broken one are never played
  bank.playSound(4);
  EXPECT_EQ(output.plays[4], 0);
}

TEST_F(SoundBankTest, BrokenWaveFailsLikeAMissingOne) {
  // Seven bytes are too few even for the 12-byte RIFF header.
  writeBytes(data.sound(230), {'R', 'I', 'F', 'F', 1, 2, 3});
  bank.initSound(&system, &output);
  EXPECT_EQ(system.quitCode, 18);
  EXPECT_EQ(bank.loaded, 7);
}

TEST_F(SoundBankTest, NoAudioDeviceRunsSilent) {
  class NoDevice : public RecordingSoundOutput {
    bool open() override { return false; }
  } none;
  bank.initSound(&system, &none);
  EXPECT_EQ(bank.silent, 1);
  EXPECT_EQ(bank.loaded, 8);  // the wave files are still read and checked
  EXPECT_EQ(system.quitCode, -1);
  bank.playSound(2);
  EXPECT_EQ(none.plays[2], 0);
  EXPECT_EQ(bank.startedCount, 1);  // the trace still sees it
}

TEST_F(SoundBankTest, MixerGivesEachEffectItsOwnChannel) {
  // Runs on SDL's dummy audio driver: the mixer really plays.
  SdlSoundOutput mixer;
  bank.initSound(&system, &mixer);
  if (bank.silent) GTEST_SKIP() << "no audio driver";
  ASSERT_EQ(bank.loaded, 8);
  bank.playSound(6);
  EXPECT_EQ(Mix_Playing(6), 1);
  bank.playSound(6);  // restart on the same channel, no second voice
  bank.playSound(1);
  bank.playSound(5);
  EXPECT_EQ(Mix_Playing(6), 1);
  EXPECT_EQ(Mix_Playing(1), 1);
  EXPECT_EQ(Mix_Playing(5), 1);
  // -1 counts all channels. Four plays of three different effects give 3; a second voice for
  // effect 6 would make it 4.
  EXPECT_EQ(Mix_Playing(-1), 3);
  EXPECT_EQ(system.quitCode, -1);
  // Stops every channel while the local mixer still exists.
  Mix_HaltChannel(-1);
}

}  // namespace
