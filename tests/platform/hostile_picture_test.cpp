// Pictures whose headers claim sizes the game could never hold, loaded in a
// child process under a memory limit: each must be refused with one line
// naming the file, without a crash and without trying to allocate its claim.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/media_files.h"
#include "platform/picture_header.h"
#include "platform/sdl/sdl_render_device.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kCanLimitMemory = false;  // the sanitizer's shadow memory needs terabytes of space
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kCanLimitMemory = false;
#else
constexpr bool kCanLimitMemory = true;
#endif
#else
constexpr bool kCanLimitMemory = true;
#endif

// Room for any honest picture on top of what the process already maps;
// every hostile claim below needs gigabytes.
constexpr rlim_t kMemoryHeadroom = rlim_t{256} << 20;

rlim_t mappedNow() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmSize:", 0) == 0) return std::stoull(line.substr(7)) << 10;  // in kB
  }
  return rlim_t{1} << 30;
}

// A BMP header (Windows, 40-byte info) claiming width x height at bits per
// pixel with the given compression, followed by `pixels` bytes of data.
std::vector<uint8_t> claimedBmp(int32_t width, int32_t height, int bits, int compression,
                                int pixels) {
  std::vector<uint8_t> out = bmpHeader(width, height, bits, compression, pixels);
  out.insert(out.end(), static_cast<size_t>(pixels), 0x7F);
  return out;
}

// The old 12-byte header, whose sizes are 16-bit.
std::vector<uint8_t> coreBmp(int16_t width, int16_t height) {
  std::vector<uint8_t> out = {'B', 'M'};
  putInt(out, 26 + 64);
  putInt(out, 0);
  putInt(out, 26);
  putInt(out, 12);
  put16(out, static_cast<uint16_t>(width));
  put16(out, static_cast<uint16_t>(height));
  put16(out, 1);
  put16(out, 24);
  out.insert(out.end(), 64, 0x7F);
  return out;
}

std::string readText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Loaded {
  bool exitedCleanly;  // the child ran to its end, neither killed nor crashed
  bool gotPicture;
  std::string err;
};

// Loads picture 40 of dir in a child whose address space is limited.
Loaded loadLimited(const DataDir& dir, int width, int height) {
  std::string errPath = dir.path() + "/stderr.txt";
  std::fflush(stderr);
  pid_t child = fork();
  if (child == 0) {
    if (kCanLimitMemory) {
      rlim_t bytes = mappedNow() + kMemoryHeadroom;
      rlimit limit{bytes, bytes};
      setrlimit(RLIMIT_AS, &limit);
    }
    if (!std::freopen(errPath.c_str(), "w", stderr)) _exit(3);
    SDL_Surface* s = loadPictureSurface(dir.path().c_str(), 40, width, height, true);
    std::fflush(stderr);
    _exit(s != nullptr ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return {WIFEXITED(status) && WEXITSTATUS(status) <= 1,
          WIFEXITED(status) && WEXITSTATUS(status) == 1, readText(errPath)};
}

}  // namespace

TEST(HostilePicture, HugeOrTruncatedHeadersAreRefusedWithOneLine) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;  // said before any decoding, so never the decoder's own failure
  };
  const char* range = "out of range";
  const char* tooShort = "too short";
  const Case cases[] = {
      {"54 bytes claiming 23200 x 23200 x 32", claimedBmp(23200, 23200, 32, 0, 0), range},
      {"16384 x 32768 with a little data", claimedBmp(16384, 32768, 24, 0, 4096), range},
      {"65536 x 65536", claimedBmp(65536, 65536, 32, 0, 0), range},
      {"20000 x 20000, truncated", claimedBmp(20000, 20000, 24, 0, 100000), range},
      {"top-down, height -65536", claimedBmp(64, -65536, 24, 0, 64), range},
      {"largest side allowed, data far too short",
       claimedBmp(kMaxPictureFileSide, kMaxPictureFileSide / 2, 24, 0, 1000), tooShort},
      {"run-length, 30000 x 30000", claimedBmp(30000, 30000, 8, 1, 64), range},
      {"2048 x 512, 24-bit, one row short", claimedBmp(2048, 512, 24, 0, 2048 * 3 * 511), tooShort},
      {"width 0", claimedBmp(0, 16, 24, 0, 64), range},
      {"old header, -32768 wide", coreBmp(-32768, 16), range},
      {"5 bits per pixel", claimedBmp(4, 4, 5, 0, 64), "bits per pixel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataDir dir;
    writeBytes(dir.picture(40), c.bytes);
    Loaded loaded = loadLimited(dir, 256, 256);
    EXPECT_TRUE(loaded.exitedCleanly);
    EXPECT_FALSE(loaded.gotPicture);
    EXPECT_NE(loaded.err.find(dir.picture(40) + " is not a usable BMP picture"), std::string::npos)
        << loaded.err;
    EXPECT_NE(loaded.err.find(c.reason), std::string::npos) << loaded.err;
    EXPECT_EQ(std::count(loaded.err.begin(), loaded.err.end(), '\n'), 1) << loaded.err;
  }
}

// The check must not refuse what the game draws: the largest generated
// picture's shape, and the largest allowed, load under the same limit.
TEST(HostilePicture, PicturesOfHonestSizeStillLoad) {
  struct Case {
    int width, height;
  };
  for (Case c : {Case{2048, 512}, Case{kMaxPictureFileSide, 16}, Case{1, 1}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    DataDir dir;
    writeBytes(dir.picture(40), bmpBytes(c.width, c.height, [](int, int) { return 0xFF0000u; }));
    Loaded loaded = loadLimited(dir, 64, 64);
    EXPECT_TRUE(loaded.exitedCleanly);
    EXPECT_TRUE(loaded.gotPicture) << loaded.err;
    EXPECT_EQ(loaded.err, "");
  }
}
