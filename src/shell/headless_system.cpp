/*
 * Serves a run without a window: a replayed script supplies times of day and dropped files, and
 * messages become report lines.
 */
#include "shell/headless_system.h"

#include <cstdio>

#include "platform/headless/headless_backends.h"
#include "platform/system.h"

uint32_t HeadlessSystem::timeOfDay() {
  uint32_t seconds;
  if (recorded != nullptr && recorded->recordedTimeOfDay(&seconds)) return seconds;
  // Reads now directly, so unlike ticks() it leaves the clock unmoved; 86,405,000 ms wraps to 5
  // seconds.
  return (now / 1000) % 86400;
}

bool HeadlessSystem::pollEvent(ShellMessage* message) {
  const char* path = recorded != nullptr ? recorded->droppedFile() : nullptr;
  if (path == nullptr) return false;
  *message = ShellMessage();
  message->kind = ShellMessageKind::DropFile;
  std::snprintf(message->path, sizeof message->path, "%s", path);
  return true;
}

void HeadlessSystem::showMessage(const char* caption, const char* text) {
  reportLine("%s: %s", caption, text);
}
