// The editor's palette and map as drawSprite calls, in process: every label
// of every shipped world's palette drawn whole inside the panel and its own
// row, the rival drawn at a player's height on the map, its lower cell on the
// palette, and a new walker's swatch in the tint chosen for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor_screen.h"
#include "support/fakes.h"
#include "support/file_text.h"
#include "world/worlds.h"

namespace {

// The settings font: 12x20 cells whose letters ink rows 1 to 19.
constexpr int32_t kFontPicture = 900, kGlyphW = 12, kGlyphH = 20, kInkTop = 1, kInkBottom = 19;
constexpr int32_t kPlateLetters = 13 * 32;
constexpr int32_t kPanelX = kScreenWidth - kEditPaletteWidth;

struct EditorRig {
  FakeInput input;
  RenderHost host;
  SpriteRecorder sprites;
  std::unique_ptr<EditorScreen> screen = std::make_unique<EditorScreen>();

  explicit EditorRig(const std::string& text) {
    std::string error;
    EXPECT_TRUE(screen->level.load("level.txt", text, &error)) << error;
    screen->path = "level.txt";
    screen->start(&host, &input, nullptr);
    host.log = &sprites;
  }
  std::vector<SpriteCall> draw() {
    sprites.calls.clear();
    screen->draw();
    return sprites.calls;
  }
  TextureSlot slotOf(int32_t picture) const {
    for (int32_t s = 0; s < host.renderer.textureCount; ++s)
      if (host.renderer.textureIds[s] == picture) return s;
    return -1;
  }
};

// What the palette says of entry i, as the model names it.
std::string labelOf(const LevelText& level, int32_t i) {
  char role[64];
  if (i < level.legendCount) {
    char c = level.legend[i];
    if (level.legendMark[i]) {
      markRole(level, c, role, sizeof role);
    } else {
      std::snprintf(role, sizeof role, "%s", ruleName(level, c));
    }
    return std::string(1, c) + " " + role;
  }
  NewKind kinds[kEditNewKinds];
  newKinds(level, kinds);
  NewKind k = kinds[i - level.legendCount];
  newKindRole(k, level.world, role, sizeof role);
  return std::string("+ ") + role;
}

TEST(EditorPalette, EveryLabelOfEveryWorldIsDrawnWholeInItsRow) {
  for (const WorldInfo& info : kWorlds) {
    const char* world = info.name;
    SCOPED_TRACE(world);
    std::string text = slurp(std::string(MIREWADE_SOURCE_DIR "/levels/") + world + ".txt");
    ASSERT_FALSE(text.empty());
    EditorRig rig(text);
    EditorScreen& s = *rig.screen;
    s.showPalette = 1;
    TextureSlot font = rig.slotOf(kFontPicture);
    ASSERT_GE(font, 0);
    int32_t wrapped = 0;
    // Every window of the panel: each entry is checked in each window it is in.
    for (s.palette = 0; s.palette < s.paletteCount(); s.palette += kEditPaletteRows / 2) {
      std::vector<SpriteCall> calls = rig.draw();
      int32_t first = s.paletteFirst();
      for (int32_t row = first; row < s.paletteCount() && row < first + kEditPaletteRows; ++row) {
        std::string label = labelOf(s.level, s.paletteAt(row));
        SCOPED_TRACE(label);
        int32_t top = kEditPaletteTop + (row - first) * kEditPaletteRow;
        // The label's letters: right of the swatch, on this row's band.
        std::vector<SpriteCall> glyphs;
        for (const SpriteCall& c : calls)
          if (c.slot == font && c.x >= kPanelX + 40 && c.y >= top - 6 && c.y < top + 20)
            glyphs.push_back(c);
        std::sort(glyphs.begin(), glyphs.end(), [](const SpriteCall& a, const SpriteCall& b) {
          return a.y != b.y ? a.y < b.y : a.x < b.x;
        });
        std::string drawn, wanted;
        int32_t lines = 0, lastY = -100;
        for (const SpriteCall& g : glyphs) {
          int32_t ch = g.frame >= kPlateLetters ? g.frame - kPlateLetters : g.frame;
          drawn += static_cast<char>(ch + 32);
          EXPECT_EQ(g.width, kGlyphW);
          EXPECT_EQ(g.height, kGlyphH);
          EXPECT_LE(g.x + kGlyphW, kScreenWidth) << "'" << drawn.back() << "' cut at the edge";
          // The ink stays off the rows above and below (their plates end 2
          // pixels short of the next row).
          EXPECT_GE(g.y + kInkTop, top - 2);
          EXPECT_LE(g.y + kInkBottom, top + kEditPaletteRow - 1);
          if (g.y != lastY) {
            if (lines > 0) {
              EXPECT_GE(g.y - lastY, 16) << "lines apart";
            }
            ++lines;
            lastY = g.y;
          }
        }
        for (char c : label)
          if (c != ' ') wanted += c;
        EXPECT_EQ(drawn, wanted) << "every letter, in order";
        EXPECT_LE(lines, 2);
        wrapped += lines == 2 ? 1 : 0;
      }
    }
    EXPECT_GT(wrapped, 0) << "the booths' labels are too long for one line";
  }
}

// A small dirt level: the start at (10, 2), a door, ground; `marks` more
// characters at (10, 6), (10, 7) ..., each a `mark` line, `after` the lines after the map.
std::string smallLevel(const std::string& marks, const std::string& after) {
  std::string text = "world dirt\ncell . 0\ncell # 2\ncell D 3\nmark S\n";
  for (char m : marks) text += std::string("mark ") + m + "\n";
  text += "map\n";
  for (int r = 0; r < 15; ++r) {
    std::string row(20, '.');
    if (r == 10) row[2] = 'S';
    if (r == 10)
      for (size_t i = 0; i < marks.size(); ++i) row[6 + i] = marks[i];
    if (r == 11) row[17] = 'D';
    if (r >= 12) row = std::string(20, '#');
    text += row + "\n";
  }
  return text + "end\nstart @S\n" + after;
}

TEST(EditorPalette, TheRivalStandsAPlayersHeightOnTheMapAndInItsRow) {
  EditorRig rig(smallLevel("R", "entity 2 @R\n"));
  EditorScreen& s = *rig.screen;
  s.showPalette = 1;
  s.palette = s.level.legendIndex('R');
  CreatureLook look;
  ASSERT_TRUE(creatureLook(2, &look));
  TextureSlot rival = rig.slotOf(look.picture);
  ASSERT_GE(rival, 0);
  EXPECT_EQ(rig.host.renderer.textureWidths[rival], look.width);
  std::vector<const SpriteCall*> drawn;
  std::vector<SpriteCall> calls = rig.draw();
  for (const SpriteCall& c : calls)
    if (c.slot == rival) drawn.push_back(&c);
  ASSERT_EQ(drawn.size(), 2u) << "on the map and on the palette";
  const SpriteCall& map = *drawn[0];
  EXPECT_EQ(map.x, 6 * 32 - s.scrollX);
  EXPECT_EQ(map.y, 10 * 32 - s.scrollY) << "from its mark down, as play puts it";
  EXPECT_EQ(map.height, look.frameHeight);
  EXPECT_EQ(map.frame, 0);
  EXPECT_EQ(map.framesPerRow, look.framesPerRow);
  const SpriteCall& swatch = *drawn[1];
  EXPECT_GE(swatch.x, kPanelX);
  EXPECT_EQ(swatch.height, 32) << "one row of the palette";
  SpriteRect cell = spriteSource(swatch.frame, swatch.framesPerRow, 32, 32);
  EXPECT_EQ(cell.left, 0) << "the first frame";
  EXPECT_EQ(cell.bottom, look.frameHeight) << "its lower cell, where it stands";
}

// `.` and `,` on a new walker: its swatch is drawn in the tint of the kind
// its label names, as play would tint it.
TEST(EditorPalette, ANewWalkersSwatchTakesTheChosenTint) {
  struct Case {
    const char* name;
    std::vector<EditorKey> keys;
    int32_t kind;  // the entry's kind afterwards
  } cases[] = {
      {"untouched", {}, 0},
      {"one on", {EditNextTint}, 36},
      {"five on, past 180", std::vector<EditorKey>(5, EditNextTint), 6 * 36},
      {"one back, round past 7740 on the palette", {EditPrevTint}, 214 * 36},
      {"there and back", {EditNextTint, EditPrevTint}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One walker placed already (180, tint step 5), so stepping passes it.
    EditorRig one(smallLevel("t", "entity 180 @t\n"));
    EditorScreen& e = *one.screen;
    e.showPalette = 1;
    NewKind kinds[kEditNewKinds];
    int32_t count = newKinds(e.level, kinds);
    for (int32_t i = 0; i < count; ++i)
      if (!kinds[i].booth && kinds[i].kind == 0) e.palette = e.level.legendCount + i;
    ASSERT_GE(e.palette, e.level.legendCount) << "the black walker is offered";
    for (EditorKey key : c.keys) {
      bool down[kEditorKeys] = {};
      down[key] = true;
      e.handle(down);
      bool up[kEditorKeys] = {};
      e.handle(up);
    }
    CreatureLook look;
    ASSERT_TRUE(creatureLook(c.kind, &look));
    TextureSlot walker = one.slotOf(look.picture);
    const SpriteCall* swatch = nullptr;
    std::vector<SpriteCall> calls = one.draw();
    int32_t top = kEditPaletteTop + (e.palette - e.paletteFirst()) * kEditPaletteRow;
    for (const SpriteCall& call : calls)
      if (call.slot == walker && call.x >= kPanelX && call.y == top) swatch = &call;
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->colour, look.tint);
    // Its label, on the amber plate, says the kind (over two lines, it is long).
    std::vector<SpriteCall> glyphs;
    for (const SpriteCall& call : calls)
      if (call.slot == one.slotOf(kFontPicture) && call.x >= kPanelX + 40 && call.y >= top - 6 &&
          call.y < top + 20)
        glyphs.push_back(call);
    std::sort(glyphs.begin(), glyphs.end(), [](const SpriteCall& a, const SpriteCall& b) {
      return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    std::string label;
    for (const SpriteCall& call : glyphs)
      label += static_cast<char>(call.frame - kPlateLetters + 32);
    char role[40];
    kindRole(c.kind, false, role, sizeof role);
    std::string wanted = std::string("+") + role;
    wanted.erase(std::remove(wanted.begin(), wanted.end(), ' '), wanted.end());
    EXPECT_EQ(label, wanted);
  }
}

}  // namespace
