// Finds an input script that takes a world from its start point out through
// its exit door: a beam search over short key holds, run on the real game
// in this process (headless, the same passes the binary runs), with the
// game's state copied out and back between tries. Level designers use it to
// write a world's replay after changing the world; waypoints steer it where
// the way on is not simply to the right (climbs, trenches, doubling back).
//
//   routefind --data DIR [--levels DIR] --world N [--via COL,ROW]... [--beam W]
//             [--steps N] [--no-hits] [--no-secrets] [--out FILE]
//             [--prefix SCRIPT --prefix-passes N]
//
// --no-secrets keeps the search out of the world's secret areas: a world's
// replay is the way a first-timer goes, and its secrets lie off it.
// The script holds Up throughout, so the door is taken on arrival. With
// --prefix the first N passes of an existing replay are played as they are
// and written out first, and the search goes on from there: a world whose end
// changed keeps the start of its replay.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/headless_game.h"
#include "platform/headless/headless_backends.h"

namespace {

// Every poll of a pass sees the same keys, as with a replayed script; a poll
// a second into one pass (a loading picture) sees nothing held.
class HeldKeys : public InputSource {
 public:
  uint8_t held[256] = {};
  const uint32_t* clock = nullptr;
  uint32_t passStart = 0;
  void nextPass() { passStart = *clock; }
  bool openKeyboard() override { return true; }
  bool openJoystick(int, int, int, int, int) override { return false; }
  bool readKeyboard(uint8_t keys[256]) override {
    if (*clock - passStart >= 1000) {
      std::memset(keys, 0, 256);
    } else {
      std::memcpy(keys, held, 256);
    }
    return true;
  }
  bool readJoystick(JoyState*) override { return false; }
};

using Game = HeadlessGameOf<HeldKeys>;

// The game's whole changing state, byte for byte. Every object holds only
// fixed-size records and pointers to the other long-lived objects, so a copy
// put back in place is the game at that moment.
struct Snapshot {
  std::vector<uint8_t> bytes;
};

struct Region {
  void* at;
  size_t size;
};

class Snapshots {
 public:
  explicit Snapshots(Game& g)
      : regions_{{&g.playState, sizeof g.playState},
                 {&g.sounds, sizeof g.sounds},
                 {&g.music, sizeof g.music},
                 {&g.level, sizeof g.level},
                 {&g.frontEnd, sizeof g.frontEnd},
                 {&g.input, sizeof g.input},
                 {&g.system.now, sizeof g.system.now},
                 {&g.system.random, sizeof g.system.random},
                 {&g.frameStart, sizeof g.frameStart},
                 {&g.shell->frontEndMode, sizeof g.shell->frontEndMode},
                 {&g.shell->paused, sizeof g.shell->paused}} {
    for (const Region& r : regions_) total_ += r.size;
  }
  void save(Snapshot* s) {
    s->bytes.resize(total_);
    uint8_t* out = s->bytes.data();
    for (const Region& r : regions_) {
      std::memcpy(out, r.at, r.size);
      out += r.size;
    }
  }
  void load(const Snapshot& s) {
    const uint8_t* in = s.bytes.data();
    for (const Region& r : regions_) {
      std::memcpy(r.at, in, r.size);
      in += r.size;
    }
  }

 private:
  Region regions_[11];
  size_t total_ = 0;
};

// A hold of keys for some passes; Up is added to every one.
struct Move {
  const char* keys;
  int passes;
};

const char* const kKeySets[] = {"RIGHT", "RIGHT SPACE", "LEFT",   "LEFT SPACE", "SPACE",      "",
                                "Z",     "RIGHT Z",     "LEFT Z", "DOWN",       "RIGHT DOWN", "X"};
const int kHolds[] = {4, 10, 24};

int keyCode(const std::string& token) {
  struct Name {
    const char* name;
    int code;
  };
  static const Name names[] = {{"RIGHT", DIK_RIGHT}, {"LEFT", DIK_LEFT}, {"SPACE", DIK_SPACE},
                               {"Z", DIK_Z},         {"X", DIK_X},       {"DOWN", DIK_DOWN},
                               {"UP", DIK_UP}};
  for (const Name& n : names)
    if (token == n.name) return n.code;
  return -1;
}

void holdExactly(HeldKeys& keys, const char* set) {
  std::memset(keys.held, 0, sizeof keys.held);
  std::string word;
  for (const char* p = set;; ++p) {
    if (*p == ' ' || *p == '\0') {
      int code = keyCode(word);
      if (code >= 0) keys.held[code] = 0x80;
      word.clear();
      if (*p == '\0') break;
    } else {
      word += *p;
    }
  }
}

void hold(HeldKeys& keys, const char* set) {
  holdExactly(keys, set);
  keys.held[DIK_UP] = 0x80;
}

// One line of an input script: its pass count and its keys.
struct ScriptLine {
  int passes;
  std::string keys;
};

// The lines of a script cut after `passes` passes (comments dropped); false
// with *why when the script cannot be read.
bool readPrefix(const char* path, int passes, std::vector<ScriptLine>* out, std::string* why) {
  std::vector<ScriptLine>& lines = *out;
  std::FILE* f = std::fopen(path, "r");
  if (f == nullptr) {
    *why = std::string("cannot read the prefix ") + path + ": " + std::strerror(errno);
    return false;
  }
  char buf[512];
  int total = 0;
  while (total < passes && std::fgets(buf, sizeof buf, f) != nullptr) {
    std::string line(buf);
    line = line.substr(0, line.find('#'));
    int n = 0, used = 0;
    if (std::sscanf(line.c_str(), " %d%n", &n, &used) != 1 || n <= 0) continue;
    std::string keys = line.substr(used);
    keys.erase(0, keys.find_first_not_of(" \t"));
    keys.erase(keys.find_last_not_of(" \t\r\n") + 1);
    n = std::min(n, passes - total);
    total += n;
    lines.push_back({n, keys});
  }
  std::fclose(f);
  return true;
}

struct Waypoint {
  int x, y;  // level pixels of the body's top-left
};

struct Node {
  int parent;
  int keySet;
  int passes;
  Snapshot state;
  int waypoint;  // next waypoint to reach
};

struct Options {
  const char* dataDir = nullptr;
  const char* levelDir = nullptr;
  int world = -1;
  int beam = 48;
  int steps = 2000;
  bool noHits = false;
  bool noSecrets = false;
  const char* out = nullptr;
  const char* prefix = nullptr;
  int prefixPasses = 0;
  std::vector<Waypoint> via;
};

bool parse(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (arg == "--no-hits") {
      o->noHits = true;
      continue;
    }
    if (arg == "--no-secrets") {
      o->noSecrets = true;
      continue;
    }
    if (value == nullptr) return false;
    ++i;
    if (arg == "--data") {
      o->dataDir = value;
    } else if (arg == "--levels") {
      o->levelDir = value;
    } else if (arg == "--world") {
      o->world = std::atoi(value);
    } else if (arg == "--beam") {
      o->beam = std::atoi(value);
    } else if (arg == "--steps") {
      o->steps = std::atoi(value);
    } else if (arg == "--out") {
      o->out = value;
    } else if (arg == "--prefix") {
      o->prefix = value;
    } else if (arg == "--prefix-passes") {
      o->prefixPasses = std::atoi(value);
    } else if (arg == "--via") {
      int col = 0, row = 0;
      if (std::sscanf(value, "%d,%d", &col, &row) != 2) return false;
      o->via.push_back({col * 32, row * 32});
    } else {
      return false;
    }
  }
  if (o->levelDir == nullptr) o->levelDir = o->dataDir;
  return o->dataDir != nullptr && o->world >= 0 && o->world <= 12 && o->beam > 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parse(argc, argv, &o)) {
    std::fprintf(stderr,
                 "usage: routefind --data DIR [--levels DIR] --world N [--via COL,ROW]...\n"
                 "                 [--beam W] [--steps N] [--no-hits] [--no-secrets]\n"
                 "                 [--out FILE]\n"
                 "                 [--prefix SCRIPT --prefix-passes N]\n");
    return 2;
  }
  // The search plays without a slot; the front end still reads a progress
  // file, which must not be the user's.
  char saveDir[] = "/tmp/routefind.XXXXXX";
  if (mkdtemp(saveDir) == nullptr) {
    std::perror("routefind: mkdtemp");
    return 1;
  }
  static HeldKeys keys;
  static BlankDevice device;
  static Game game(o.dataDir, saveDir, &device, &keys, o.levelDir);
  keys.clock = &game.system.now;
  const bool started = game.startUp(o.world);
  std::string progress = std::string(saveDir) + "/data.mwv";
  unlink(progress.c_str());
  rmdir(saveDir);
  if (!started) {
    std::fprintf(stderr, "routefind: the game did not start\n");
    return 1;
  }
  Snapshots snapshots(game);
  const int startWorld = game.level.world;
  const int startLives = game.playState.lives;
  std::vector<ScriptLine> prefix;
  if (o.prefix != nullptr) {
    std::string why;
    if (!readPrefix(o.prefix, o.prefixPasses, &prefix, &why)) {
      std::fprintf(stderr, "routefind: %s\n", why.c_str());
      return 1;
    }
    for (const ScriptLine& line : prefix) {
      holdExactly(*game.keys, line.keys.c_str());
      for (int p = 0; p < line.passes; ++p) game.pass();
    }
    std::fprintf(stderr, "prefix played: x %d y %d health %d\n", game.playState.levelX(),
                 game.playState.levelY(), game.playState.health);
  }

  std::vector<Node> nodes;
  nodes.push_back({-1, -1, 0, {}, 0});
  snapshots.save(&nodes[0].state);
  std::vector<int> beam = {0};
  int found = -1;
  int bestEver = 0;
  for (int step = 0; step < o.steps && found < 0 && !beam.empty(); ++step) {
    struct Child {
      int parent, keySet, passes, waypoint, health;
      double score;
      bool exited;
      int cellX, cellY, form;
    };
    std::vector<Child> children;
    for (int parent : beam) {
      for (int k = 0; k < static_cast<int>(sizeof kKeySets / sizeof *kKeySets); ++k) {
        for (int passes : kHolds) {
          snapshots.load(nodes[parent].state);
          hold(*game.keys, kKeySets[k]);
          const int health = game.playState.health;
          bool exited = false, lost = false;
          int ran = 0;
          for (; ran < passes; ++ran) {
            game.pass();
            if (game.level.world != startWorld || game.shell->frontEndMode != 0) {
              exited = game.level.world != startWorld && game.shell->frontEndMode == 0;
              lost = !exited;
              ++ran;
              break;
            }
            if (game.playState.form == FormDying || game.playState.lives < startLives) {
              lost = true;
              break;
            }
            if (o.noHits && game.playState.health < health) {
              lost = true;
              break;
            }
            if (o.noSecrets && game.level.tally.secretsFound > 0) {
              lost = true;
              break;
            }
          }
          if (lost) continue;
          Child c;
          c.parent = parent;
          c.keySet = k;
          c.passes = ran;
          c.exited = exited;
          c.health = game.playState.health;
          c.form = game.playState.form;
          const int x = game.playState.levelX(), y = game.playState.levelY();
          c.cellX = x / 8;
          c.cellY = y / 8;
          int waypoint = nodes[parent].waypoint;
          if (waypoint < static_cast<int>(o.via.size())) {
            const Waypoint& w = o.via[waypoint];
            if (std::abs(x - w.x) <= 32 && std::abs(y - w.y) <= 48) ++waypoint;
          }
          c.waypoint = waypoint;
          double distance;
          if (waypoint < static_cast<int>(o.via.size())) {
            const Waypoint& w = o.via[waypoint];
            distance = std::abs(x - w.x) + 1.5 * std::abs(y - w.y);
          } else {
            distance = 100000 - x;  // then on to the right, where the doors are
          }
          c.score = waypoint * 1e6 - distance + c.health * 300.0 - ran * 0.5;
          if (exited) c.score = 1e12;
          children.push_back(c);
        }
      }
    }
    // Keep the best child per place, form and health, then the best W.
    std::vector<int> order(children.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return children[a].score > children[b].score; });
    std::vector<int> kept;
    std::vector<uint64_t> seen;
    for (int i : order) {
      const Child& c = children[i];
      uint64_t key = (static_cast<uint64_t>(c.cellX) << 32) ^
                     (static_cast<uint64_t>(c.cellY) << 12) ^ (static_cast<uint64_t>(c.form) << 6) ^
                     (static_cast<uint64_t>(c.waypoint) << 8) ^ static_cast<uint64_t>(c.health);
      if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
      seen.push_back(key);
      kept.push_back(i);
      if (static_cast<int>(kept.size()) >= o.beam) break;
    }
    // Only the kept children's states are copied out: they are played again
    // from their parents, which gives the same state exactly.
    std::vector<Snapshot> states(kept.size());
    for (size_t j = 0; j < kept.size(); ++j) {
      const Child& c = children[kept[j]];
      snapshots.load(nodes[c.parent].state);
      hold(*game.keys, kKeySets[c.keySet]);
      for (int p = 0; p < c.passes; ++p) game.pass();
      snapshots.save(&states[j]);
    }
    beam.clear();
    for (size_t j = 0; j < kept.size(); ++j) {
      const Child& c = children[kept[j]];
      nodes.push_back({c.parent, c.keySet, c.passes, std::move(states[j]), c.waypoint});
      // Only the beam's states are needed again; older ones are dropped.
      beam.push_back(static_cast<int>(nodes.size()) - 1);
      if (c.exited) {
        found = static_cast<int>(nodes.size()) - 1;
        break;
      }
    }
    for (size_t i = 0; i + beam.size() < nodes.size(); ++i) {
      if (!nodes[i].state.bytes.empty() && i != 0)
        std::vector<uint8_t>().swap(nodes[i].state.bytes);
    }
    if (!beam.empty()) {
      const Node& best = nodes[beam[0]];
      snapshots.load(best.state);
      const int x = game.playState.levelX();
      if (x > bestEver + 320 || step % 50 == 0) {
        bestEver = x > bestEver ? x : bestEver;
        std::fprintf(stderr, "step %d: x %d y %d waypoint %d health %d\n", step, x,
                     game.playState.levelY(), best.waypoint, game.playState.health);
      }
    }
  }
  if (found < 0) {
    std::fprintf(stderr, "routefind: no way out found\n");
    return 1;
  }
  std::vector<int> path;
  for (int n = found; n > 0; n = nodes[n].parent) path.push_back(n);
  std::FILE* out = o.out != nullptr ? std::fopen(o.out, "w") : stdout;
  if (out == nullptr) {
    std::fprintf(stderr, "routefind: cannot write %s\n", o.out);
    return 1;
  }
  std::fprintf(out,
               "# Found by routefind for world %d; holds Up throughout so the door is taken.\n",
               o.world);
  int total = 0;
  for (const ScriptLine& line : prefix) {
    std::fprintf(out, "%d %s\n", line.passes, line.keys.c_str());
    total += line.passes;
  }
  // Neighbouring holds of the same keys become one line.
  for (size_t i = path.size(); i-- > 0;) {
    const Node& n = nodes[path[i]];
    int passes = n.passes;
    while (i > 0 && nodes[path[i - 1]].keySet == n.keySet) passes += nodes[path[--i]].passes;
    total += passes;
    const char* keys = kKeySets[n.keySet];
    std::fprintf(out, "%d %s%sUP\n", passes, keys, keys[0] != '\0' ? " " : "");
  }
  if (out != stdout) std::fclose(out);
  std::fprintf(stderr, "routefind: out in %d passes\n", total);
  return 0;
}
