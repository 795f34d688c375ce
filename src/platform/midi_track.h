// Walks the events of one standard MIDI file track, in order, with running
// status: the one MIDI reader, used by the music player to time a tune and by
// the audio preview and tests to measure and cut the generated tunes.
#pragma once
#include <cstdint>

struct MidiEvent {
  uint64_t tick;        // absolute, from the start of the track
  uint8_t status;       // 0xFF meta, 0xF0 or 0xF7 system exclusive, else a channel message
  uint8_t type;         // a meta event's type, else 0
  const uint8_t* data;  // the payload of a meta or system exclusive event, or the data bytes
  uint32_t length;
  const uint8_t* body;  // every byte after the status byte, as stored
  uint32_t bodyLength;
};

class MidiTrack {
 public:
  // The bytes after a track's MTrk header and length.
  MidiTrack(const uint8_t* data, uint32_t size) : p_(data), end_(data + size) {}

  // Reads the next event into *e. False at the end of the bytes, or when an
  // event is cut short or has no status to run on (then ok() is false too).
  bool next(MidiEvent* e);
  bool ok() const { return ok_; }

 private:
  uint8_t byte();
  uint32_t variable();
  const uint8_t* take(uint32_t count);

  const uint8_t* p_;
  const uint8_t* end_;
  uint64_t tick_ = 0;
  uint8_t status_ = 0;
  bool ok_ = true;
};
