// Pass-sampled live input and the writer of recorded runs.
#include "automation/input_recorder.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>

#include "automation/automation.h"
#include "platform/system.h"

// Gives the game one sample of the live input per pass and writes the samples out as a run-length
// encoded script. beginPass opens a pass, the first poll after it takes the sample and later polls
// repeat it, and endPass either lengthens the pending run or writes it and starts a new one. The
// game never gets the raw live state during a pass: applyScriptInputs rebuilds keys and stick from
// the sample, so it sees just what the script can express. finish writes the last run and the pass
// total.
void applyScriptInputs(const ScriptStep& step, bool releaseLeft, uint8_t keys[256], JoyState* joy) {
  if (keys != nullptr) {
    std::memset(keys, 0, 256);
    for (int k = 0; k < ScriptKeyCount; ++k) {
      if (k == ScriptLeft && releaseLeft) continue;
      if (step.keys & (1u << k)) keys[scriptKeyCode(k)] = 0x80;
    }
  }
  if (joy != nullptr) {
    std::memset(joy, 0, sizeof *joy);
    joy->lX = step.joyX;
    joy->lY = step.joyY;
    for (int b = 0; b < 32; ++b) {
      if (step.buttons & (1u << b)) joy->rgbButtons[b] = 0x80;
    }
  }
}

// Harmless after an explicit finish, which leaves file_ null and so makes this call return at
// once.
InputRecorder::~InputRecorder() { finish(); }

bool InputRecorder::open(const char* path, int32_t startWorld, const uint8_t* progress,
                         int progressSize, const char* levelPath, uint64_t levelDigest) {
  file_ = std::fopen(path, "wb");
  if (file_ == nullptr) return false;
  std::fputs(
      "# Mirewade recorded run. Replay: mirewade --headless --input FILE --trace OUT\n"
      "# Lines: COUNT then the keys, buttons and stick held for COUNT passes.\n",
      file_);
  if (startWorld >= 0) std::fprintf(file_, "#@ world %d\n", startWorld);
  if (levelPath != nullptr)
    std::fprintf(file_, "#@ level %016" PRIx64 " %s\n", levelDigest, levelPath);
  std::fputs("#@ progress ", file_);
  if (progressSize <= 0) std::fputs("none", file_);
  for (int i = 0; i < progressSize && i < kRecordedProgressSize; ++i) {
    std::fprintf(file_, "%02x", progress[i]);
  }
  std::fputc('\n', file_);
  return true;
}

void InputRecorder::beginPass(int64_t pass) {
  pass_ = pass;
  passStart_ = clock_->ticks();
  sampled_ = false;
}

void InputRecorder::endPass(int64_t pass) {
  // A pass that polled nothing held nothing, as far as a replay can tell.
  if (!sampled_) sample_ = ScriptStep();
  lastPass_ = pass;
  if (file_ == nullptr) return;
  bool same = run_.count > 0 && run_.keys == sample_.keys && run_.buttons == sample_.buttons &&
              run_.joyX == sample_.joyX && run_.joyY == sample_.joyY;
  // The limit is the largest count the script parser accepts; a longer run goes on in a new line.
  if (same && run_.count < 1000000000) {
    ++run_.count;
    return;
  }
  writeRun();
  run_ = sample_;
  run_.firstPass = pass;
  run_.count = 1;
}

void InputRecorder::noteTimeOfDay(uint32_t seconds) {
  if (file_ != nullptr) {
    std::fprintf(file_, "#@ time-of-day %" PRId64 " %u\n", pass_, seconds);
  }
}

void InputRecorder::writeRun() {
  if (file_ == nullptr || run_.count <= 0) return;
  // Room enough for a step with all ten keys, both axes and all 32 buttons.
  char tokens[512];
  formatScriptInputs(run_, tokens, sizeof tokens);
  std::fprintf(file_, tokens[0] != '\0' ? "%d %s\n" : "%d\n", run_.count, tokens);
  noteWriteError(file_, &writeError_);
  // Marks the run as written, so a further call does not write it twice.
  run_.count = 0;
}

bool InputRecorder::finish() {
  if (file_ == nullptr) return true;
  writeRun();
  if (lastPass_ > 0) std::fprintf(file_, "#@ passes %" PRId64 "\n", lastPass_);
  int reason = closeOutput(file_, &writeError_);
  file_ = nullptr;
  // Set last, so that the caller finds the reason of the first failure here, or 0.
  errno = reason;
  return reason == 0;
}

bool InputRecorder::openKeyboard() { return live_->openKeyboard(); }

bool InputRecorder::openJoystick(int xMin, int xMax, int yMin, int yMax, int deadZone) {
  joystick_ = live_->openJoystick(xMin, xMax, yMin, yMax, deadZone);
  return joystick_;
}

void InputRecorder::takeSample() {
  if (sampled_) return;
  uint8_t keys[256];
  JoyState joy{};
  live_->readKeyboard(keys);
  // Without a joystick, or when its read fails, the sample holds a centred stick and no buttons.
  if (!joystick_ || !live_->readJoystick(&joy)) std::memset(&joy, 0, sizeof joy);
  sampleScriptInputs(keys, &joy, &sample_);
  sampled_ = true;
}

bool InputRecorder::readKeyboard(uint8_t keys[256]) {
  // Before the first pass (the loading picture of --world) a replay holds
  // nothing; the live keys only hurry the picture on and are not kept.
  if (pass_ == 0) return live_->readKeyboard(keys);
  takeSample();
  bool late = clock_->ticks() - passStart_ >= kHoldReleaseMs;
  // Left is dropped from the returned keys alone; sample_ keeps it, so the recorded line still
  // says LEFT.
  applyScriptInputs(sample_, late, keys, nullptr);
  return true;
}

bool InputRecorder::readJoystick(JoyState* state) {
  if (pass_ == 0) return live_->readJoystick(state);
  takeSample();
  applyScriptInputs(sample_, false, nullptr, state);
  return joystick_;
}
