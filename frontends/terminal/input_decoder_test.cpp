// The input decoder as tables: bytes in (with the time they arrive), keys or
// refusals out.
#include "frontends/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include "console/shift_jis.h"
#include "testing/case_name.h"

namespace savings {
namespace {

using std::chrono::milliseconds;
using Clock = InputDecoder::Clock;

// Every arrival time in these tests is an offset from this fixed point. The decoder only compares
// the times it is handed, so no test reads a clock or sleeps.
const Clock::time_point kStart{};

// The flags come in the order of Key's own fields, CTRL before GRPH, so a lone `true` here means
// CTRL, while in B it means GRPH.
Key K(SpecialKey key, bool ctrl = false, bool grph = false) {
  return Key{static_cast<std::uint16_t>(key), ctrl, grph};
}
Key B(std::uint8_t byte, bool grph = false) { return Key{byte, false, grph}; }
InputEvent E(Key key) { return InputEvent::Of(key); }
// Stands above the case table because the table copies it while being initialised, and objects in
// one source file are initialised in order of definition.
const InputEvent kBell = InputEvent::Refused();
InputEvent R(int row, int column) { return InputEvent::Report(CursorReport{row, column}); }

// Events are compared as text so that a failed expectation prints readable keys. Codes are
// decimal: CTRL with byte 0x41 would read "[65 ctrl]", and a report from row 2, column 3 reads
// "[at 2,3]".
std::string Describe(const std::vector<InputEvent>& events) {
  std::string text;
  for (const InputEvent& e : events) {
    // Refusals and reports also carry a default key, so both must be ruled out before the key is
    // printed.
    if (e.refused) {
      text += "[bell]";
    } else if (e.report) {
      text += "[at " + std::to_string(e.report->row) + "," + std::to_string(e.report->column) + "]";
    } else {
      text += "[" + std::to_string(e.key.code) + (e.key.ctrl ? " ctrl" : "") +
              (e.key.grph ? " grph" : "") + "]";
    }
  }
  return text;
}

// Feeds all bytes at once, then lets the wait run out.
std::vector<InputEvent> Decode(std::string_view bytes,
                               TextEncoding encoding = TextEncoding::kUtf8) {
  // A fresh decoder for each call keeps one case's unfinished bytes out of the next.
  InputDecoder decoder(encoding);
  std::vector<InputEvent> out;
  decoder.Feed(bytes, kStart, out);
  // Exactly at kWait the wait counts as over, because Expire holds back only while the elapsed
  // time is less than kWait. Where Feed left nothing pending, this call adds no event.
  decoder.Expire(kStart + InputDecoder::kWait, out);
  return out;
}

// `bytes` is built from a string literal and so ends at the first NUL; a case with a zero byte in
// it would need an explicit length.
struct Case {
  const char* name;
  std::string bytes;
  std::vector<InputEvent> events;
};

class DecoderTable : public testing::TestWithParam<Case> {};

TEST_P(DecoderTable, Decodes) {
  const Case& c = GetParam();
  std::vector<InputEvent> got = Decode(c.bytes);
  EXPECT_EQ(Describe(got), Describe(c.events)) << c.name;
}

// Literals are split where a hex escape would swallow the next character: "\x1b" followed by "a"
// in one literal would read as the single escape \x1ba. Modifiers are sent as one plus their bits:
// in "\x1b[1;5D" the 5 leaves 4, which is CTRL, and in "\x1b[21;2~" the 2 leaves 1, SHIFT, which
// moves F10's code up by ten. The number of bells matters too: it shows how many decoding steps
// the bad bytes took, and that a valid key behind them survives.
const Case kCases[] = {
    {"digit", "1", {E(B('1'))}},
    {"backspace as DEL", "\x7f", {E(B(0x08))}},
    {"backspace as BS", "\x08", {E(B(0x08))}},
    {"return", "\r", {E(B(0x0D))}},
    {"ctrl+c", "\x03", {E(B(0x03))}},
    {"ctrl+s and ctrl+z are characters", "\x13\x1a", {E(B(0x13)), E(B(0x1A))}},
    {"lone esc after the wait", "\x1b", {E(B(0x1B))}},
    {"esc esc", "\x1b\x1b", {E(B(0x1B)), E(B(0x1B))}},
    {"alt+a",
     "\x1b"
     "a",
     {E(B('a', true))}},
    {"alt+backspace", "\x1b\x7f", {E(B(0x08, true))}},
    {"alt+[ after the wait", "\x1b[", {E(B('[', true))}},
    {"alt+O after the wait", "\x1bO", {E(B('O', true))}},
    {"up CSI", "\x1b[A", {E(K(SpecialKey::kUp))}},
    {"up SS3", "\x1bOA", {E(K(SpecialKey::kUp))}},
    {"down, right, left",
     "\x1b[B\x1b[C\x1b[D",
     {E(K(SpecialKey::kDown)), E(K(SpecialKey::kRight)), E(K(SpecialKey::kLeft))}},
    {"ctrl+left", "\x1b[1;5D", {E(K(SpecialKey::kLeft, true))}},
    {"alt+up", "\x1b[1;3A", {E(K(SpecialKey::kUp, false, true))}},
    {"shift+up is up", "\x1b[1;2A", {E(K(SpecialKey::kUp))}},
    {"rxvt ctrl+up", "\x1bOa", {E(K(SpecialKey::kUp, true))}},
    {"home CSI H", "\x1b[H", {E(K(SpecialKey::kHomeClr))}},
    {"home SS3 H", "\x1bOH", {E(K(SpecialKey::kHomeClr))}},
    {"home 1~", "\x1b[1~", {E(K(SpecialKey::kHomeClr))}},
    {"home 7~", "\x1b[7~", {E(K(SpecialKey::kHomeClr))}},
    {"end is HELP", "\x1b[F", {E(K(SpecialKey::kHelp))}},
    {"end 4~", "\x1b[4~", {E(K(SpecialKey::kHelp))}},
    {"end SS3", "\x1bOF", {E(K(SpecialKey::kHelp))}},
    {"insert", "\x1b[2~", {E(K(SpecialKey::kIns))}},
    {"delete", "\x1b[3~", {E(K(SpecialKey::kDel))}},
    {"ctrl+delete", "\x1b[3;5~", {E(K(SpecialKey::kDel, true))}},
    {"rxvt ctrl+insert", "\x1b[2^", {E(K(SpecialKey::kIns, true))}},
    {"page down is ROLL UP", "\x1b[6~", {E(K(SpecialKey::kRollUp))}},
    {"page up is ROLL DOWN", "\x1b[5~", {E(K(SpecialKey::kRollDown))}},
    {"F1 SS3", "\x1bOP", {E(K(FunctionKey(1)))}},
    {"F4 SS3", "\x1bOS", {E(K(FunctionKey(4)))}},
    {"F1 CSI", "\x1b[P", {E(K(FunctionKey(1)))}},
    {"F1 VT220", "\x1b[11~", {E(K(FunctionKey(1)))}},
    {"F1 Linux console", "\x1b[[A", {E(K(FunctionKey(1)))}},
    {"F5 Linux console", "\x1b[[E", {E(K(FunctionKey(5)))}},
    {"F5", "\x1b[15~", {E(K(FunctionKey(5)))}},
    {"F6", "\x1b[17~", {E(K(FunctionKey(6)))}},
    {"F10", "\x1b[21~", {E(K(FunctionKey(10)))}},
    {"shift+F1 xterm", "\x1b[1;2P", {E(K(ShiftFunctionKey(1)))}},
    {"shift+F3 xterm", "\x1b[1;2R", {E(K(ShiftFunctionKey(3)))}},
    {"shift+F1 old xterm SS3", "\x1bO2P", {E(K(ShiftFunctionKey(1)))}},
    {"shift+F5 xterm", "\x1b[15;2~", {E(K(ShiftFunctionKey(5)))}},
    {"shift+F10 xterm", "\x1b[21;2~", {E(K(ShiftFunctionKey(10)))}},
    {"shift+F3 Linux console", "\x1b[25~", {E(K(ShiftFunctionKey(3)))}},
    {"shift+F10 Linux console", "\x1b[34~", {E(K(ShiftFunctionKey(10)))}},
    {"ctrl+F2", "\x1b[1;5Q", {E(K(FunctionKey(2), true))}},
    {"keypad digit in application mode", "\x1bOq", {E(B('1'))}},
    {"keypad enter in application mode", "\x1bOM", {E(B('\r'))}},
    {"back-tab is TAB", "\x1b[Z", {E(B('\t'))}},
    {"F11 has no original key", "\x1b[23~", {kBell}},
    {"mouse report refused", "\x1b[<0;1;1M", {kBell}},
    {"intermediate byte refused", "\x1b[1 q", {kBell}},
    {"cut-off sequence refused at the wait", "\x1b[1;5", {kBell}},
    {"CSI parameter past any key's refused", "\x1b[1;666666666666666666A", {kBell}},
    {"CSI number past any key's refused", "\x1b[666666666666666666~", {kBell}},
    {"SS3 modifier past any key's refused", "\x1bO666666666666666666P", {kBell}},
    {"keys after a sequence", "\x1b[A1", {E(K(SpecialKey::kUp)), E(B('1'))}},
    {"hiragana a as Shift-JIS", "\xe3\x81\x82", {E(B(0x82)), E(B(0xA0))}},
    {"star as Shift-JIS", "\xe2\x98\x85", {E(B(0x81)), E(B(0x9A))}},
    {"half-width katakana as one byte", "\xef\xbd\xb1", {E(B(0xB1))}},
    {"half-width middle dot", "\xef\xbd\xa5", {E(B(0xA5))}},
    {"kanji", "\xe9\xa0\x90", {E(B(0x97)), E(B(0x61))}},
    {"emoji has no Shift-JIS form", "\xf0\x9f\x98\x80", {kBell}},
    {"double-line drawing has no Shift-JIS form", "\xe2\x95\x90", {kBell}},
    {"stray continuation byte", "\x80", {kBell}},
    {"overlong form", "\xc0\xaf", {kBell, kBell}},
    {"surrogate", "\xed\xa0\x80", {kBell, kBell, kBell}},
    {"lead byte then ASCII",
     "\xe3"
     "1",
     {kBell, E(B('1'))}},
    {"truncated at the wait", "\xe3\x81", {kBell}},
    {"cursor report, ambiguous narrow", "\x1b[2;2R", {R(2, 2)}},
    {"cursor report, ambiguous wide", "\x1b[2;3R", {R(2, 3)}},
    {"cursor report among keys",
     "1\x1b[12;80R\x1b[A",
     {E(B('1')), R(12, 80), E(K(SpecialKey::kUp))}},
    {"row 1 with a modifier is ctrl+F3, not a report", "\x1b[1;5R", {E(K(FunctionKey(3), true))}},
    {"a report without a column is refused", "\x1b[5R", {kBell}},
};

// The test framework requires distinct names within a suite, so a new row needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Keys, DecoderTable, testing::ValuesIn(kCases), CaseName<Case>);

TEST(InputDecoderTest, EscWaitsUntilItsTimeRunsOut) {
  InputDecoder decoder(TextEncoding::kUtf8);
  std::vector<InputEvent> out;
  decoder.Feed("\x1b", kStart, out);
  // A lone ESC makes the decoding step return 0, which leaves the byte pending.
  EXPECT_TRUE(out.empty());
  ASSERT_TRUE(decoder.deadline().has_value());
  EXPECT_EQ(*decoder.deadline(), kStart + InputDecoder::kWait);
  // At 49 ms the wait is still running; one millisecond later the same call yields the key.
  decoder.Expire(kStart + InputDecoder::kWait - milliseconds(1), out);
  EXPECT_TRUE(out.empty());
  decoder.Expire(kStart + InputDecoder::kWait, out);
  EXPECT_EQ(Describe(out), Describe({E(B(0x1B))}));
  EXPECT_FALSE(decoder.deadline().has_value());
}

// The wait keeps running from the ESC at 0 ms: after "[" arrives, two bytes are pending but only
// one is new, so the start time stays. The "A" at 20 ms is still in time, and Feed alone completes
// the key without Expire.
TEST(InputDecoderTest, SequenceSplitAcrossReadsWithinTheWait) {
  InputDecoder decoder(TextEncoding::kUtf8);
  std::vector<InputEvent> out;
  decoder.Feed("\x1b", kStart, out);
  decoder.Feed("[", kStart + milliseconds(10), out);
  decoder.Feed("A", kStart + milliseconds(20), out);
  EXPECT_EQ(Describe(out), Describe({E(K(SpecialKey::kUp))}));
}

TEST(InputDecoderTest, BytesAfterTheWaitStartAfresh) {
  InputDecoder decoder(TextEncoding::kUtf8);
  std::vector<InputEvent> out;
  decoder.Feed("\x1b", kStart, out);
  // Feed resolves the overdue ESC before it appends the new bytes. In the other order, the three
  // bytes would join into the up key.
  decoder.Feed("[A", kStart + InputDecoder::kWait + milliseconds(1), out);
  // The Esc key, then "[" and "A" typed on their own.
  EXPECT_EQ(Describe(out), Describe({E(B(0x1B)), E(B('[')), E(B('A'))}));
}

// The wait in milliseconds, pinned by what it does: the rest of a sequence
// 40 ms after its ESC still completes it; an ESC followed by 60 ms of
// silence is the Esc key.
TEST(InputDecoderTest, FortyMillisecondsCompleteASequenceSixtyMakeEsc) {
  struct Arrival {
    int ms;
    const char* bytes;
  };
  // Plain numbers are used instead of kWait so that the cases fail if the constant leaves its
  // range: it must be more than 40 ms and at most 60 ms.
  struct {
    const char* name;
    std::vector<Arrival> arrivals;
    int expire_ms;
    std::vector<InputEvent> events;
  } const cases[] = {
      {"up, 40 ms late", {{0, "\x1b"}, {40, "[A"}}, 40, {E(K(SpecialKey::kUp))}},
      {"F1, 40 ms late", {{0, "\x1b"}, {40, "OP"}}, 40, {E(K(FunctionKey(1)))}},
      {"Esc, 60 ms of silence", {{0, "\x1b"}}, 60, {E(B(0x1B))}},
      {"Esc, then [A 60 ms later",
       {{0, "\x1b"}, {60, "[A"}},
       60,
       {E(B(0x1B)), E(B('[')), E(B('A'))}},
      {"nothing yet after 40 ms of silence", {{0, "\x1b"}}, 40, {}},
  };
  for (const auto& c : cases) {
    InputDecoder decoder(TextEncoding::kUtf8);
    std::vector<InputEvent> out;
    for (const Arrival& arrival : c.arrivals)
      decoder.Feed(arrival.bytes, kStart + milliseconds(arrival.ms), out);
    // Must not be earlier than the last arrival. In the case with "[A" at 60 ms, Feed has already
    // released the ESC, so this call finds nothing pending.
    decoder.Expire(kStart + milliseconds(c.expire_ms), out);
    EXPECT_EQ(Describe(out), Describe(c.events)) << c.name;
  }
}

TEST(InputDecoderTest, ResetDropsWhatIsPending) {
  InputDecoder decoder(TextEncoding::kUtf8);
  std::vector<InputEvent> out;
  decoder.Feed("\x1b[1;", kStart, out);
  decoder.Reset();
  // Without the reset, the 2 would continue the open parameter list and no key would come out yet.
  decoder.Feed("2", kStart + milliseconds(1), out);
  EXPECT_EQ(Describe(out), Describe({E(B('2'))}));
}

// The trail byte 0x61 is also the letter a. Each byte becomes its own key without being paired, so
// the reader of the keys gets the same two-byte form that typed UTF-8 produces.
TEST(InputDecoderTest, ShiftJisTerminalPassesItsBytesThrough) {
  std::string sjis = Utf8ToSjis("預ｱ");
  EXPECT_EQ(Describe(Decode(sjis, TextEncoding::kShiftJis)),
            Describe({E(B(0x97)), E(B(0x61)), E(B(0xB1))}));
}

TEST(InputDecoderTest, EveryShiftJisCharacterTypedAsUtf8ArrivesAsItsBytes) {
  int checked = 0;
  for (int code = 0x8140; code <= 0xFCFC; ++code) {
    auto cp = SjisToUnicode(static_cast<SjisCode>(code));
    // Skips codes that have no character, and codes whose character converts back to a different
    // code: typing that character could only yield the other one.
    if (!cp || UnicodeToSjis(*cp) != code) continue;
    std::string utf8;
    AppendUtf8(utf8, *cp);
    std::vector<InputEvent> got = Decode(utf8);
    // The lead byte comes first: 0x889F must arrive as 0x88, then 0x9F. The assertion ends the
    // test at the first mismatch instead of reporting thousands.
    ASSERT_EQ(Describe(got), Describe({E(B(static_cast<std::uint8_t>(code >> 8))),
                                       E(B(static_cast<std::uint8_t>(code & 0xFF)))}))
        << std::hex << code;
    ++checked;
  }
  // Keeps the test from passing on an empty loop, as it would if the conversions skipped nearly
  // every code.
  EXPECT_GT(checked, 7000);
}

}  // namespace
}  // namespace savings
