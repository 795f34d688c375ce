// The whole of a file as a string (empty when it cannot be read): traces, logs,
// saved sources and settings files compared in tests.
#pragma once
#include <fstream>
#include <sstream>
#include <string>

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
