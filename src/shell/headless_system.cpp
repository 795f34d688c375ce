#include "shell/headless_system.h"

#include <cstdio>

void HeadlessSystem::showMessage(const char* caption, const char* text) {
  std::fprintf(stderr, "mirewade: %s: %s\n", caption, text);
}
