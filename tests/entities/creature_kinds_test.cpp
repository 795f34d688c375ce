// The creature table against the places that read it: each kind's pictures are
// pictures the art generator makes, each has words for the editor, and the
// level compiler places exactly the kinds the table calls placeable.
#include "entities/creature_kinds.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "levels/level_source.h"
#include "tools/assetgen/catalogue.h"

namespace {

const assetgen::PictureEntry* cataloguePicture(int32_t id) {
  for (const assetgen::PictureEntry& p : assetgen::kPictures)
    if (p.id == id) return &p;
  return nullptr;
}

TEST(CreatureKinds, EachKindHasItsPicturesAndWords) {
  std::set<int32_t> codes;
  for (const CreatureKind& row : kCreatureKinds) {
    SCOPED_TRACE(row.kind);
    EXPECT_TRUE(codes.insert(row.kind).second) << "one row a kind";
    ASSERT_NE(row.label, nullptr);
    EXPECT_NE(std::string(row.label), "") << "the editor names every kind";
    EXPECT_EQ(findCreatureKind(row.kind), &row);
    if (row.runsAs != KindEmpty) {
      EXPECT_NE(findCreatureKind(row.runsAs), nullptr);
    }
    if (row.placeable) {
      EXPECT_NE(row.picture.id, 0) << "a placeable kind is drawn in the editor";
    }
    if (row.leftAs != KindEmpty) {
      EXPECT_NE(findCreatureKind(row.leftAs), nullptr) << "left as a kind the table knows";
    }
    if (row.phaseSheet.id != 0) {
      const assetgen::PictureEntry* sheet = cataloguePicture(row.phaseSheet.id);
      ASSERT_NE(sheet, nullptr) << "phase sheet " << row.phaseSheet.id << " is not made";
      EXPECT_EQ(sheet->kind, assetgen::PicKind::RivalSheet);
      EXPECT_EQ(sheet->width, row.phaseSheet.width);
      EXPECT_EQ(sheet->height, row.phaseSheet.height);
    }
    if (row.picture.id == 0) continue;
    const assetgen::PictureEntry* art = cataloguePicture(row.picture.id);
    ASSERT_NE(art, nullptr) << "picture " << row.picture.id << " is not in the art catalogue";
    EXPECT_EQ(art->width, row.picture.width) << "loaded at the size it is made";
    EXPECT_EQ(art->height, row.picture.height);
    EXPECT_TRUE(art->kind == assetgen::PicKind::EntitySheet ||
                art->kind == assetgen::PicKind::RivalSheet)
        << "a creature's picture is a creature sheet";
  }
  std::set<std::string> shades;
  for (const WalkerShade& shade : kWalkerShades) {
    SCOPED_TRACE(shade.kind);
    EXPECT_TRUE(creatureKindPlaceable(shade.kind));
    EXPECT_EQ(findCreatureKind(shade.kind)->family, CreatureFamily::Walker);
    EXPECT_TRUE(shades.insert(shade.label).second) << "two shades offered under one name";
    EXPECT_STREQ(creatureLabel(shade.kind), shade.label);
  }
}

// Kinds the table leaves out, around and between its codes.
std::vector<int32_t> kindsToTry() {
  std::vector<int32_t> kinds;
  for (int32_t k = -40; k <= 400; ++k) kinds.push_back(k);
  for (int32_t k : {7740, 7776, 7200, 6876, 7741}) kinds.push_back(k);
  return kinds;
}

// The fight's phases each load a sheet of their own, so they are told apart.
TEST(CreatureKinds, TheRivalsLaterPhasesEachHaveTheirOwnSheet) {
  std::set<int32_t> sheets;
  for (EntityKind phase : {RivalSpring, RivalBall, RivalDying}) {
    SCOPED_TRACE(phase);
    ASSERT_NE(findCreatureKind(phase), nullptr);
    EXPECT_TRUE(sheets.insert(findCreatureKind(phase)->phaseSheet.id).second);
  }
  EXPECT_EQ(sheets.count(0), 0u);
}

// What slows the player on touch: the rival's droppings and its spent record,
// walkers tinted past them and unknown codes beyond the table, never a plain
// placeable creature or a live phase of the rival.
TEST(CreatureKinds, OnlyDroppingsAndCodesPastTheTableSlowThePlayer) {
  struct Case {
    int32_t kind;
    bool slows;
  };
  const Case cases[] = {
      {Drifter, true},      {HurtDrifter, true},  {RivalGone, true},   {180, true},
      {7740, true},         {lastListedKind() + 1, true},              {Walker, false},
      {-36, false},         {8, false},           {9, false},          {KindEmpty, false},
      {RivalDying, false},  {RivalBall, false},   {Rival, false},
  };
  for (const Case& c : cases) EXPECT_EQ(slowsPlayerOnTouch(c.kind), c.slows) << c.kind;
  for (const CreatureKind& row : kCreatureKinds)
    if (row.placeable && !row.tintByKind) EXPECT_FALSE(slowsPlayerOnTouch(row.kind)) << row.kind;
}

bool compilerPlaces(int32_t kind) {
  // Only the compiler's word on the kind counts here, not the kind's own
  // checks (the bobber's tube, the balloon's kicker).
  std::string text = "world dirt\ncell . 0\ncell # 2\ncell D 3\nmark S\nmap\n";
  for (int row = 0; row < 15; ++row) {
    std::string line(20, '.');
    if (row == 12) line[1] = 'S', line[18] = 'D';
    if (row == 14) line = std::string(20, '#');
    text += line + "\n";
  }
  text += "end\nstart @S\nentity " + std::to_string(kind) + " 5 5\n";
  std::vector<levelc::Diagnostic> errors;
  levelc::compileSource("kinds.txt", text, errors);
  for (const levelc::Diagnostic& d : errors)
    if (d.message.find("cannot be placed") != std::string::npos) return false;
  return true;
}

TEST(CreatureKinds, TheCompilerPlacesExactlyTheTablesPlaceableKinds) {
  for (const CreatureKind& row : kCreatureKinds)
    EXPECT_EQ(compilerPlaces(row.kind), row.placeable) << row.label;
  for (int32_t kind : kindsToTry()) {
    const CreatureKind* row = findCreatureKind(kind);
    bool placeable = row != nullptr && row->placeable && kind >= 0;
    EXPECT_EQ(compilerPlaces(kind), placeable) << kind;
  }
}

}  // namespace
