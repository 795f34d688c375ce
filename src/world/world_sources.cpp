// Stand-ins for a world's level files: sources named after the player's own
// choosing, found by the world they say they are; see world_sources.h.
#include "world/world_sources.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "levels/level_source.h"
#include "platform/safe_file.h"
#include "platform/system.h"
#include "world/level_files.h"

namespace {

bool endsWith(const std::string& s, const char* tail) {
  size_t n = std::strlen(tail);
  return s.size() > n && s.compare(s.size() - n, n, tail) == 0;
}

// Whether anything at all is at path: a FIFO or a directory in a file's
// place is there (and is reported when read), only absence is missing.
bool present(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

int64_t mtimeOf(const struct stat& info) {
  return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

constexpr const char* kCompiledExts[] = {".mwl", ".mwp", ".mwe", ".mws"};

}  // namespace

std::filesystem::path worldFileStem(const DataPaths& paths, int32_t world) {
  const WorldInfo& info = worldInfo(world);
  int row = static_cast<int>(&info - kWorlds);
  if (paths.sources != nullptr && !paths.sources->stem[row].empty())
    return paths.sources->stem[row];
  return paths.levelDir / info.name;
}

int32_t sourceWorld(const char* path, std::string* why) {
  std::string text;
  if (!readRegularText(path, kMaxSourceBytes, &text)) {
    *why = "cannot be read: " + readFailure(errno, kMaxSourceBytes);
    return -1;
  }
  std::vector<levelc::Diagnostic> errors;
  levelc::LevelSource src = levelc::compileSource(path, text, errors);
  if (src.world < 0) {
    *why = errors.empty() ? "says no world (a `world NAME` line)" : errors[0].text();
    return -1;
  }
  if (!errors.empty()) *why = errors[0].text();
  return src.world;
}

void findSourcesInFolder(const std::filesystem::path& dir, WorldSources* sources) {
  std::string base = dir.string();
  bool wanted[kWorldsWithFiles] = {};
  bool any = false;
  for (int w = 0; w < kWorldsWithFiles; ++w) {
    std::string stem = base + "/" + kWorlds[w].name;
    wanted[w] = sources->stem[w].empty() && !present(stem + ".mwl") && !present(stem + ".txt");
    any = any || wanted[w];
  }
  DIR* folder = any ? opendir(base.c_str()) : nullptr;
  if (folder == nullptr) return;
  std::vector<std::string> names;
  while (dirent* entry = readdir(folder))
    if (endsWith(entry->d_name, ".txt")) names.push_back(entry->d_name);
  closedir(folder);
  std::sort(names.begin(), names.end());
  // A source that compiles comes before one that does not: a broken copy
  // beside the real one never hides it. A broken one alone is still taken, so
  // its error is what the player reads.
  for (int pass = 0; pass < 2; ++pass) {
    for (const std::string& name : names) {
      std::string path = base + "/" + name;
      struct stat info;
      if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
      std::string why;
      int32_t world = sourceWorld(path.c_str(), &why);
      if (world < 0 || !wanted[world] || (pass == 0 && !why.empty())) continue;
      wanted[world] = false;
      sources->stem[world] = path.substr(0, path.size() - 4);
      reportLine("%s is played as the %s world", path.c_str(), kWorlds[world].name);
    }
  }
}

std::string ownWorldStem(const std::filesystem::path& saveDir, int32_t world) {
  return (saveDir / "worlds" / worldInfo(world).name).string();
}

void useYourWorlds(const std::filesystem::path& saveDir, WorldSources* sources) {
  for (int w = 0; w < kWorldsWithFiles; ++w) {
    std::string stem = ownWorldStem(saveDir, w);
    if (present(stem + ".txt")) sources->stem[w] = stem;
  }
}

std::string missingWorldFiles(const DataPaths& paths, int32_t world) {
  const std::string s = worldFileStem(paths, world).string();
  // A source newer than its tile map (or alone) is compiled afresh for
  // play, so it must compile.
  struct stat source, tileMap;
  bool hasSource = stat((s + ".txt").c_str(), &source) == 0;
  bool hasMap = lstat((s + ".mwl").c_str(), &tileMap) == 0;
  if (hasMap && (!hasSource || mtimeOf(tileMap) >= mtimeOf(source))) return "";
  if (hasSource) {
    std::string why;
    if (sourceWorld((s + ".txt").c_str(), &why) >= 0 && why.empty()) return "";
    // The compiler's errors name the file already.
    return why.find(s + ".txt") == 0 ? why : s + ".txt: " + why;
  }
  const char* name = worldInfo(world).name;
  return "world " + std::to_string(world) + " (" + name + ") has no level files: neither " + s +
         ".mwl nor " + s + ".txt is there, nor any source saying `world " + name + "` in " +
         paths.levelDir.string();
}

bool worldPlayable(System& system, int32_t world) {
  const std::string why = missingWorldFiles(system.paths, world);
  if (why.empty()) return true;
  showRefusal(system, why);
  return false;
}

void showRefusal(System& system, const std::string& why) {
  system.showMessage("Error", why.c_str());
}

std::string namedLevelStem(const std::string& file) {
  for (const char* ext : kCompiledExts)
    if (endsWith(file, ext)) return file.substr(0, file.size() - 4);
  return endsWith(file, ".txt") ? file.substr(0, file.size() - 4) : "";
}

uint64_t levelDigest(const std::string& stem) {
  // FNV-1a over each file with its length, so bytes moved from one file to
  // the next still change the digest.
  uint64_t digest = 14695981039346656037ull;
  auto mix = [&digest](const void* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      digest ^= static_cast<const uint8_t*>(bytes)[i];
      digest *= 1099511628211ull;
    }
  };
  for (const char* ext : kCompiledExts) {
    std::string why;
    std::FILE* file = openLevelFile((stem + ext).c_str(), &why, true);
    if (file == nullptr) {
      if (ext == kCompiledExts[0]) return 0;
      mix("-", 1);  // a file not there is not an empty one
      continue;
    }
    uint64_t length = 0;
    char buffer[16384];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0; length += n)
      mix(buffer, n);
    std::fclose(file);
    mix(&length, sizeof length);
  }
  return digest == 0 ? 1 : digest;
}

bool standInNamedLevel(const char* path, int32_t worldGiven, WorldSources* sources, int32_t* world,
                       std::string* why) {
  std::string file = path;
  std::string stem = namedLevelStem(file);
  if (stem.empty()) {
    *why = file + ": not a level (a .txt source or a compiled .mwl, .mwp, .mwe or .mws file)";
    return false;
  }
  std::string source = stem + ".txt";
  int32_t found = -1;
  if (present(source)) {
    std::string problem;
    found = sourceWorld(source.c_str(), &problem);
    if (found < 0 || !problem.empty()) {
      *why = source + ": " + (problem.empty() ? "cannot be played" : problem);
      return false;
    }
    if (worldGiven >= 0 && worldGiven < kWorldsWithFiles && worldGiven != found) {
      *why = source + " is a " + kWorlds[found].name + " level, not world " +
             std::to_string(worldGiven) + " (" + kWorlds[worldGiven].name + ")";
      return false;
    }
  } else if (!present(stem + ".mwl")) {
    *why = file + ": no such level (neither " + source + " nor " + stem + ".mwl is there)";
    return false;
  } else if (worldGiven < 0 || worldGiven >= kWorldsWithFiles) {
    *why = file + ": a compiled level does not say its world: give it with --world N (0..10)";
    return false;
  } else {
    found = worldGiven;
  }
  sources->stem[found] = stem;
  *world = found;
  return true;
}
