// Compiled level files (.mwl, .mwp, .mwe, .mws) for play, compiled afresh from a newer source
// beside them; see level_files.h.
#include "world/level_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "levels/level_source.h"
#include "platform/safe_file.h"
#include "platform/system.h"

namespace {

// The secrets file comes last: older compilers wrote none, and a world
// without one simply has no secrets, so only the first three must be there.
constexpr int kKinds = 4;
constexpr int kRequiredKinds = 3;
constexpr const char* kExts[kKinds] = {".mwl", ".mwp", ".mwe", ".mws"};

// The last source compiled for play: a world's three files read it once.
struct FreshCompile {
  std::string source;
  int64_t mtime = -1, size = -1;
  bool ok = false;
  bool told = false;  // the terminal was told the source is played
  std::string error;
  std::vector<uint8_t> bytes[kKinds];
};

int64_t mtimeNs(const struct stat& info) {
  return static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

int kindOf(const std::string& path) {
  for (int i = 0; i < kKinds; ++i)
    if (path.size() > 4 && path.compare(path.size() - 4, 4, kExts[i]) == 0) return i;
  return -1;
}

// Whether some compiled file of stem is missing (the secrets file may be) or
// older than the source.
bool compiledBehind(const std::string& stem, int64_t sourceTime) {
  for (int i = 0; i < kKinds; ++i) {
    struct stat info;
    if (stat((stem + kExts[i]).c_str(), &info) != 0) {
      if (i < kRequiredKinds) return true;
    } else if (mtimeNs(info) < sourceTime) {
      return true;
    }
  }
  return false;
}

void compileAfresh(FreshCompile* c, const std::string& source) {
  c->ok = false;
  c->error.clear();
  std::string text;
  if (!readRegularText(source.c_str(), kMaxSourceBytes, &text)) {
    c->error = "cannot be read: " + readFailure(errno, kMaxSourceBytes);
    return;
  }
  std::vector<levelc::Diagnostic> errors;
  levelc::LevelSource src = levelc::compileSource(source, text, errors);
  if (!errors.empty()) {
    c->error = "does not compile (" + std::to_string(errors[0].line) + ":" +
               std::to_string(errors[0].column) + ": " + errors[0].message + ")";
    return;
  }
  c->bytes[0] = levelc::tileMapBytes(src);
  c->bytes[1] = levelc::markerBytes(src);
  c->bytes[2] = levelc::placementBytes(src);
  c->bytes[3] = levelc::secretBytes(src);
  c->ok = true;
  c->told = false;
}

}  // namespace

std::FILE* openLevelFile(const char* path, std::string* why, bool quiet) {
  why->clear();
  std::string compiled = path;
  int kind = kindOf(compiled);
  std::string stem = kind >= 0 ? compiled.substr(0, compiled.size() - 4) : "";
  std::string source = stem + ".txt";
  struct stat info;
  if (kind >= 0 && stat(source.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
      compiledBehind(stem, mtimeNs(info))) {
    static FreshCompile fresh;
    if (fresh.source != source || fresh.mtime != mtimeNs(info) || fresh.size != info.st_size) {
      fresh.source = source;
      fresh.mtime = mtimeNs(info);
      fresh.size = static_cast<int64_t>(info.st_size);
      compileAfresh(&fresh, source);
    }
    // Said once, when the game first reads it for play.
    if (fresh.ok && !fresh.told && !quiet) {
      fresh.told = true;
      reportLine("level file %s is older than its source %s: the source is played, compiled afresh",
                 compiled.c_str(), source.c_str());
    }
    if (!fresh.ok) {
      *why = "its newer source " + source + " " + fresh.error;
      return nullptr;
    }
    std::vector<uint8_t>& bytes = fresh.bytes[kind];
    return fmemopen(bytes.data(), bytes.size(), "rb");
  }
  std::FILE* file = openRegularStream(path);
  if (file == nullptr) *why = readFailure(errno, 0);
  return file;
}
