// One trace line: field order, float format and the per-row entity arrays.
#include <gtest/gtest.h>

#include "automation/automation.h"
#include "frontend/front_end.h"
#include "platform/music_player.h"
#include "platform/sound_bank.h"
#include "player/play_state.h"
#include "support/fakes.h"
#include "support/level_files.h"
#include "world/level.h"

namespace {

// writeTraceLine writes to a FILE*, so the line goes through a temporary file and is read back. At
// most 8191 bytes return: a longer line would lose its end, including the newline that the first
// test looks for.
std::string traceLine(int64_t pass, const TraceSources& sources) {
  TempDir dir;
  std::string path = dir.file("t.jsonl");
  std::FILE* f = std::fopen(path.c_str(), "wb");
  writeTraceLine(f, pass, sources);
  std::fclose(f);
  f = std::fopen(path.c_str(), "rb");
  char buffer[8192] = {};
  size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  return std::string(buffer, n);
}

TEST(Trace, WritesTheFieldsInOrder) {
  // Static storage is zeroed before any constructor runs. The zeros expected below, such as lift
  // and morphTimer, belong to fields this test does not set.
  static PlayState play;
  static Level level;
  static FrontEnd frontEnd;
  static SoundBank sounds;
  static MusicPlayer music;
  int32_t mode = 0, paused = 1;
  frontEnd.cursor = 2;
  level.world = 4;
  level.scrollX = 320;
  level.frameCount = 77;
  level.secretCount = 3;
  // The found flags are packed into one number, flag i as bit i: flags 0 and 2 give 1 + 4 = 5, the
  // "secrets" value below.
  level.secretFound[0] = level.secretFound[2] = 1;
  play.x = 100;
  // 0.1f is written as 0.100000001: nine significant digits, enough to read the same float back. A
  // value that needs fewer is written short, as -2.5 is.
  play.vx = 0.1f;
  play.vy = -2.5f;
  play.form = 3;
  play.coins = 12;
  sounds.started[0] = 3;
  sounds.started[1] = 1;
  sounds.startedCount = 2;
  music.currentTrack = 5;
  // entityCount sets how many rows are written. A row has seven numbers with kind and x first and
  // shield last, so the second entity reads [-1,0,0,0,0,0,9]; a negative kind does not make it
  // drop out.
  play.entityCount = 2;
  play.entities[0].kind = 7;
  play.entities[0].x = -3;
  play.entities[1].kind = -1;
  play.entities[1].shield = 9;
  TraceSources sources{&play, &level, &frontEnd, &sounds, &music, &mode, &paused};
  std::string line = traceLine(42, sources);
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line.back(), '\n');
  EXPECT_EQ(
      line.rfind("{\"pass\":42,\"mode\":0,\"paused\":1,\"cursor\":2,\"world\":4,\"scrollX\":320,",
                 0),
      0u);
  EXPECT_NE(line.find("\"frameCount\":77,\"secrets\":5,\"x\":100,"), std::string::npos);
  EXPECT_NE(line.find("\"vx\":0.100000001,\"vy\":-2.5,\"lift\":0,"), std::string::npos);
  EXPECT_NE(line.find("\"coins\":12,"), std::string::npos);
  EXPECT_NE(line.find("\"morphTimer\":0,\"sounds\":[3,1],\"music\":5,\"entityCount\":2,"
                      "\"entities\":[[7,-3,0,0,0,0,0],[-1,0,0,0,0,0,9]]}"),
            std::string::npos)
      << line;
  const char* order[] = {"maxScrollX",   "maxScrollY", "frameCount", "inLift",   "form",
                         "previousForm", "subState",   "stepCount",  "frame",    "health",
                         "hurtTimer",    "lives",      "restartX",   "restartY", "restartFacing"};
  // Each search starts where the last field was found, so a field that is present but out of order
  // fails too. The closing quote and colon keep "frame" from matching "frameCount".
  size_t at = 0;
  for (const char* field : order) {
    size_t found = line.find(std::string("\"") + field + "\":", at);
    ASSERT_NE(found, std::string::npos) << field;
    at = found;
  }
}

// The editor's first error quotes the source, whose bytes are anyone's: the
// line stays JSON (no raw bytes that are not UTF-8) and carries no control
// character a terminal would act on.
TEST(Trace, AnEditorErrorQuotingRawBytesStaysValidJson) {
  struct Case {
    const char* what;
    const char* error;
    const char* written;
  } cases[] = {
      {"a lone byte that is not UTF-8", "3:1: bad \xff here", "3:1: bad \\u00ff here"},
      {"a cut character", "x \xc3", "x \\u00c3"},
      {"the C1 control CSI",
       "a\xc2\x9b"
       "2J",
       "a\\u009b2J"},
      {"C0 controls and quotes", "\x1b[2J \"q\"", "\\u001b[2J \\\"q\\\""},
      {"real UTF-8 kept", "caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
  };
  for (const Case& c : cases) {
    EditorTrace editor;
    std::snprintf(editor.firstError, sizeof editor.firstError, "%s", c.error);
    // Only the editor is given; the other sources keep their defaults and the line must still be
    // written.
    TraceSources sources;
    sources.editor = &editor;
    std::string line = traceLine(1, sources);
    // The closing quote and comma are part of the search, so nothing may follow the expected text
    // inside the value.
    EXPECT_NE(line.find(std::string("\"firstError\":\"") + c.written + "\","), std::string::npos)
        << c.what << ": " << line;
  }
}

TEST(Screenshots, RequestsParseAndFireOnTheirPass) {
  ScreenshotRequest request;
  ASSERT_TRUE(parseScreenshotRequest("12:out/title.png", &request));
  EXPECT_EQ(request.pass, 12);
  EXPECT_EQ(request.path, "out/title.png");
  // A refused text must leave the request as it was, since the pass 12 request parsed above is
  // used after these three failures.
  EXPECT_FALSE(parseScreenshotRequest("12", &request));
  EXPECT_FALSE(parseScreenshotRequest(":a.png", &request));
  EXPECT_FALSE(parseScreenshotRequest("1x:a.png", &request));

  // Stands in for the drawing device and logs the paths it is asked to save, so no image is
  // written.
  class ShotLog : public NullDevice {
   public:
    std::vector<std::string> saved;
    bool savePng(const char* path) override {
      saved.push_back(path);
      return true;
    }
  } device;
  Automation automation;
  // The later shot is stored first on purpose: the saved order must follow the passes, 3 then 12,
  // and not the slots. The exact list also shows that each shot fires once in the twelve passes.
  automation.shots[0] = request;
  ASSERT_TRUE(parseScreenshotRequest("3:last.png", &automation.shots[1]));
  automation.shotCount = 2;
  for (int64_t pass = 1; pass <= 12; ++pass) automation.afterDrawing(pass, &device);
  EXPECT_EQ(device.saved, (std::vector<std::string>{"last.png", "out/title.png"}));
  // afterPass turns true at the limit itself: with a limit of 3, pass 2 goes on and pass 3 ends
  // the run.
  automation.frameLimit = 3;
  EXPECT_FALSE(automation.afterPass(2));
  EXPECT_TRUE(automation.afterPass(3));
}

}  // namespace
