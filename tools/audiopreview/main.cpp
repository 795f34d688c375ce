// audiopreview DATADIR OUTDIR [TUNE...]: renders every tune through FluidSynth with the
// game's soundfont and gain, and every effect at the mixer's effects volume, to
// 16-bit WAV files, draws a waveform per tune, and writes summary.md: length,
// sections, tempo, key, loudness, peak and the fall in level where the tune loops
// (its last 2 s against its first 2 s), so the music can be checked by ear and
// by eye without playing the game.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio_measure.h"
#include "catalogue.h"
#include "image.h"
#include "platform/audio_levels.h"

namespace {

// Writes a RIFF header and then the samples as 16-bit PCM. `s` must already be interleaved for
// `channels`, which only affects the header fields. Integers go out in the host's byte order, and
// WAV wants little-endian.
bool writeWav(const std::string& path, const std::vector<float>& s, int channels) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  uint32_t bytes = uint32_t(s.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size leaves out its own 8 leading bytes: 4 for "WAVE", 8 + 16 for the format chunk
  // and 8 for the data chunk's header make 36.
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);
  u16(uint16_t(channels));
  u32(audio::kRate);
  u32(uint32_t(audio::kRate * channels * 2));
  u16(uint16_t(channels * 2));
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  for (float v : s) {
    // Clamping comes first because a render can pass full scale, and the cast to 16 bits would not
    // hold it. 1.0 becomes 32767 and -1.0 becomes -32767.
    int16_t x = int16_t(std::lround(std::max(-1.0f, std::min(1.0f, v)) * 32767));
    std::fwrite(&x, 2, 1, f);
  }
  return std::fclose(f) == 0;
}

// Waveform of a stereo render, one column a slice: peak in a light tone, RMS in a
// darker one, section starts as vertical marks.
assetgen::Image waveform(const std::vector<float>& s, const std::vector<double>& marks,
                         double seconds) {
  const int w = 720, h = 90;
  assetgen::Image img(w, h, assetgen::rgb(0x14161c));
  size_t frames = s.size() / 2;
  for (int x = 0; x < w; ++x) {
    // Multiplying before dividing makes each slice start where the previous one ended, so no frame
    // is lost or counted twice. With fewer than 720 frames some slices are empty and draw as
    // silence.
    size_t a = frames * size_t(x) / w, b = frames * size_t(x + 1) / w;
    float peak = 0;
    double sum = 0;
    for (size_t i = a; i < b; ++i) {
      // Averages the magnitudes, not the signed samples, so channels in opposite phase do not
      // cancel out.
      float v = 0.5f * (std::fabs(s[2 * i]) + std::fabs(s[2 * i + 1]));
      peak = std::max(peak, v);
      sum += double(v) * v;
    }
    float rms = b > a ? float(std::sqrt(sum / double(b - a))) : 0;
    // Full scale reaches 43 pixels either side of the centre line, so a peak of 0.5 gives 21.
    int ph = int(peak * (h / 2 - 2)), rh = int(rms * (h / 2 - 2));
    // The extra pixel keeps a centre line visible in silence. RMS cannot exceed the peak, so
    // drawing it second leaves the peak showing around it.
    img.rect(x, h / 2 - ph, 1, 2 * ph + 1, assetgen::rgb(0x6fa8dc));
    img.rect(x, h / 2 - rh, 1, 2 * rh + 1, assetgen::rgb(0x2d5f8f));
  }
  for (double t : marks) img.rect(int(t / seconds * w), 0, 1, h, assetgen::rgb(0xe0a040));
  return img;
}

}  // namespace

// Exits with 2 on bad usage, and with 1 if the summary cannot be opened or a tune or effect could
// not be used. Such an item is reported, gets no table row, and the run goes on. OUTDIR must
// exist, since fopen creates no directories.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: audiopreview DATADIR OUTDIR [TUNE...]\n");
    return 2;
  }
  std::string data = argv[1], out = argv[2];
  FILE* md = std::fopen((out + "/summary.md").c_str(), "w");
  if (!md) {
    std::fprintf(stderr, "audiopreview: cannot write %s/summary.md\n", out.c_str());
    return 1;
  }
  std::fprintf(
      md,
      "# Audio preview\n\nTunes rendered through FluidSynth (%s, gain %.2f, %d Hz); "
      "effects at the mixer's effects volume %d/%d. Loudness is RMS over the whole render, "
      "in dB below full scale.\n\n",
      audio::kSoundFont, kSynthGain, audio::kRate, kEffectsMixVolume, kMaxMixVolume);
  std::fprintf(md,
               "## Tunes\n\n| tune | what | length | tempo | key | loudness | peak | loop fall | "
               "sections |\n|---|---|---|---|---|---|---|---|---|\n");
  int failures = 0;
  std::string pictures;
  double musicSum = 0;
  int musicCount = 0;
  for (const assetgen::TuneEntry& e : assetgen::kTunes) {
    // Naming tunes renders only those, for quick work on one of them.
    bool wanted = argc == 3;
    for (int i = 3; i < argc; ++i) wanted |= std::atoi(argv[i]) == e.id;
    if (!wanted) continue;
    char name[64];
    std::snprintf(name, sizeof name, "/music/%03d.mid", e.id);
    std::vector<uint8_t> bytes = audio::readFile(data + name);
    audio::Midi midi = audio::parseMidi(bytes);
    std::vector<float> s = audio::renderTune(bytes, kSynthGain);
    if (!midi.ok || s.empty()) {
      std::fprintf(stderr, "audiopreview: cannot render %s\n", name);
      ++failures;
      continue;
    }
    double seconds = midi.seconds(), loud = audio::rmsDb(s), peak = audio::peakDb(s);
    // The game restarts a tune when its length has run, whatever still rings.
    const size_t two = 2 * 2 * size_t(audio::kRate), end = 2 * size_t(seconds * audio::kRate);
    // The min keeps the unsigned subtraction from wrapping when a tune is shorter than two
    // seconds.
    double fall = audio::rmsDb(s, end - std::min(two, end), end) - audio::rmsDb(s, 0, two);
    musicSum += loud;
    ++musicCount;
    std::string sections;
    std::vector<double> marks;
    // The first tempo is applied to the whole tune, as in Midi::seconds(). At 500000 microseconds
    // a quarter and 480 ticks, a tick lasts about 1.04 ms.
    double secPerTick = double(midi.tempo) / 1e6 / midi.division;
    for (auto& [tick, label] : midi.markers) {
      char one[64];
      std::snprintf(one, sizeof one, "%s%s %u", sections.empty() ? "" : ", ", label.c_str(),
                    unsigned(tick / midi.bar()));
      sections += one;
      marks.push_back(tick * secPerTick);
    }
    sections += " (bar numbers from 0; " + std::to_string(midi.end / midi.bar()) + " bars)";
    std::snprintf(name, sizeof name, "tune-%03d", e.id);
    writeWav(out + "/" + name + ".wav", s, 2);
    // Marks are scaled by the render's length, not the tune's, because the picture also covers
    // whatever rings on after the last bar.
    assetgen::writePng(waveform(s, marks, s.size() / 2.0 / audio::kRate), out + "/" + name + ".png",
                       false);
    std::fprintf(
        md, "| %d | %s | %d:%04.1f | %.0f bpm, %d/4 | %s | %.1f dB | %.1f dB | %.1f dB | %s |\n",
        e.id, e.what, int(seconds) / 60, std::fmod(seconds, 60.0), 60e6 / midi.tempo, midi.beats,
        midi.text.c_str(), loud, peak, fall, sections.c_str());
    std::printf("tune %d %s: %d:%04.1f, loop fall %.1f dB\n", e.id, e.what, int(seconds) / 60,
                std::fmod(seconds, 60.0), fall);
    // Held back until the end, so that the pictures do not break up the table rows being written.
    pictures +=
        "**" + std::to_string(e.id) + " " + e.what + "**\n\n![" + name + "](" + name + ".png)\n\n";
  }
  std::fprintf(md,
               "\nMean loudness of the tunes: %.1f dB.\n\n## Effects\n\n| effect | what | length | "
               "loudness | peak |\n"
               "|---|---|---|---|---|\n",
               musicCount ? musicSum / musicCount : 0.0);
  const float level = float(kEffectsMixVolume) / kMaxMixVolume;
  // Effects are rendered on each run, even when only some tunes were named.
  for (const assetgen::WaveEntry& e : assetgen::kWaves) {
    char name[64];
    std::snprintf(name, sizeof name, "/sounds/%03d.wav", e.id);
    std::vector<float> s = audio::effectSamples(audio::readFile(data + name));
    if (s.empty()) {
      std::fprintf(stderr, "audiopreview: cannot read %s\n", name);
      ++failures;
      continue;
    }
    // Scaled before both writing and measuring, so the file and its figures agree on the level.
    for (float& v : s) v *= level;
    std::snprintf(name, sizeof name, "effect-%03d.wav", e.id);
    writeWav(out + "/" + name, s, 1);
    std::fprintf(md, "| %d | %s | %.2f s | %.1f dB | %.1f dB |\n", e.id, e.what,
                 s.size() / double(audio::kRate), audio::rmsDb(s), audio::peakDb(s));
  }
  std::fprintf(
      md, "\n## Waveforms\n\nPeak (light) and RMS (dark); orange marks start each section.\n\n%s",
      pictures.c_str());
  std::fclose(md);
  std::printf("audio preview written to %s/summary.md\n", out.c_str());
  return failures ? 1 : 0;
}
