// The browser's key names and modifiers, and the page's typed text, against
// the keys they must deliver.
#include "frontends/web/dom_keys.h"

#include <gtest/gtest.h>

namespace savings {
namespace {

// One row for both tables: the page's key name, its modifier bits and the key it must give. A row
// whose last member is {} holds nullopt, meaning the browser keeps the key.
struct DomCase {
  const char* key;
  unsigned modifiers;
  std::optional<Key> expected;
};

// Marks a copy and leaves the code alone, so a row must give the control code itself: CTRL+A is
// byte 0x01 with the flag set, CTRL+Z byte 0x1A (26).
Key Ctrl(Key key) {
  key.ctrl = true;
  return key;
}
Key Grph(Key key) {
  key.grph = true;
  return key;
}

// SHIFT selects separate codes for the function keys but leaves Tab at 0x09, and CTRL+SHIFT+C
// gives the same 0x03 as a control letter without SHIFT would.
TEST(KeyFromDomTest, MapsTheKeysOfTheOriginalKeyboard) {
  const DomCase cases[] = {
      {"Backspace", 0, Key::Byte(0x08)},
      {"Escape", 0, Key::Byte(0x1B)},
      {"Enter", 0, Key::Byte(0x0D)},
      {"Tab", 0, Key::Byte(0x09)},
      {"Tab", kDomShift, Key::Byte(0x09)},
      {"F1", 0, Key::Special(FunctionKey(1))},
      {"F5", 0, Key::Special(FunctionKey(5))},
      {"F10", 0, Key::Special(FunctionKey(10))},
      {"F1", kDomShift, Key::Special(ShiftFunctionKey(1))},
      {"F10", kDomShift, Key::Special(ShiftFunctionKey(10))},
      {"Insert", 0, Key::Special(SpecialKey::kIns)},
      {"Delete", 0, Key::Special(SpecialKey::kDel)},
      {"Home", 0, Key::Special(SpecialKey::kHomeClr)},
      {"End", 0, Key::Special(SpecialKey::kHelp)},
      {"PageDown", 0, Key::Special(SpecialKey::kRollUp)},
      {"PageUp", 0, Key::Special(SpecialKey::kRollDown)},
      {"ArrowUp", 0, Key::Special(SpecialKey::kUp)},
      {"ArrowDown", 0, Key::Special(SpecialKey::kDown)},
      {"ArrowLeft", 0, Key::Special(SpecialKey::kLeft)},
      {"ArrowRight", 0, Key::Special(SpecialKey::kRight)},
      {"a", kDomCtrl, Ctrl(Key::Byte(0x01))},
      {"C", kDomCtrl | kDomShift, Ctrl(Key::Byte(0x03))},
      {"z", kDomCtrl, Ctrl(Key::Byte(0x1A))},
      {"ArrowLeft", kDomCtrl, Ctrl(Key::Special(SpecialKey::kLeft))},
      {"Enter", kDomAlt, Grph(Key::Byte(0x0D))},
  };
  for (const DomCase& c : cases) {
    std::optional<Key> key = KeyFromDom(c.key, c.modifiers);
    // Must stop the test here, since the next check dereferences the optional; rows after a
    // failing one are therefore not tried.
    ASSERT_TRUE(key.has_value()) << c.key << " modifiers " << c.modifiers;
    EXPECT_EQ(*key, *c.expected) << c.key << " modifiers " << c.modifiers << ": code " << key->code;
  }
}

// F0 and F01 are near misses of the accepted F1 to F10. Enter maps without modifiers, so its row
// here shows that META alone withholds a key.
TEST(KeyFromDomTest, LeavesTheBrowserItsOwnKeys) {
  const DomCase cases[] = {
      {"a", 0, {}},
      {"5", 0, {}},
      {" ", 0, {}},
      {"A", kDomShift, {}},
      {"w", kDomCtrl, {}},
      {"t", kDomCtrl, {}},
      {"W", kDomCtrl, {}},
      {"F11", 0, {}},
      {"F12", 0, {}},
      {"F0", 0, {}},
      {"F01", 0, {}},
      {"Shift", kDomShift, {}},
      {"Control", kDomCtrl, {}},
      {"1", kDomCtrl, {}},
      {"Enter", kDomMeta, {}},
      {"Process", 0, {}},
      {"Unidentified", 0, {}},
  };
  for (const DomCase& c : cases)
    EXPECT_FALSE(KeyFromDom(c.key, c.modifiers).has_value())
        << c.key << " modifiers " << c.modifiers;
}

// The page's text arrives as UTF-8 from its field: accepted characters as
// their Shift-JIS bytes, the rest refused with the bell as the terminal and
// the window refuse them. An overlong NUL (C0 80) must not become key 0x00.
TEST(KeysFromDomTextTest, TypedTextAsShiftJisKeysOrTheBell) {
  // A well-formed character without a Shift-JIS form counts as one refusal, but ill-formed UTF-8
  // counts one per byte: C0 80 gives 2, E0 80 AF gives 3. The literal before "2" is split because
  // a hex escape would otherwise take in that digit.
  struct Case {
    std::string_view utf8;
    std::vector<Key> keys;
    int refused;
  } const cases[] = {
      {"1", {Key::Byte('1')}, 0},
      {"円", {Key::Byte(0x89), Key::Byte(0x7E)}, 0},
      {"ｱ", {Key::Byte(0xB1)}, 0},
      {"😀", {}, 1},
      {"\xC0\x80", {}, 2},
      {"1\xC0\x80"
       "2",
       {Key::Byte('1'), Key::Byte('2')},
       2},
      {"\xE0\x80\xAF", {}, 3},  // an overlong '/'
  };
  for (const Case& c : cases) {
    DomText text = KeysFromDomText(c.utf8);
    EXPECT_EQ(text.keys, c.keys) << c.utf8;
    EXPECT_EQ(text.refused, c.refused) << c.utf8;
  }
}

}  // namespace
}  // namespace savings
