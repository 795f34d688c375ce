// Long random-input soak: every world from 0 to 12 in turn, then the front
// end, in one headless process drawing for real. Prints a table of the
// stages and fails on a broken invariant or on resident memory growing
// after the first world (the sanitizer builds add their own reports).
//
//   soak --data DIR [--passes N] [--seed S] [--worlds FIRST-LAST] [--no-front-end]
//        [--max-growth-kb K]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/soak_run.h"
#include "platform/sdl/sdl_render_device.h"

namespace {

struct SoakOptions {
  const char* dataDir = MIREWADE_BUILD_DATA_DIR;
  long long passes = 20000;  // per stage
  unsigned long seed = 1;
  int firstWorld = 0;
  int lastWorld = 12;
  bool frontEnd = true;
  // One 1024 x 512 loading picture (2 MB) comes and goes with world changes,
  // so resident memory moves in a band of that size without growing.
  long maxGrowthKb = 4096;
};

bool parse(int argc, char** argv, SoakOptions* o) {
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
    if (std::strcmp(a, "--no-front-end") == 0) {
      o->frontEnd = false;
      continue;
    }
    if (v == nullptr) return false;
    ++i;
    if (std::strcmp(a, "--data") == 0) o->dataDir = v;
    else if (std::strcmp(a, "--passes") == 0) o->passes = std::atoll(v);
    else if (std::strcmp(a, "--seed") == 0) o->seed = std::strtoul(v, nullptr, 10);
    else if (std::strcmp(a, "--max-growth-kb") == 0) o->maxGrowthKb = std::atol(v);
    else if (std::strcmp(a, "--worlds") == 0) {
      if (std::sscanf(v, "%d-%d", &o->firstWorld, &o->lastWorld) != 2) return false;
    } else {
      return false;
    }
  }
  return o->passes > 0 && o->firstWorld >= 0 && o->lastWorld <= 12 &&
         o->firstWorld <= o->lastWorld;
}

}  // namespace

int main(int argc, char** argv) {
  SoakOptions o;
  if (!parse(argc, argv, &o)) {
    std::fprintf(stderr,
                 "usage: soak --data DIR [--passes N] [--seed S] [--worlds FIRST-LAST] "
                 "[--no-front-end] [--max-growth-kb K]\n");
    return 2;
  }
  char saveDir[] = "/tmp/mirewade-soak-XXXXXX";
  if (mkdtemp(saveDir) == nullptr) return 1;

  RandomKeys keys(o.seed);
  SdlRenderDevice device(o.dataDir, true);
  HeadlessGame* game = new HeadlessGame(o.dataDir, saveDir, &device, &keys);
  if (!game->startUp(o.firstWorld)) return 1;

  const auto start = std::chrono::steady_clock::now();
  std::printf("soak: seed %lu, %lld passes a stage, data %s\n", o.seed, o.passes, o.dataDir);
  printStageHeader(stdout);
  long long total = 0;
  long baseline = -1, peak = 0;
  bool broken = false;
  for (int stage = 0; stage <= o.lastWorld - o.firstWorld + (o.frontEnd ? 1 : 0); ++stage) {
    const int world = o.firstWorld + stage <= o.lastWorld ? o.firstWorld + stage : -1;
    SoakStage s = soakStage(*game, world, o.passes);
    printStage(stdout, s);
    std::fflush(stdout);
    total += s.passes;
    broken = broken || s.problem != nullptr;
    if (baseline < 0)
      baseline = s.residentKb;
    else if (s.residentKb > peak)
      peak = s.residentKb;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const long growth = peak > baseline ? peak - baseline : 0;
  std::printf("total %lld passes in %.1f s (%.0f passes/s); title quits %lld\n", total, seconds,
              total / seconds, static_cast<long long>(game->quits));
  std::printf("resident memory after the first world %ld KB, highest later %ld KB, growth %ld KB\n",
              baseline, peak, growth);
  delete game;
  std::string cleanup = std::string("rm -rf '") + saveDir + "'";
  if (std::system(cleanup.c_str()) != 0) std::fprintf(stderr, "soak: could not remove %s\n", saveDir);
  if (broken) return 1;
  if (growth > o.maxGrowthKb) {
    std::printf("FAIL: resident memory grew by more than %ld KB\n", o.maxGrowthKb);
    return 1;
  }
  return 0;
}
