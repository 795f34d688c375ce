// The game's own level sources, each read and compiled once per call, for the
// tests that hold every shipped world to a rule.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "levels/level_source.h"

struct ShippedSource {
  std::string path;
  levelc::LevelSource src;
  bool read = false;
  std::vector<levelc::Diagnostic> errors, warnings;
};

inline std::vector<ShippedSource> shippedSources() {
  namespace fs = std::filesystem;
  std::vector<ShippedSource> out;
  for (const auto& entry : fs::directory_iterator(fs::path(MIREWADE_SOURCE_DIR) / "levels")) {
    if (entry.path().extension() != ".txt") continue;
    ShippedSource s;
    s.path = entry.path().string();
    std::string text;
    s.read = levelc::readText(s.path, text);
    if (s.read) s.src = levelc::compileSource(s.path, text, s.errors, &s.warnings);
    out.push_back(std::move(s));
  }
  return out;
}
