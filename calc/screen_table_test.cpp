// Every text of the screen tables has the width its table gives, counted in
// Shift-JIS bytes after the one conversion.
#include "calc/screen_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/shift_jis.h"

namespace savings {
namespace {

std::vector<Text> AllTexts() {
  std::vector<Text> texts(kFirstTitles.begin(), kFirstTitles.end());
  for (const FieldKindLayout& kind : kFieldKinds) texts.push_back(kind.unit);
  for (const ScreenLayout& screen : kScreens) {
    texts.push_back(screen.second_title);
    for (const ScreenField& field : screen.fields) texts.push_back(field.label);
  }
  for (const ResultBlock& block : kResultBlocks) {
    for (const ResultLine& line : block.Lines()) {
      for (const Piece& piece : line.Pieces()) {
        if (piece.kind == Piece::Kind::kText)
          texts.insert(texts.end(), piece.text.begin(), piece.text.end());
      }
    }
  }
  return texts;
}

TEST(ScreenTableTest, EveryTextHasItsWidthInShiftJisBytes) {
  std::vector<Text> texts = AllTexts();
  ASSERT_GT(texts.size(), 60u);
  for (const Text& text : texts)
    EXPECT_EQ(Utf8ToSjis(text.utf8).size(), static_cast<std::size_t>(text.width)) << text.utf8;
}

TEST(ScreenTableTest, HalfWidthCharactersStayOneByte) {
  // "･" of the titles is the one-byte middle dot, "％" the two-byte percent.
  EXPECT_EQ(Utf8ToSjis(kFirstTitles[2].utf8).substr(12, 1), "\xA5");
  EXPECT_EQ(Utf8ToSjis(kFieldKinds[1].unit.utf8), "\x81\x93");
}

}  // namespace
}  // namespace savings
