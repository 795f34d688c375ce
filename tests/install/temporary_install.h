// Installs the build into a temporary prefix for a test. CMake always writes
// its install manifest into the build directory, where a real make install
// keeps its own and where other test processes install at the same moment:
// so the install runs under a lock, hands its manifest to the test, and puts
// back whatever was there before.
#pragma once
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

inline int runCommand(const std::string& command) {
  int raw = std::system(command.c_str());
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

inline std::string buildDirectory() {
  std::string binary = MIREWADE_TEST_BINARY;
  return binary.substr(0, binary.rfind('/'));
}

// Installs into prefix and copies this install's manifest to manifestCopy;
// the output goes to log. True on success.
inline bool installInto(const std::string& prefix, const std::string& manifestCopy,
                        const std::string& log) {
  std::string build = buildDirectory();
  std::string manifest = build + "/install_manifest.txt";
  std::string saved = manifestCopy + ".before";
  int lock = open((build + "/.install-test.lock").c_str(), O_CREAT | O_RDWR, 0644);
  if (lock < 0 || flock(lock, LOCK_EX) != 0) return false;
  bool had = access(manifest.c_str(), F_OK) == 0;
  if (had) runCommand("cp '" + manifest + "' '" + saved + "'");
  bool ok = runCommand("cmake --install '" + build + "' --prefix '" + prefix + "' >'" + log +
                       "' 2>&1") == 0 &&
            runCommand("cp '" + manifest + "' '" + manifestCopy + "'") == 0;
  if (had) {
    runCommand("mv '" + saved + "' '" + manifest + "'");
  } else {
    unlink(manifest.c_str());
  }
  flock(lock, LOCK_UN);
  close(lock);
  return ok;
}
