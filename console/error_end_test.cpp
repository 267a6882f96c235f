// The two abnormal ends on the scripted platform: the ErrorReport of each
// error number, "*Break*" after a broken entry, and the closing prompt.
#include "console/error_end.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>
#include <set>

#include "console/line_editor.h"
#include "console/number_format.h"
#include "console/parse_number.h"
#include "console/screen_text.h"
#include "console/scripted_platform.h"
#include "console/shift_jis.h"
#include "console/single.h"

namespace savings {
namespace {

// Shift-JIS bytes from hexadecimal text, written out independently of the
// program's own conversion table.
std::string FromHex(std::string_view hex) {
  std::string bytes;
  // Takes two hexadecimal digits for each byte; an odd digit at the end is left out.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  }
  return bytes;
}

// The bytes expected from the closing prompt. AnyKeyPrompt builds its own through ProgramText, so
// a fault in that conversion shows up as a difference.
const std::string kPrompt = FromHex("89bd82a9834c815b82f0899f82b582c482ad82be82b382a2");

struct MessageCase {
  int number;
  const char* sjis_hex;
};

// The message alone, without the line breaks that the report puts around it. The rows for 1 and
// 255 hold the same bytes: both numbers get one common text.
const MessageCase kMessages[] = {
    {2, "8d5c95b682c98ceb82e882aa82a082e882dc82b7284552523d3229"},
    {5, "88f8909482aa8b9682b382ea82e994cd88cd82c582cd82a082e882dc82b982f1284552523d3529"},
    {6, "8c768e5a8c8b89ca82aa8349815b836f815b8374838d815b82b582dc82b582bd284552523d3629"},
    {11, "302082c58f9c8e5a82b582dc82b582bd284552523d313129"},
    {13, "95cf90942c8eae82cc8c5e82aa88ea927682b582dc82b982f1284552523d313329"},
    {62, "837483408343838b82cc8f4982ed82e882c9924282b582dc82b582bd284552523d363229"},
    {1, "96a292e88b6082cc83478389815b82aa94ad90b682b582dc82b582bd284552523d3f3f29"},
    {255, "96a292e88b6082cc83478389815b82aa94ad90b682b582dc82b582bd284552523d3f3f29"},
};

// Hands back a copy of the error so that its number and location can be checked after the throw.
// If raise throws nothing, the result is a default RunTimeError, and the comparisons that follow
// have to catch that.
RunTimeError Caught(auto&& raise) {
  try {
    raise();
  } catch (const RunTimeError& error) {
    return error;
  }
  return {};
}

// Raised from one call site whatever the number.
RunTimeError Raised(int number) {
  return Caught([number] { RaiseRunTimeError(number, {0x1234, 1}); });
}

TEST(ErrorReportTest, EveryNumberWithItsTextAndTheLocationLine) {
  for (const MessageCase& c : kMessages) {
    SCOPED_TRACE(c.number);
    ScriptedPlatform p;
    Console console(p);
    RunTimeError error = Raised(c.number);
    ReportRunTimeError(console, error);
    std::string location = ErrorLocation(error);
    // Only the form of the location is checked here; the exact addresses are checked in the next
    // test.
    EXPECT_TRUE(std::regex_match(location, std::regex("[0-9A-F]{4}:[0-9A-F]{4}"))) << location;
    // The module name ends in three blanks and " at address " adds one, hence four. Of the two
    // line breaks after the location, the first ends the report and the second opens the prompt.
    EXPECT_EQ(p.console_output(), "\r\n" + FromHex(c.sjis_hex) + "\r\nmodule=PELOR    at address " +
                                      location + "\r\n\r\n" + kPrompt + "\r\n");
  }
}

// The address of every raise site in the program, with an input that reaches
// it. The addresses belong to the console output: they are the ones the
// program has always shown, so moving a site, editing around it or renaming
// its file must leave them as they are.
TEST(ErrorReportTest, EveryRaiseSiteKeepsItsAddress) {
  // std::function lets lambdas with and without captures share the table, and nothing is raised
  // until the loop calls them.
  struct Case {
    const char* what;
    std::function<void()> raise;
    int number;
    const char* location;
  };
  // Both operands are made before the table, so a case that uses them can only throw from the
  // operation it names.
  const Single two = RoundToSingle(2);
  const Single minus_two = RoundToSingle(-2);
  // An input must get past the earlier checks to reach its own site. 1E310 and 1E309 both give
  // error 6, but at 6B76:00AF and 6B76:00BA, so the number alone would not tell the two sites
  // apart.
  const Case cases[] = {
      {"row past the screen",
       [] {
         ScriptedPlatform p;
         Console(p).MoveCursor(26, 1);
       },
       5, "817C:0027"},
      {"colour past 31",
       [] {
         ScriptedPlatform p;
         Console(p).SetColor(32);
       },
       5, "817C:002C"},
      {"end of input in a line",
       [] {
         ScriptedPlatform p;
         // No key is scripted, so ReadLine meets the end of input at once and raises error 62.
         Console c(p);
         ReadLine(c);
       },
       62, "BE37:0080"},
      {"picture without #", [] { PictureText(Single(), "abc"); }, 5, "04F4:002B"},
      {"picture of 25 positions", [] { PictureText(Single(), std::string(25, '#')); }, 5,
       "04F4:0039"},
      {"% after a point", [] { ParseNumber("5.%"); }, 13, "6B76:0075"},
      {"% past 16 bits", [] { ParseNumber("40000%"); }, 13, "6B76:007A"},
      {"& past 32 bits", [] { ParseNumber("3000000000&"); }, 13, "6B76:007E"},
      {"magnitude past 310", [] { ParseNumber("1E310"); }, 6, "6B76:00AF"},
      {"past the largest double", [] { ParseNumber("1E309"); }, 6, "6B76:00BA"},
      {"zero with exponent past 400", [] { ParseNumber("0E401"); }, 6, "6B76:00D4"},
      {"&J with three digits", [] { ParseNumber("&J212"); }, 2, "6B76:00F6"},
      {"&K cell 95", [] { ParseNumber("&K0195"); }, 2, "6B76:00FE"},
      {"e^t past 88.72", [=] { Power(RoundToSingle(10), RoundToSingle(100.5)); }, 6, "9952:003F"},
      {"infinity", [] { RoundToSingle(INFINITY); }, 6, "9952:0047"},
      {"2^128", [] { RoundToSingle(0x1p128); }, 6, "9952:004F"},
      {"division by 0", [=] { two / Single(); }, 11, "9952:005F"},
      {"log of 0", [] { NaturalLog(Single()); }, 5, "9952:0064"},
      {"0 to a negative power", [=] { Power(Single(), minus_two); }, 5, "9952:006D"},
      {"negative to a fraction", [=] { Power(minus_two, RoundToSingle(0.5)); }, 5, "9952:0071"},
      {"negative to 2^24", [=] { Power(minus_two, RoundToSingle(-16777216)); }, 5, "9952:0077"},
  };
  // Collects the addresses already used. insert reports false for a repeated one, which would mean
  // that two inputs reach the same site and one of them tests nothing new.
  std::set<std::string> seen;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunTimeError error = Caught(c.raise);
    EXPECT_EQ(error.number, c.number);
    EXPECT_EQ(ErrorLocation(error), c.location);
    EXPECT_TRUE(seen.insert(c.location).second) << "two cases for one site";
  }
}

TEST(ErrorReportTest, TheScreenIsNotCleared) {
  ScriptedPlatform p;
  Console console(p);
  // Text and a line are put on both layers beforehand, so clearing either of them during the
  // report would show.
  console.MoveCursor(3, 5);
  console.PutText("kept", Ending::kNone);
  console.DrawLine(0, 0, 639, 0, 5);
  ReportRunTimeError(console, Raised(11));
  EXPECT_EQ(RowText(console.text(), 3, 5, 8), "kept");
  EXPECT_EQ(console.graphics().At(320, 0), 5);
}

struct PromptCase {
  bool input_is_console;
  bool output_is_console;
};

TEST(AnyKeyPromptTest, OnlyWhenInputAndOutputAreTheConsole) {
  // All four combinations are tried, since AnyKeyPrompt returns early when either end is
  // redirected.
  for (PromptCase c : {PromptCase{true, true}, {false, true}, {true, false}, {false, false}}) {
    SCOPED_TRACE(testing::Message() << c.input_is_console << c.output_is_console);
    bool shown = c.input_is_console && c.output_is_console;
    // The error report and the user break share the same prompt, so both must follow the same
    // rule.
    for (bool user_break : {false, true}) {
      ScriptedPlatform p;
      p.set_input_is_console(c.input_is_console);
      p.set_output_is_console(c.output_is_console);
      Console console(p);
      if (user_break) {
        ReportUserBreak(console);
      } else {
        ReportRunTimeError(console, Raised(5));
      }
      const std::string& out = p.console_output();
      EXPECT_EQ(out.find(kPrompt) != std::string::npos, shown) << out;
      // Without the prompt there must be no pause and no wait either, or a redirected run would
      // stop for a key. No key is scripted for the shown case because AnyKeyPrompt ignores the
      // result of WaitKey.
      EXPECT_EQ(p.pauses(), shown ? 1 : 0);
      EXPECT_EQ(p.waits(), shown ? 1 : 0);
    }
  }
}

// A key typed before the pause is thrown away; only a key typed after it
// ends the wait.
TEST(AnyKeyPromptTest, KeysTypedBeforeThePauseAreDiscarded) {
  ScriptedPlatform p;
  Console console(p);
  p.Type("ab");
  // AnyKeyPrompt pauses, then flushes, then waits. This key is still there at the wait, while "ab"
  // is dropped by the flush.
  p.PressAfterPause(Key::Byte('c'));
  // 99 cannot be taken for the expected 1, so it would reveal that on_wait never ran.
  std::size_t keys_at_wait = 99;
  p.on_wait = [&](const Console&) { keys_at_wait = p.keys_left(); };
  ReportRunTimeError(console, Raised(6));
  EXPECT_EQ(keys_at_wait, 1u);
  EXPECT_EQ(p.keys_left(), 0u);
  EXPECT_EQ(p.waits(), 1);
}

TEST(UserBreakTest, BreakMarkRightAfterTheTypedText) {
  ScriptedPlatform p;
  Console console(p);
  console.MoveCursor(6, 20);
  // The 0x03 byte ends the entry as a UserBreak. The digits that follow are in a call of their
  // own, because inside one literal the hexadecimal escape would swallow them.
  p.Type("12\x03");
  p.Type("34\r");  // typed ahead, discarded
  p.PressAfterPause(Key::Byte('x'));
  EXPECT_THROW(ReadLine(console), UserBreak);
  // The throw leaves 3, 4 and RETURN unread. The x is not counted, as it is held back until the
  // pause.
  EXPECT_EQ(p.keys_left(), 3u);
  // The flush at its start drops those three keys before the mark is written, and the x then ends
  // the wait.
  ReportUserBreak(console);
  // The mark has no line break of its own in front; the first CR LF after it already belongs to
  // the prompt.
  EXPECT_EQ(p.console_output(), "*Break*\r\n" + kPrompt + "\r\n");
  // The scripted platform collects the mark in console_output() and does not draw it, so columns
  // 22 and 23 stay blank. The cursor stays at 20 + 2 = 22, just after the typed text.
  EXPECT_EQ(RowText(console.text(), 6, 20, 23), "12  ");
  EXPECT_EQ(console.text().cursor_row(), 6);
  EXPECT_EQ(console.text().cursor_column(), 22);
  EXPECT_EQ(p.keys_left(), 0u);
  EXPECT_EQ(p.bells(), 0);
}

TEST(UserBreakTest, RedirectedOutputGetsOnlyTheMark) {
  ScriptedPlatform p;
  // Input is still the console here; redirected output is enough to leave out the prompt.
  p.set_output_is_console(false);
  Console console(p);
  p.Type("1\x03");
  EXPECT_THROW(ReadLine(console), UserBreak);
  ReportUserBreak(console);
  // The line breaks around the prompt go with it, so nothing follows the mark.
  EXPECT_EQ(p.console_output(), "*Break*");
}

}  // namespace
}  // namespace savings
