// The MIDI track reader: variable-length numbers, running status, meta and
// system exclusive events, every length checked against the track's end.
#include "platform/midi_track.h"

uint8_t MidiTrack::byte() {
  if (p_ >= end_) {
    ok_ = false;
    return 0;
  }
  return *p_++;
}

uint32_t MidiTrack::variable() {  // at most four bytes
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    uint8_t b = byte();
    value = (value << 7) | (b & 0x7F);
    if (!(b & 0x80)) return value;
  }
  ok_ = false;
  return 0;
}

// The next `count` bytes, or null (and not ok) when the track ends first.
const uint8_t* MidiTrack::take(uint32_t count) {
  if (count > static_cast<uint32_t>(end_ - p_)) {
    ok_ = false;
    p_ = end_;
    return nullptr;
  }
  const uint8_t* at = p_;
  p_ += count;
  return at;
}

bool MidiTrack::next(MidiEvent* e) {
  if (!ok_ || p_ >= end_) return false;
  tick_ += variable();
  uint8_t b = byte();
  if (!ok_) return false;
  e->tick = tick_;
  e->type = 0;
  e->body = p_;
  if (b == 0xFF || b == 0xF0 || b == 0xF7) {
    // Meta events keep the running status; system exclusive ones end it.
    if (b == 0xFF) e->type = byte();
    else status_ = 0;
    e->status = b;
    e->length = variable();
  } else {
    if (b & 0x80) {
      status_ = b;
    } else {
      if (status_ == 0) return ok_ = false;  // running status with nothing to run on
      --p_;
      e->body = p_;
    }
    e->status = status_;
    e->length = ((status_ & 0xF0) == 0xC0 || (status_ & 0xF0) == 0xD0) ? 1 : 2;
  }
  e->data = take(e->length);
  e->bodyLength = static_cast<uint32_t>(p_ - e->body);
  return ok_;
}
