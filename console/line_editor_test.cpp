// ReadLine on the scripted platform: key scripts in, the value and the
// cells of the echo out.
#include "console/line_editor.h"

#include <gtest/gtest.h>

#include <random>
#include <variant>
#include <vector>

#include "console/run_time_error.h"
#include "console/screen_text.h"
#include "console/scripted_platform.h"
#include "console/shift_jis.h"

namespace savings {
namespace {

// A script step: UTF-8 text typed as its Shift-JIS bytes, a special key, or a
// key with modifier flags.
using Stroke = std::variant<const char*, SpecialKey, Key>;
using Script = std::vector<Stroke>;

// Key scripts are queued on a ScriptedPlatform, ReadLine consumes them through a Console, and the
// tests compare the value, the echoed cells, the cursor and the bell count. Typing holds that pair
// and queues the script when constructed; nothing is read until Read or ReadLine runs. A test may
// therefore draw on the screen in between, but must put the cursor back, since the entry starts
// wherever the cursor stands when reading begins. What is true only between two keys is checked
// from the platform's on_wait hook.
constexpr const char* kRet = "\r";
constexpr const char* kBs = "\b";
constexpr const char* kEsc = "\x1b";
constexpr const char* kTab = "\t";
constexpr const char* kCtrlB = "\x02";
constexpr const char* kCtrlC = "\x03";
constexpr const char* kCtrlE = "\x05";
constexpr const char* kCtrlF = "\x06";
constexpr const char* kCtrlJ = "\n";
constexpr const char* kCtrlK = "\x0b";
constexpr const char* kCtrlN = "\x0e";
constexpr const char* kCtrlR = "\x12";
constexpr const char* kCtrlU = "\x15";
constexpr SpecialKey kLeft = SpecialKey::kLeft;
constexpr SpecialKey kRight = SpecialKey::kRight;
constexpr SpecialKey kHome = SpecialKey::kHomeClr;
constexpr SpecialKey kHelp = SpecialKey::kHelp;
constexpr SpecialKey kIns = SpecialKey::kIns;
constexpr SpecialKey kDel = SpecialKey::kDel;

// Cells a UTF-8 text takes on the screen: its Shift-JIS bytes.
int Cells(const std::string& utf8) { return static_cast<int>(Utf8ToSjis(utf8).size()); }

// The console is built on the platform, so the platform must stay declared first: members are
// initialized in declaration order.
struct Typing {
  ScriptedPlatform platform;
  Console console{platform};

  explicit Typing(const Script& keys, int row = 5, int column = 10) {
    console.MoveCursor(row, column);
    for (const Stroke& stroke : keys) {
      // A variant holds one alternative, so exactly one of the three branches queues the stroke.
      if (auto* text = std::get_if<const char*>(&stroke)) platform.TypeUtf8(*text);
      if (auto* special = std::get_if<SpecialKey>(&stroke)) platform.Press(*special);
      if (auto* key = std::get_if<Key>(&stroke)) platform.Press(*key);
    }
  }
  // Comparing in UTF-8 lets the expected texts stand as plain literals; tests about raw bytes call
  // ReadLine directly.
  std::string Read() { return SjisToUtf8(ReadLine(console)); }
  std::string Row(int row, int first = 1, int last = kColumns) const {
    return RowText(console.text(), row, first, last);
  }
  // The row from `column` to 80 must show `utf8` and then only spaces.
  void ExpectRow(int row, int column, const std::string& utf8) const {
    // "12" from column 10 leaves 80 - 10 + 1 - 2 = 69 blanks. Cells, not UTF-8 bytes, are counted:
    // 全 is three bytes in UTF-8 but two cells.
    int blanks = kColumns - column + 1 - Cells(utf8);
    // A negative count would turn into a huge length in the std::string constructor, so the check
    // has to end the function here.
    ASSERT_GE(blanks, 0);
    EXPECT_EQ(Row(row, column), utf8 + std::string(blanks, ' ')) << "row " << row;
  }
  // Row and column in one number: row 6, column 1 is 601. Column 81, after a full row, still fits
  // below 100.
  int Cursor() const { return console.text().cursor_row() * 100 + console.text().cursor_column(); }
};

// The value and the echo are kept apart because ReadLine strips blanks and quotes that remain on
// the screen. Trailing ASCII spaces in `shown` make no difference, as ExpectRow pads with spaces
// anyway.
struct ValueCase {
  const char* name;
  Script keys;
  const char* value;  // what ReadLine returns
  const char* shown;  // what row 5 shows from column 10 on
};

// Every line here must be accepted at the first RETURN, or the cursor would end lower than row 6.
// In "tab overwrites", the 1 leaves the position at 1, seven spaces replace 2 to 8, and the 9 at
// position 8 survives. In "tab keeps insert", eight spaces go in before "ab" and x follows them;
// the value loses the spaces, the echo keeps them.
const std::vector<ValueCase> kValueCases = {
    {"digits", {"12", kRet}, "12", "12"},
    {"blanks around", {"  12  ", kRet}, "12", "  12"},
    {"return alone", {kRet}, "", ""},
    {"quoted comma", {"\"1,2\"", kRet}, "1,2", "\"1,2\""},
    {"full-width comma", {"１，２", kRet}, "１，２", "１，２"},
    {"full-width right quote", {"”１”", kRet}, "”１”", "”１”"},
    {"esc leaves no trace", {"123", kEsc, kRet}, "", ""},
    {"ctrl+u erases too", {"123", kCtrlU, "4", kRet}, "4", "4"},
    {"bs", {"123", kBs, kRet}, "12", "12"},
    {"bs at position 0 deletes there", {"123", kHome, kBs, kRet}, "23", "23"},
    {"bs over a full-width character", {"a全b", kLeft, kBs, kRet}, "ab", "ab"},
    {"del", {"123", kLeft, kLeft, kDel, kRet}, "13", "13"},
    {"del at the end", {"12", kDel, kRet}, "12", "12"},
    {"ctrl+e", {"12345", kLeft, kLeft, kLeft, kCtrlE, kRet}, "12", "12"},
    {"overwrite", {"123", kLeft, kLeft, "x", kRet}, "1x3", "1x3"},
    {"half over full-width", {"全角", kHome, "a", kRet}, "a角", "a角"},
    {"full-width over half", {"abc", kHome, "全", kRet}, "全bc", "全bc"},
    {"left at 0 stays", {"1", kLeft, kLeft, "2", kRet}, "2", "2"},
    {"right appends a space", {"1", kRight, "2", kRet}, "1 2", "1 2"},
    {"home", {"123", kHome, "x", kRet}, "x23", "x23"},
    {"ctrl+k is home", {"123", kCtrlK, "x", kRet}, "x23", "x23"},
    {"help", {"123", kHome, kHelp, "4", kRet}, "1234", "1234"},
    {"ctrl+n is help", {"123", kHome, kCtrlN, "4", kRet}, "1234", "1234"},
    {"insert", {"13", kLeft, kIns, "2", kRet}, "123", "123"},
    {"ctrl+r is ins", {"13", kLeft, kCtrlR, "2", kRet}, "123", "123"},
    {"ins twice is overwrite", {"13", kLeft, kIns, kIns, "2", kRet}, "12", "12"},
    {"insert full-width", {"ab", kHome, kIns, "全", kRet}, "全ab", "全ab"},
    {"cursor right ends insert", {"abc", kHome, kIns, "x", kRight, "y", kRet}, "xayc", "xayc"},
    {"bs keeps insert", {"abc", kLeft, kIns, kBs, "x", kRet}, "axc", "axc"},
    {"del keeps insert", {"abc", kHome, kIns, kDel, "x", kRet}, "xbc", "xbc"},
    {"esc ends insert", {"ab", kHome, kIns, kEsc, "cd", kHome, "x", kRet}, "xd", "xd"},
    {"tab to 8", {"ab", kTab, "c", kRet}, "ab      c", "ab      c"},
    {"tab from 8 to 16", {"abcdefgh", kTab, "c", kRet}, "abcdefgh        c", "abcdefgh        c"},
    {"tab overwrites", {"123456789", kHome, "1", kTab, kRet}, "1       9", "1       9"},
    {"tab keeps insert", {"ab", kHome, kIns, kTab, "x", kRet}, "xab", "        xab"},
    {"ctrl+b to the word start", {"abc def", kCtrlB, "x", kRet}, "abc xef", "abc xef"},
    {"ctrl+b twice", {"abc def", kCtrlB, kCtrlB, "x", kRet}, "xbc def", "xbc def"},
    {"ctrl+b over separators", {"12.5  ", kCtrlB, "x", kRet}, "12.x", "12.x  "},
    {"ctrl+b at 0 stays", {"ab", kHome, kCtrlB, "x", kRet}, "xb", "xb"},
    {"ctrl+f to the next word", {"abc def", kHome, kCtrlF, "x", kRet}, "abc xef", "abc xef"},
    {"ctrl+f past the last word",
     {"abc def", kHome, kCtrlF, kCtrlF, "x", kRet},
     "abc defx",
     "abc defx"},
    {"full-width is a word", {"ab 全角 c", kHome, kCtrlF, "x", kRet}, "ab x角 c", "ab x角 c"},
    {"half-width kana separates", {"abｱcd", kHome, kCtrlF, "x", kRet}, "abｱxd", "abｱxd"},
    {"ctrl+f ends insert", {"ab cd", kHome, kIns, kCtrlF, "x", kRet}, "ab xd", "ab xd"},
    {"ctrl+j does nothing", {"1", kCtrlJ, "2", kRet}, "12", "12"},
    {"ctrl+j ends insert", {"13", kLeft, kIns, kCtrlJ, "2", kRet}, "12", "12"},
    {"ctrl+x is a character", {"1\x18", kRet}, "1\x18", "1\x18"},
    {"leading tab and full-width space", {"\t　12", kRet}, "12", "        　12"},
    {"trailing full-width space", {"12　 ", kRet}, "12", "12　"},
    {"blanks inside stay", {"1 2", kRet}, "1 2", "1 2"},
    {"quote without its end", {"\"a,b", kRet}, "a,b", "\"a,b"},
    {"quote then blanks", {" \"a\"  ", kRet}, "a", " \"a\""},
    {"quoted empty", {"\"\"", kRet}, "", "\"\""},
};

TEST(ReadLineTest, ValuesAndEcho) {
  for (const ValueCase& c : kValueCases) {
    SCOPED_TRACE(c.name);
    // A fresh platform and console for each case, so that insert mode, bells and screen contents
    // cannot carry over.
    Typing t(c.keys);
    EXPECT_EQ(t.Read(), c.value);
    t.ExpectRow(5, 10, c.shown);
    EXPECT_EQ(t.Cursor(), 601);  // column 1 of the row below
    EXPECT_EQ(t.platform.bells(), 0);
    // Nothing left over shows that the entry ended at the script's last key and not at an earlier
    // one.
    EXPECT_EQ(t.platform.keys_left(), 0u);
  }
}

// One bell means the key was refused; none means it was ignored or dropped by the modifier filter.
struct RefusedCase {
  const char* name;
  Stroke key;
  int bells;
};

// The CTRL and GRPH rows depend on console input, where the filter acts before any handler is
// looked up. Without it, GRPH with RETURN would end the entry early and GRPH with ESC would erase
// it.
const std::vector<RefusedCase> kRefusedCases = {
    {"cursor up", SpecialKey::kUp, 1},
    {"cursor down", SpecialKey::kDown, 1},
    {"roll up", SpecialKey::kRollUp, 1},
    {"roll down", SpecialKey::kRollDown, 1},
    {"ctrl+g", "\x07", 1},
    {"ctrl+l", "\x0c", 1},
    {"up code", "\x1e", 1},
    {"down code", "\x1f", 1},
    {"shift+f3", ShiftFunctionKey(3), 1},
    {"shift+f10", ShiftFunctionKey(10), 1},
    {"f1", FunctionKey(1), 0},
    {"f10", FunctionKey(10), 0},
    {"shift+f1", ShiftFunctionKey(1), 0},
    {"shift+f2", ShiftFunctionKey(2), 0},
    {"ctrl with an editing key", Key{static_cast<std::uint16_t>(SpecialKey::kLeft), true, false},
     0},
    {"grph with an editing key", Key{static_cast<std::uint16_t>(SpecialKey::kHomeClr), false, true},
     0},
    {"grph with bs", Key{0x08, false, true}, 0},
    {"grph with esc", Key{0x1B, false, true}, 0},
    {"grph with tab", Key{0x09, false, true}, 0},
    {"grph with return", Key{0x0D, false, true}, 0},
};

// Refused and ignored keys change neither the line nor insert mode.
TEST(ReadLineTest, RefusedAndIgnoredKeysChangeNothing) {
  for (const RefusedCase& c : kRefusedCases) {
    SCOPED_TRACE(c.name);
    // The key under test arrives at position 1, between 1 and 3, with insert mode on. Only if both
    // survive does the 2 give "123": with insert mode off it would overwrite the 3 and give "12",
    // and one position further left it would give "213".
    Typing t({"13", kLeft, kIns, c.key, "2", kRet});
    EXPECT_EQ(t.Read(), "123");
    t.ExpectRow(5, 10, "123");
    EXPECT_EQ(t.platform.bells(), c.bells);
  }
}

TEST(ReadLineTest, ControlCodesEnterTheLine) {
  // The codes below 0x20 that have no entry in the editor's key table, apart from 0, which would
  // end the string literal.
  for (char code : std::string("\x01\x04\x0f\x10\x11\x13\x16\x17\x18\x19\x1a")) {
    SCOPED_TRACE(static_cast<int>(code));
    Typing t({"a"});
    t.platform.Type(std::string(1, code));
    t.platform.Type("b\r");
    EXPECT_EQ(ReadLine(t.console), std::string("a") + code + "b");
    EXPECT_EQ(t.platform.bells(), 0);
  }
}

TEST(ReadLineTest, The256thByteIsRefused) {
  Typing t({});
  t.platform.Type(std::string(254, 'a'));
  t.platform.TypeUtf8("全b");  // two bytes would make 256; one byte fits
  t.platform.TypeUtf8("c");
  t.platform.Press(SpecialKey::kRight);  // the appended space is refused too
  t.platform.Press(SpecialKey::kHomeClr);
  t.platform.TypeUtf8("全");  // overwriting one byte with two would pass 255
  t.platform.TypeUtf8("x\r");
  // 254 + 1 bytes fill the line. The final x replaces one byte with one byte, so it is accepted
  // even though the line is full.
  EXPECT_EQ(ReadLine(t.console), "x" + std::string(253, 'a') + "b");
  // One bell each for the first 全 (254 + 2 = 256), the c, the space from cursor right, and the
  // second 全 (255 - 1 + 2 = 256).
  EXPECT_EQ(t.platform.bells(), 4);
}

TEST(ReadLineTest, TabStopsAtTheLimit) {
  Typing t({});
  t.platform.Type("x" + std::string(249, 'a'));
  t.platform.Press(SpecialKey::kHomeClr);
  t.platform.Press(SpecialKey::kRight);
  t.platform.Press(SpecialKey::kIns);
  t.platform.Type("\t\r");
  // The line has 250 bytes and the tab at position 1 wants seven spaces to reach 8. Five fit, and
  // they stay when the sixth is refused.
  EXPECT_EQ(ReadLine(t.console), "x     " + std::string(249, 'a'));
  // The tab gives up at the first refused space, so there is one bell and not one for each missing
  // space.
  EXPECT_EQ(t.platform.bells(), 1);
}

TEST(ReadLineTest, EscLeavesNoTraceOfAWrappedLine) {
  Typing t({}, 5, 70);
  // From column 70, 11 digits fit on row 5 and the other 19 go to row 6, so ESC has to blank cells
  // on both rows.
  t.platform.Type(std::string(30, '7'));
  t.platform.Type("\x1b\r");
  EXPECT_EQ(t.Read(), "");
  t.ExpectRow(5, 70, "");
  t.ExpectRow(6, 1, "");
  EXPECT_EQ(t.Cursor(), 601);  // the edit position was back on row 5
}

// Column 80 would hold only the left half of 全: a space stands there and the
// character goes to the next row. Deleting it blanks both places.
TEST(ReadLineTest, FullWidthCharacterAtColumn80) {
  Typing t({"abcde全f"}, 5, 75);
  t.console.text().SetCursor(6, 1);
  // The marks show which cells of row 6 the echo touches: 全 and f cover three of them, and the
  // other nine must survive.
  t.console.PutText("############", Ending::kNone);
  t.console.text().SetCursor(5, 75);
  t.platform.Press(SpecialKey::kLeft);
  t.platform.Press(SpecialKey::kLeft);
  // The hook runs before the key is taken, so two keys left means that both cursor moves are done
  // and BS is next.
  t.platform.on_wait = [&](const Console& c) {
    if (t.platform.keys_left() == 2) {  // the edit position is on 全
      EXPECT_EQ(c.text().cursor_row(), 6);
      EXPECT_EQ(c.text().cursor_column(), 1);
    }
  };
  // BS removes the e before the edit position. 全 then fits in columns 79 and 80 of row 5, and f
  // moves to column 1 of row 6.
  t.platform.Type("\b\r");
  t.Read();
  EXPECT_EQ(t.Row(5, 75), "abcd全");
  // The old line ended after column 3 and the new one after column 1, so columns 2 and 3 are
  // blanked and the marks from column 4 on stay.
  EXPECT_EQ(t.Row(6, 1, 12), "f  #########");
}

TEST(ReadLineTest, LineWrapsWithAFullWidthCharacter) {
  Typing t({"abcde全f", kRet}, 5, 75);
  t.console.text().SetCursor(5, 80);
  // Without this mark, a padding cell that was skipped would look the same as one written with a
  // space.
  t.console.PutText("#", Ending::kNone);
  t.console.text().SetCursor(5, 75);
  EXPECT_EQ(t.Read(), "abcde全f");
  EXPECT_EQ(t.Row(5, 75), "abcde ");
  EXPECT_EQ(t.Row(6, 1, 4), "全f ");
  // The edit position is on row 6, behind the f, so RETURN goes to row 7.
  EXPECT_EQ(t.Cursor(), 701);
}

// An entry that fills its row to column 80 leaves the cursor after it in
// column 81; RETURN then goes down one row only.
TEST(ReadLineTest, LineEndingInColumn80) {
  Typing t({"abc", kRet}, 5, 78);
  EXPECT_EQ(t.Read(), "abc");
  EXPECT_EQ(t.Cursor(), 601);
}

TEST(ReadLineTest, ScrollingPastRow24MovesTheStartUp) {
  Typing t({}, 24, 1);
  t.console.text().SetCursor(1, 1);
  // A marker on the top row: it disappears only if the window really scrolls.
  t.console.PutText("top", Ending::kNone);
  t.console.text().SetCursor(24, 1);
  t.platform.Type(std::string(85, '1'));
  // The 81st digit scrolled the window, so the entry now starts on row 23. The edits from here on
  // land in the right cells only if the echo followed that move.
  t.platform.Press(SpecialKey::kHomeClr);
  t.platform.Type("x");
  t.platform.Press(SpecialKey::kRight);
  t.platform.Press(SpecialKey::kDel);
  t.platform.Type("\r");
  // Of 85 digits one is overwritten by x, one is skipped and one is deleted, which leaves 82
  // behind "x1".
  EXPECT_EQ(ReadLine(t.console), "x1" + std::string(82, '1'));
  EXPECT_EQ(t.Row(23), "x1" + std::string(78, '1'));
  EXPECT_EQ(t.Row(24), std::string(4, '1') + std::string(76, ' '));
  t.ExpectRow(1, 1, "");        // "top" scrolled away
  EXPECT_EQ(t.Cursor(), 2401);  // below row 23, where the edit position stood
}

TEST(ReadLineTest, ReturnMovesBelowTheEditPositionsRow) {
  Typing t({}, 5, 1);
  t.platform.Type(std::string(100, 'z'));
  t.platform.Type("\r");
  EXPECT_EQ(ReadLine(t.console), std::string(100, 'z'));
  EXPECT_EQ(t.Cursor(), 701);
  Typing u({}, 5, 1);
  u.platform.Type(std::string(100, 'z'));
  // The same 100 characters fill row 5 and 20 cells of row 6. With the edit position back at the
  // start, RETURN goes to row 6, although the tail of the line stands there.
  u.platform.Press(SpecialKey::kHomeClr);
  u.platform.Type("\r");
  ReadLine(u.console);
  EXPECT_EQ(u.Cursor(), 601);
}

TEST(ReadLineTest, RefusedLineIsAskedForAgainThreeRowsLower) {
  Typing t({"1,2", kRet, "1 ,", kRet, "3", kRet}, 5, 10);
  // A color other than the default shows that both the echo and the message use the console's
  // current one.
  t.console.SetColor(3);
  EXPECT_EQ(t.Read(), "3");
  t.ExpectRow(5, 10, "1,2");
  t.ExpectRow(7, 1, "再入力してください");
  EXPECT_EQ(t.console.text().At(5, 10).color, 3);
  // RETURN moves from row 5 to row 6, AskAgain's newline to row 7 for the message, and the
  // message's own ending to row 8, where the next entry starts in column 1.
  EXPECT_EQ(t.console.text().At(7, 1).color, 3);
  t.ExpectRow(8, 1, "1 ,");
  t.ExpectRow(10, 1, "再入力してください");
  t.ExpectRow(11, 1, "3");
  EXPECT_EQ(t.Cursor(), 1201);
  EXPECT_EQ(Cells("再入力してください"), 18);
}

TEST(ReadLineTest, TextAfterAClosingQuoteIsRefused) {
  // Once a quote is closed, only blanks may follow. The first line fails on a letter and the
  // second on a comma with nothing after it.
  Typing t({"\"1\"x", kRet, "\"1\",", kRet, "\"2\"", kRet});
  EXPECT_EQ(t.Read(), "2");
  t.ExpectRow(7, 1, "再入力してください");
  t.ExpectRow(10, 1, "再入力してください");
  t.ExpectRow(11, 1, "\"2\"");
}

TEST(ReadLineTest, RefusalAtTheBottomScrolls) {
  Typing t({"1,2", kRet, "3", kRet}, 23, 1);
  EXPECT_EQ(t.Read(), "3");
  // Each newline from row 24 scrolls, the last one by RETURN too.
  t.ExpectRow(20, 1, "1,2");
  // RETURN reaches row 24; then AskAgain's newline, the end of the message and the last RETURN
  // scroll once each. The first line thus moves from row 23 to 20, the message from 24 to 22 and
  // the 3 from 24 to 23.
  t.ExpectRow(22, 1, "再入力してください");
  t.ExpectRow(23, 1, "3");
  EXPECT_EQ(t.Cursor(), 2401);
}

TEST(ReadLineTest, CursorMarkOnlyWhileWaiting) {
  Typing t({"a", kIns, "b", kLeft, kRet});
  std::vector<CursorMark> marks;
  std::vector<int> columns;
  t.platform.on_wait = [&](const Console& c) {
    marks.push_back(c.cursor_mark());
    columns.push_back(c.text().cursor_column());
  };
  t.Read();
  using enum CursorMark;
  // One entry for each of the five waits, taken before the key is handled: the half block appears
  // after INS, stays through the b, and cursor left ends insert mode.
  EXPECT_EQ(marks, (std::vector{kBlock, kBlock, kLowerHalf, kLowerHalf, kBlock}));
  // INS leaves the column at 11, the inserted b moves it to 12, and cursor left takes it back to
  // 11.
  EXPECT_EQ(columns, (std::vector{10, 11, 11, 12, 11}));
  EXPECT_EQ(t.console.cursor_mark(), kHidden);
}

TEST(ReadLineTest, CtrlTTogglesTheLabelLineFlag) {
  // The 2 is a separate literal because a hexadecimal escape takes in every hex digit after it:
  // "\x142" would be a single escape.
  Typing t({"1\x14", "2", kRet});
  EXPECT_EQ(t.Read(), "12");
  EXPECT_TRUE(t.console.label_line());
}

TEST(ReadLineTest, CtrlCBreaksWithTheCursorAfterTheText) {
  Typing t({"12", "3", kHome, kIns, kCtrlC, "4", kRet});
  EXPECT_THROW(t.Read(), UserBreak);
  t.ExpectRow(5, 10, "123");
  // Column 10 plus three characters is 13, although HOME had put the edit position at 0: the break
  // moves the cursor behind the text first.
  EXPECT_EQ(t.Cursor(), 513);
  // The mark is hidden as soon as a key arrives, before its handler runs, so an exception from the
  // handler cannot leave it showing.
  EXPECT_EQ(t.console.cursor_mark(), CursorMark::kHidden);
}

TEST(ReadLineTest, LeadByteWithoutTrailIsRefused) {
  Typing t({"1"});
  // 0x81 is a lead byte and RETURN is no trail byte: the lead byte is refused with one bell, and
  // RETURN still ends the entry.
  t.platform.Type("\x81\r");
  EXPECT_EQ(t.Read(), "1");
  EXPECT_EQ(t.platform.bells(), 1);
}

TEST(ReadLineTest, RedirectedInputTakesEveryByteAndEndsWith62) {
  Typing t({});
  t.platform.set_input_is_console(false);
  t.platform.Press(Key{'1', false, true});
  t.platform.Press(Key{0x08, false, true});  // GRPH is not filtered: BS
  t.platform.Type("2");
  // If the filter applied to redirected input, this RETURN would be dropped and the 全 below would
  // join the first line.
  t.platform.Press(Key{0x0D, false, true});
  t.platform.TypeUtf8("全");
  EXPECT_EQ(t.Read(), "2");
  try {
    t.Read();
    // Reached only if the read returns, so that a missing exception fails the test instead of
    // passing silently.
    ADD_FAILURE() << "no error at the end of input";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.number, 62);
  }
  // The character was echoed before the next wait found no input, and the error does not remove
  // it.
  t.ExpectRow(6, 1, "全");
  EXPECT_EQ(t.console.cursor_mark(), CursorMark::kHidden);
}

// Random editing, then ESC: the entry's cells from its start on are spaces up
// to some point and the screen behind is untouched everywhere else; while
// waiting, the cursor mark shows at a place on the screen.
TEST(ReadLineTest, RandomEditingThenEscLeavesNoTrace) {
  // RETURN, CTRL+C and ESC are left out, so that no script can end the entry before the two keys
  // appended to it.
  const std::vector<Stroke> pool = {
      "a",
      "Z",
      "7",
      " ",
      ".",
      "全",
      "角",
      "ｱ",
      "\x01",
      kBs,
      kTab,
      kCtrlB,
      kCtrlE,
      kCtrlF,
      kCtrlJ,
      kCtrlK,
      kCtrlN,
      kCtrlR,
      "\x07",
      "\x1e",
      kLeft,
      kRight,
      kHome,
      kHelp,
      kIns,
      kDel,
      SpecialKey::kUp,
      SpecialKey::kRollUp,
      FunctionKey(3),
      ShiftFunctionKey(5),
  };
  // The fixed seed makes a failing run number repeatable with the same standard library.
  std::mt19937 random(2024);
  for (int run = 0; run < 300; ++run) {
    Script keys;
    int length = std::uniform_int_distribution(0, 400)(random);
    for (int i = 0; i < length; ++i) {
      keys.push_back(pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(random)]);
    }
    keys.push_back(kEsc);
    keys.push_back(kRet);
    int column = std::uniform_int_distribution(1, 80)(random);
    Typing t(keys, 4, column);
    // With every cell marked, a blank shows exactly where the echo has been.
    for (int row = 1; row <= kWindowRows; ++row) {
      t.console.text().SetCursor(row, 1);
      t.console.PutText(std::string(80, '#'), Ending::kNone);
    }
    t.console.text().SetCursor(4, column);
    t.platform.on_wait = [&](const Console& c) {
      EXPECT_NE(c.cursor_mark(), CursorMark::kHidden);
      EXPECT_GE(c.text().cursor_row(), 4);
      // At worst, 255 bytes start in column 80 and need a padding space at four row ends: 79 + 4 +
      // 255 = 338 cells, which ends on row 8. The window therefore never scrolls and the marks
      // keep their places.
      EXPECT_LE(c.text().cursor_row(), 9);
    };
    EXPECT_EQ(t.Read(), "");
    // Cells count from 0 at row 1, column 1: row 4, column 10 is 3 * 80 + 9 = 249. The lambda
    // below reverses this.
    int cell = (4 - 1) * kColumns + column - 1;
    auto code = [&](int at) {
      return t.console.text().At(at / kColumns + 1, at % kColumns + 1).code;
    };
    for (int at = 0; at < cell; ++at) ASSERT_EQ(code(at), '#') << "run " << run << " cell " << at;
    while (cell < kWindowRows * kColumns && code(cell) == ' ') ++cell;
    // Had the whole rest of the screen been blanked, the loop below would have nothing to compare
    // and would pass.
    ASSERT_LT(cell, kWindowRows * kColumns) << "run " << run << ": blank to the screen's end";
    // After the first mark no more blanks may follow: the erased cells form one run that begins at
    // the entry's start.
    for (int at = cell; at < kWindowRows * kColumns; ++at) {
      ASSERT_EQ(code(at), '#') << "run " << run << " cell " << at;
    }
  }
}

TEST(ReadLineTest, EndOfInputOnTheConsoleIs62Too) {
  // The script has no RETURN, so the wait after the 1 finds the input at its end.
  Typing t({"1"});
  try {
    t.Read();
    ADD_FAILURE() << "no error at the end of input";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.number, 62);
  }
}

}  // namespace
}  // namespace savings
