// Pasted text as keys: one line, each character as typed, cut at what one
// entry holds.
#include "console/pasted_text.h"

#include <gtest/gtest.h>

#include <string>

namespace savings {
namespace {

std::vector<Key> Bytes(std::string_view bytes) {
  std::vector<Key> keys;
  for (char byte : bytes) keys.push_back(Key::Byte(static_cast<std::uint8_t>(byte)));
  return keys;
}

TEST(PasteAsKeysTest, OneLineAsTypedWithItsLineEndAsReturn) {
  struct {
    const char* utf8;
    std::string keys;  // as bytes
    int refused;
  } const cases[] = {
      {"1000", "1000", 0},
      {"1000\n", "1000\r", 0},
      {"1000\r\n5\r\n", "1000\r", 0},  // the next line is not typed
      {"5\r10", "5\r", 0},
      {"\n1000", "\r", 0},
      {"", "", 0},
      {"1\t2", "1\t2", 0},
      {"５％", "\x82\x54\x81\x93", 0},
      {"ｱ", "\xB1", 0},
      {"1😀2", "12", 1},  // no Shift-JIS form
      {"1\x1B"
       "2\x03"
       "3\x7F",
       "123", 3},             // no ESC, break or DEL from a paste
      {"1\xE9\xA0", "1", 1},  // broken UTF-8
  };
  for (const auto& c : cases) {
    PastedKeys pasted = PasteAsKeys(c.utf8);
    EXPECT_EQ(pasted.keys, Bytes(c.keys)) << c.utf8;
    EXPECT_EQ(pasted.refused, c.refused) << c.utf8;
  }
}

TEST(PasteAsKeysTest, StopsAtWhatOneEntryHolds) {
  // 255 bytes fit, RETURN and all.
  PastedKeys full = PasteAsKeys(std::string(255, '7') + "\n");
  EXPECT_EQ(full.keys, Bytes(std::string(255, '7') + "\r"));
  EXPECT_EQ(full.refused, 0);
  // One more is cut, with no RETURN: the entry is not ended for the user.
  PastedKeys cut = PasteAsKeys(std::string(256, '7') + "\n");
  EXPECT_EQ(cut.keys, Bytes(std::string(255, '7')));
  EXPECT_EQ(cut.refused, 1);
  // A two-byte character that would pass the 255th byte is not split.
  PastedKeys wide = PasteAsKeys(std::string(254, '7') + "円");
  EXPECT_EQ(wide.keys, Bytes(std::string(254, '7')));
  EXPECT_EQ(wide.refused, 1);
}

}  // namespace
}  // namespace savings
