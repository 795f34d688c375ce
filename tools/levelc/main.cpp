// levelc: compiles level sources into the tile map (.mwl), booth (.mwp),
// entity placement (.mwe) and secret area (.mws) files the game reads. Every error names the source
// file, line and column; any error makes the run fail and writes nothing for
// that source. Warnings (ground that floats) are printed and the files written.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "levels/level_source.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: levelc --out DIR SOURCE...\n");
  return 2;
}

bool compileOne(const std::string& path, const std::string& outDir) {
  std::string text;
  if (!levelc::readText(path, text)) {
    std::fprintf(stderr, "%s: error: cannot read the file\n", path.c_str());
    return false;
  }
  std::vector<levelc::Diagnostic> errors, warnings;
  levelc::LevelSource src = levelc::compileSource(path, text, errors, &warnings);
  for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.text().c_str());
  for (const auto& w : warnings) std::fprintf(stderr, "%s\n", w.text().c_str());
  if (!errors.empty()) return false;
  std::string base = outDir + "/" + levelc::stemOf(path);
  const char* exts[4] = {".mwl", ".mwp", ".mwe", ".mws"};
  const std::vector<uint8_t> files[4] = {levelc::tileMapBytes(src), levelc::markerBytes(src),
                                         levelc::placementBytes(src), levelc::secretBytes(src)};
  for (int i = 0; i < 4; ++i) {
    if (!levelc::writeBytes(base + exts[i], files[i])) {
      std::fprintf(stderr, "%s%s: error: cannot write the file\n", base.c_str(), exts[i]);
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string outDir;
  std::vector<std::string> sources;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
      outDir = argv[++i];
    else if (argv[i][0] == '-')
      return usage();
    else
      sources.push_back(argv[i]);
  }
  if (outDir.empty()) return usage();
  std::error_code ec;
  std::filesystem::create_directories(outDir, ec);
  if (ec) {
    std::fprintf(stderr, "%s: error: cannot create the directory\n", outDir.c_str());
    return 1;
  }
  bool ok = true;
  for (const auto& s : sources) ok = compileOne(s, outDir) && ok;
  return ok ? 0 : 1;
}
