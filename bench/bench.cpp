// Headless benchmarks, printed as tables:
//  1. passes per second in every world: whole passes drawing for real, whole
//     passes with a device that draws nothing, and the player update alone;
//     each at rest and with the ball rolling at 24 pixels a pass;
//  2. start-up to the first title frame (whole process, and in process);
//  3. enterWorld apart from the loading hold.
//
//   bench [--data DIR] [--quick]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/headless_game.h"
#include "platform/sdl/sdl_render_device.h"

namespace {

using Clock = std::chrono::steady_clock;

// Seconds as a double. The steady clock never steps backwards, so a change of the system time
// cannot distort a measurement.
double since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

constexpr float kBallSpeed = 24.0f;

enum class Work { WholePass, UpdateOnly };

// Both figures are averages over the timed passes. Travel counts as an absolute distance, so
// rolling left adds to it just as rolling right does.
struct Measure {
  double passesPerSecond = 0;
  double pixelsPerPass = 0;  // horizontal travel of the player
};

// A clock for timing enterWorld without its hold: every read jumps past it.
class JumpingClock : public System {
 public:
  uint32_t now = 0;
  uint32_t ticks() override { return now += 10000; }
  uint32_t timeOfDay() override { return 0; }
  void toggleDisplayMode() override {}
  void postQuit(int) override {}
  void showMessage(const char*, const char*) override {}
};

// Puts the game in `world` again (fresh entities, full lives).
void restart(HeadlessGame& g, int world) {
  g.keys->hold({});  // Left would hold the loading picture for ever
  g.frontEnd.startGame(world, -1, 3, 0);
  g.shell->paused = 0;
}

// Starts `world` afresh, warms up untimed, then forces the wanted state before each pass and
// measures around the whole loop. The cost of setting keys and of any restart inside the loop is
// therefore part of the time.
Measure run(HeadlessGame& g, int world, bool ball, Work work, int passes) {
  restart(g, world);
  int dir = 1;
  long travelled = 0;
  // A few passes first, so the first loads are not timed.
  for (int i = 0; i < 10; ++i) g.pass();
  const auto start = Clock::now();
  for (int i = 0; i < passes; ++i) {
    PlayState& p = g.playState;
    // Play can end during a run; without this the remaining passes would time the front end
    // instead of the world.
    if (!g.playing()) restart(g, world);
    // Refilled every pass, so repeated deaths over thousands of passes do not use the lives up.
    p.lives = 3;
    if (ball) {
      // The dying and stretched forms are left to run their course; any other form is turned back
      // into the ball.
      if (p.form != FormBall && p.form != FormDying && p.form != FormStretched) p.setForm(FormBall);
      // Set again before every pass, so whatever the last update did to the speed does not carry
      // over. The held key always agrees with its sign.
      p.vx = dir * kBallSpeed;
      g.keys->hold({dir > 0 ? DIK_RIGHT : DIK_LEFT});
    } else {
      g.keys->hold({});
    }
    // Read after a possible restart, so the jump back to the start is not counted as travel.
    const int before = p.levelX();
    if (work == Work::WholePass) {
      g.pass();
    } else {
      // pass() does this itself, but here it is skipped. The call resets the count of keyboard
      // reads; past 200 reads without it, the key source would let go of the held keys.
      g.keys->nextPass();
      p.updatePlayer();
    }
    const int moved = std::abs(p.levelX() - before);
    travelled += moved;
    // Less than 12 pixels in a pass, half of the 24 asked for, counts as blocked: 11 turns the
    // ball round, 12 does not. The new direction takes effect on the next pass.
    if (ball && moved < kBallSpeed / 2) dir = -dir;  // against a wall: roll back
  }
  const double seconds = since(start);
  return {passes / seconds, static_cast<double>(travelled) / passes};
}

void passesTable(const char* dataDir, const char* saveDir, bool quick) {
  const int drawn = quick ? 300 : 2000;
  const int updates = quick ? 3000 : 20000;
  // Both games read this one object, which works because they run in turn. run() calls hold()
  // before its first pass, so no random keys are picked.
  RandomKeys keys(1);
  SdlRenderDevice pixels(dataDir, true);
  BlankDevice nothing;
  HeadlessGame* real = new HeadlessGame(dataDir, saveDir, &pixels, &keys);
  HeadlessGame* bare = new HeadlessGame(dataDir, saveDir, &nothing, &keys);
  if (!real->startUp(0) || !bare->startUp(0)) {
    std::printf("start-up failed\n");
    return;
  }
  std::printf("\nPasses per second (goal: update + draw >= 1000, update alone >= 20000)\n\n");
  std::printf(
      "| world | update+draw rest | update+draw ball | px/pass | no-pixel pass rest |"
      " no-pixel pass ball | update rest | update ball | px/pass |\n");
  std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  double worst[4] = {1e18, 1e18, 1e18, 1e18};
  for (int world = 0; world <= WorldRoom; ++world) {
    const Measure a = run(*real, world, false, Work::WholePass, drawn);
    const Measure b = run(*real, world, true, Work::WholePass, drawn);
    const Measure c = run(*bare, world, false, Work::WholePass, updates);
    const Measure d = run(*bare, world, true, Work::WholePass, updates);
    const Measure e = run(*bare, world, false, Work::UpdateOnly, updates);
    const Measure f = run(*bare, world, true, Work::UpdateOnly, updates);
    std::printf("| %d | %.0f | %.0f | %.1f | %.0f | %.0f | %.0f | %.0f | %.1f |\n", world,
                a.passesPerSecond, b.passesPerSecond, b.pixelsPerPass, c.passesPerSecond,
                d.passesPerSecond, e.passesPerSecond, f.passesPerSecond, f.pixelsPerPass);
    std::fflush(stdout);
    // Only the two measures with a goal in the heading enter the worst figures; the no-pixel
    // passes are left out.
    worst[0] = std::min({worst[0], a.passesPerSecond, b.passesPerSecond});
    worst[1] = std::min({worst[1], e.passesPerSecond, f.passesPerSecond});
  }
  std::printf("\nslowest update+draw %.0f passes/s, slowest update alone %.0f passes/s\n", worst[0],
              worst[1]);
  // The games go before the devices leave scope, because their destructor still releases textures.
  delete real;
  delete bare;
}

// Wall time of one whole run of the binary to its first pass.
double processStart(const char* binary, const char* dataDir, const char* saveDir) {
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    // The child leaves through _exit, so it does not flush its copy of the parent's buffered table
    // text a second time.
    if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(127);
    execl(binary, binary, "--headless", "--frames", "1", "--data", dataDir, "--save-dir", saveDir,
          static_cast<char*>(nullptr));
    // Reached only if execl fails; the non-zero status makes the parent report -1.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  const double seconds = since(start);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

double inProcessStart(const char* dataDir, const char* saveDir) {
  const auto start = Clock::now();
  RandomKeys keys(1);
  SdlRenderDevice pixels(dataDir, true);
  HeadlessGame* g = new HeadlessGame(dataDir, saveDir, &pixels, &keys);
  const bool ok = g->startUp(-1);
  keys.hold({});
  g->pass();  // the first title frame
  // Taken before the delete, so tearing the game down is not counted, unlike in processStart,
  // which waits for the exit.
  const double seconds = since(start);
  delete g;
  return ok ? seconds : -1;
}

// Sorts the caller's array in place. With five runs it picks v[2], so one slow outlier does not
// move the result far.
double median(double* v, int n) {
  std::sort(v, v + n);
  return v[n / 2];
}

void startTable(const char* dataDir, const char* saveDir) {
  constexpr int kRuns = 5;
  double process[kRuns], inside[kRuns];
  for (int i = 0; i < kRuns; ++i) {
    process[i] = processStart(MIREWADE_BINARY, dataDir, saveDir);
    inside[i] = inProcessStart(dataDir, saveDir);
  }
  std::printf("\nStart to the first title frame, median of %d (goal < 0.5 s)\n\n", kRuns);
  std::printf("| measure | seconds |\n|---|---:|\n");
  std::printf("| mirewade --headless --frames 1, exec to exit | %.3f |\n", median(process, kRuns));
  std::printf("| in process: objects, start-up, first pass | %.3f |\n", median(inside, kRuns));
}

void enterWorldTable(const char* dataDir, const char* saveDir) {
  RandomKeys keys(1);
  SdlRenderDevice pixels(dataDir, true);
  HeadlessGame* g = new HeadlessGame(dataDir, saveDir, &pixels, &keys);
  if (!g->startUp(0)) return;
  keys.hold({});
  JumpingClock clock;
  std::printf("\nenterWorld without the loading hold, real pictures (goal < 50 ms)\n\n");
  std::printf("| world | first entry ms | again ms (mean of 5) |\n|---:|---:|---:|\n");
  double worst = 0;
  for (int world = 0; world <= WorldRoom; ++world) {
    System* gameClock = g->level.system;
    clock.paths = gameClock->paths;  // the level files are found through the system
    // The jumping clock is in place only around the timed entries; the game's own system is put
    // back before the next world.
    g->level.system = &clock;
    auto start = Clock::now();
    g->level.enterWorld(world);
    const double first = since(start) * 1000;
    start = Clock::now();
    for (int i = 0; i < 5; ++i) g->level.enterWorld(world);
    // Total milliseconds over five entries: 0.060 s in all gives 12 ms each.
    const double again = since(start) * 1000 / 5;
    g->level.system = gameClock;
    worst = std::max({worst, first, again});
    std::printf("| %d | %.2f | %.2f |\n", world, first, again);
  }
  std::printf("\nslowest enterWorld %.2f ms\n", worst);
  delete g;
}

}  // namespace

// Exits with 2 on bad arguments and 1 if the save directory cannot be made or removed. The goals
// are only printed: a slow result does not change the exit status.
int main(int argc, char** argv) {
  const char* dataDir = MIREWADE_BUILD_DATA_DIR;
  bool quick = false;
  for (int i = 1; i < argc; ++i) {
    // A trailing --data without a value fails this test and ends in the usage message.
    if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc)
      dataDir = argv[++i];
    else if (std::strcmp(argv[i], "--quick") == 0)
      quick = true;
    else {
      std::fprintf(stderr, "usage: bench [--data DIR] [--quick]\n");
      return 2;
    }
  }
  // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
  // pointer to a literal.
  char saveDir[] = "/tmp/mirewade-bench-XXXXXX";
  if (mkdtemp(saveDir) == nullptr) return 1;
  std::printf("data %s\n", dataDir);
  startTable(dataDir, saveDir);
  enterWorldTable(dataDir, saveDir);
  passesTable(dataDir, saveDir, quick);
  const std::string cleanup = std::string("rm -rf '") + saveDir + "'";
  return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
