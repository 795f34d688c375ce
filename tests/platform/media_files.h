// Small pictures, waves and tunes written by tests in the formats the game
// reads, for use until (and independently of) the generated assets.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "support/level_files.h"

inline void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(v & 0xFF);
  out.push_back(v >> 8);
}

// The 54-byte header of a BMP (40-byte info) claiming width x height at
// `bits` per pixel with `compression`, its pixel data `dataSize` bytes long.
inline std::vector<uint8_t> bmpHeader(int32_t width, int32_t height, int bits, int compression,
                                      int dataSize) {
  std::vector<uint8_t> out = {'B', 'M'};
  putInt(out, 54 + dataSize);
  putInt(out, 0);
  putInt(out, 54);
  putInt(out, 40);
  putInt(out, width);
  putInt(out, height);
  put16(out, 1);
  put16(out, static_cast<uint16_t>(bits));
  for (int v : {compression, dataSize, 2835, 2835, 0, 0}) putInt(out, v);
  return out;
}

// 24-bit bottom-up BMP; pixel(x, y) gives 0xRRGGBB.
inline std::vector<uint8_t> bmpBytes(int width, int height,
                                     const std::function<uint32_t(int, int)>& pixel) {
  int row = (width * 3 + 3) & ~3;
  std::vector<uint8_t> out = bmpHeader(width, height, 24, 0, row * height);
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      uint32_t c = pixel(x, y);
      out.push_back(c & 0xFF);
      out.push_back((c >> 8) & 0xFF);
      out.push_back((c >> 16) & 0xFF);
    }
    for (int pad = width * 3; pad < row; ++pad) out.push_back(0);
  }
  return out;
}

// 8-bit mono 22050 Hz PCM with an 18-byte format chunk, as the game's effects.
inline std::vector<uint8_t> waveBytes(uint32_t samples) {
  std::vector<uint8_t> body = {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
  putInt(body, 18);
  put16(body, 1);
  put16(body, 1);
  putInt(body, 22050);
  putInt(body, 22050);
  put16(body, 1);
  put16(body, 8);
  put16(body, 0);
  body.insert(body.end(), {'d', 'a', 't', 'a'});
  putInt(body, static_cast<int32_t>(samples));
  for (uint32_t i = 0; i < samples; ++i) body.push_back(static_cast<uint8_t>(128 + (i % 16)));
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  putInt(out, static_cast<int32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

inline void putBig32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back((v >> shift) & 0xFF);
}

// One MTrk chunk around raw event bytes (delta times included).
inline std::vector<uint8_t> midiTrack(const std::vector<uint8_t>& events) {
  std::vector<uint8_t> out = {'M', 'T', 'r', 'k'};
  putBig32(out, static_cast<uint32_t>(events.size()));
  out.insert(out.end(), events.begin(), events.end());
  return out;
}

inline std::vector<uint8_t> midiFile(int format, uint16_t division,
                                     const std::vector<std::vector<uint8_t>>& tracks) {
  std::vector<uint8_t> out = {'M', 'T', 'h', 'd'};
  putBig32(out, 6);
  out.push_back(0);
  out.push_back(static_cast<uint8_t>(format));
  out.push_back(0);
  out.push_back(static_cast<uint8_t>(tracks.size()));
  out.push_back(division >> 8);
  out.push_back(division & 0xFF);
  for (const auto& t : tracks) {
    std::vector<uint8_t> chunk = midiTrack(t);
    out.insert(out.end(), chunk.begin(), chunk.end());
  }
  return out;
}

// A format-0 tune at 120 ticks per quarter note and 120 beats a minute: one
// note held for `quarters` quarter notes, so it lasts quarters x 500 ms.
inline std::vector<uint8_t> simpleTune(int quarters) {
  uint32_t ticks = 120u * quarters;
  std::vector<uint8_t> ev = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // tempo 500000
                             0x00, 0xC0, 0x00,                          // program
                             0x00, 0x90, 60,   100};                    // note on
  // delta as a variable-length quantity
  std::vector<uint8_t> delta;
  delta.push_back(ticks & 0x7F);
  for (ticks >>= 7; ticks > 0; ticks >>= 7) delta.insert(delta.begin(), 0x80 | (ticks & 0x7F));
  ev.insert(ev.end(), delta.begin(), delta.end());
  ev.insert(ev.end(), {0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00});
  return midiFile(0, 120, {ev});
}

// A data directory with the eight effects, optionally the fourteen tunes,
// and pictures added by the caller.
struct DataDir {
  TempDir dir;
  explicit DataDir(bool withTunes = false) {
    mkdir(dir.file("sounds").c_str(), 0755);
    mkdir(dir.file("pictures").c_str(), 0755);
    mkdir(dir.file("music").c_str(), 0755);
    for (int n = 223; n <= 230; ++n) writeBytes(sound(n), waveBytes(200 + 10 * n));
    if (withTunes) {
      for (int id : {179, 204, 205, 210, 180, 206, 183, 209, 208, 181, 211, 212, 238, 239}) {
        writeBytes(tune(id), simpleTune(2));
      }
    }
  }
  const std::string& path() const { return dir.path; }
  std::string sound(int n) const { return dir.file("sounds/" + std::to_string(n) + ".wav"); }
  std::string tune(int n) const { return dir.file("music/" + std::to_string(n) + ".mid"); }
  std::string picture(int n) const { return dir.file("pictures/" + std::to_string(n) + ".bmp"); }
};
