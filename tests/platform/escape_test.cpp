// Messages quote file names and input from anyone: what reaches the terminal
// has every control character escaped, C1 ones (U+0080 to U+009F) included.
#include <gtest/gtest.h>

#include <string>

#include "platform/system.h"

namespace {

TEST(EscapeControls, ShowsC0C1AndStrayBytesAsHexAndKeepsRealText) {
  struct Case {
    const char* what;
    const char* text;
    const char* shown;
  } cases[] = {
      {"escape and bell", "a\x1b]0;x\x07", "a\\x1B]0;x\\x07"},
      {"CSI as UTF-8",
       "a\xc2\x9b"
       "2J",
       "a\\xC2\\x9B2J"},
      {"first and last C1", "\xc2\x80|\xc2\x9f", "\\xC2\\x80|\\xC2\\x9F"},
      {"a lone CSI byte",
       "a\x9b"
       "2J",
       "a\\x9B2J"},
      {"a cut character at the end", "ab\xc3", "ab\\xC3"},
      {"overlong slash", "\xc0\xaf", "\\xC0\\xAF"},
      {"letters and symbols kept", "caf\xc3\xa9 \xc2\xa0\xe2\x82\xac \xf0\x9f\x98\x80",
       "caf\xc3\xa9 \xc2\xa0\xe2\x82\xac \xf0\x9f\x98\x80"},
  };
  for (const Case& c : cases) {
    char out[256];
    EXPECT_EQ(std::string(escapeControls(c.text, out, sizeof out)), c.shown) << c.what;
  }
}

}  // namespace
