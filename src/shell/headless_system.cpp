#include "shell/headless_system.h"

#include <cstdio>

#include "platform/headless/headless_backends.h"
#include "platform/system.h"

uint32_t HeadlessSystem::timeOfDay() {
  uint32_t seconds;
  if (recorded != nullptr && recorded->recordedTimeOfDay(&seconds)) return seconds;
  return (now / 1000) % 86400;
}

void HeadlessSystem::showMessage(const char* caption, const char* text) {
  reportLine("%s: %s", caption, text);
}
