// LD_PRELOAD helper for bench/idle.sh: notes the time of every
// SDL_RenderPresent (one per main-loop pass) and writes the list, one
// nanosecond count a line, to $MIREWADE_FRAME_LOG when the game exits.
// The first line is the time the helper was loaded, i.e. just after exec,
// so the first present minus it is the start-up time of the real game.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int kMaxFrames = 1 << 16;
long long stamps[kMaxFrames];
int count = 0;

long long monotonicNow() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

const long long loadedAt = monotonicNow();

void writeLog() {
  const char* path = std::getenv("MIREWADE_FRAME_LOG");
  if (path == nullptr) return;
  FILE* f = std::fopen(path, "w");
  if (f == nullptr) return;
  std::fprintf(f, "%lld\n", loadedAt);
  for (int i = 0; i < count; ++i) std::fprintf(f, "%lld\n", stamps[i]);
  std::fclose(f);
}

}  // namespace

extern "C" void SDL_RenderPresent(void* renderer) {
  using Present = void (*)(void*);
  static Present real = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  static bool registered = std::atexit(writeLog) == 0;
  (void)registered;
  if (count < kMaxFrames) stamps[count++] = monotonicNow();
  if (real != nullptr) real(renderer);
}
