// The renderer's output fed to libvterm: every character at its cells,
// colours, line art and underline, the cursor mark, the differences only,
// and the console output that stays after the end.
#include "frontends/terminal/terminal_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/scripted_platform.h"
#include "console/shift_jis.h"
#include "frontends/terminal/terminal_glyphs.h"
#include "frontends/terminal/testing/model_terminal.h"
#include "frontends/terminal/testing/vterm_screen.h"
#include "program/program.h"
#include "testing/case_name.h"

namespace savings {
namespace {

struct Drawn {
  ScriptedPlatform platform;
  Console console{platform};
  TerminalRenderer renderer{TextEncoding::kUtf8};
  VtermScreen screen{25, 80};

  Drawn() { console.ClearScreen(); }
  void Put(int row, int column, std::string_view utf8, int color = 7) {
    console.SetColor(color);
    console.MoveCursor(row, column);
    console.PutText(Utf8ToSjis(utf8), Ending::kNone);
  }
  std::string Draw() {
    std::string bytes = renderer.Render(console, 25);
    screen.Feed(bytes);
    return bytes;
  }
};

TEST(TerminalRendererTest, EveryTwoByteCharacterKeepsTheCellsAfterItInPlace) {
  std::vector<SjisCode> codes;
  for (int code = 0x8140; code <= 0xFCFC; ++code) {
    if (IsLeadByte(static_cast<std::uint8_t>(code >> 8)) &&
        SjisToUnicode(static_cast<SjisCode>(code)))
      codes.push_back(static_cast<SjisCode>(code));
  }
  ASSERT_GT(codes.size(), 7000u);
  // Twenty characters a row, each followed by a marker: "XXZ ".
  constexpr int kPerRow = 20, kPerFrame = kPerRow * 24;
  for (std::size_t start = 0; start < codes.size(); start += kPerFrame) {
    Drawn d;
    for (std::size_t i = start; i < codes.size() && i < start + kPerFrame; ++i) {
      int slot = static_cast<int>(i - start);
      std::string text{static_cast<char>(codes[i] >> 8), static_cast<char>(codes[i] & 0xFF), 'Z'};
      d.console.MoveCursor(1 + slot / kPerRow, 1 + 4 * (slot % kPerRow));
      d.console.PutText(text, Ending::kNone);
    }
    d.Draw();
    for (std::size_t i = start; i < codes.size() && i < start + kPerFrame; ++i) {
      int slot = static_cast<int>(i - start);
      int row = 1 + slot / kPerRow, column = 1 + 4 * (slot % kPerRow);
      std::string expected;
      AppendUtf8(expected, *SjisToUnicode(codes[i]));
      if (codes[i] == 0x8140) expected = " ";  // a full-width space is two blank cells
      ASSERT_EQ(d.screen.CellText(row, column), expected) << std::hex << codes[i];
      ASSERT_EQ(d.screen.CellText(row, column + 2), "Z") << std::hex << codes[i];
      // What libvterm shows one column wide leaves the second cell blank.
      if (d.screen.Cell(row, column).width == 1 && codes[i] != 0x8140) {
        ASSERT_EQ(d.screen.CellText(row, column + 1), " ") << std::hex << codes[i];
        ASSERT_FALSE(IsReliablyWide(*SjisToUnicode(codes[i]))) << std::hex << codes[i];
      }
    }
  }
}

TEST(TerminalRendererTest, AnUnchangedModelWritesNothingAndOneChangeLittle) {
  Drawn d;
  d.Put(5, 10, "預貯金 ★ ABC");
  d.console.DrawBox(0, 0, 639, 399, 6);
  // The whole frame: the box along every edge (206 cells, the line
  // characters each placed while the width is unknown) and the text.
  EXPECT_GT(d.Draw().size(), 206u * 5);
  EXPECT_EQ(d.screen.CellText(1, 1), "┌");
  EXPECT_EQ(d.screen.CellText(25, 79), "─");
  EXPECT_EQ(d.screen.CellText(12, 1), "│");
  EXPECT_EQ(d.screen.ModelText(5, 10, 22), "預貯金 ★ ABC");
  EXPECT_EQ(d.Draw(), "");
  d.Put(5, 12, "X");
  std::string bytes = d.Draw();
  EXPECT_LT(bytes.size(), 20u) << bytes;
  EXPECT_EQ(d.screen.ModelText(5, 10, 22), "預X 金 ★ ABC");
  EXPECT_EQ(d.screen.CellText(5, 12), "X");
  EXPECT_EQ(d.screen.CellText(5, 13), " ");  // the other half of 貯 became a space
}

TEST(TerminalRendererTest, TextColoursReverseVideoAndBlink) {
  Drawn d;
  d.Put(2, 1, "A", 3);
  d.Put(2, 2, "B", 12);
  d.Put(2, 3, "C", 17);
  d.Put(2, 4, "D", 0);
  d.Draw();
  EXPECT_EQ(d.screen.ForegroundIndex(2, 1), 14);  // cyan
  EXPECT_EQ(d.screen.ForegroundIndex(2, 2), 9);   // red, reversed
  EXPECT_TRUE(d.screen.Cell(2, 2).attrs.reverse);
  EXPECT_FALSE(d.screen.Cell(2, 1).attrs.reverse);
  EXPECT_TRUE(d.screen.Cell(2, 3).attrs.blink);
  EXPECT_EQ(d.screen.ForegroundIndex(2, 4), 0);  // black on black, as the model says
}

struct LineCase {
  const char* name;
  int x1, y1, x2, y2;
  int row, column;
  const char* expected;
};

class LineArtTable : public testing::TestWithParam<LineCase> {};

TEST_P(LineArtTable, BlankCellsShowTheLinesThatCrossThem) {
  const LineCase& c = GetParam();
  Drawn d;
  if (c.x1 == c.x2 || c.y1 == c.y2) {
    d.console.DrawLine(c.x1, c.y1, c.x2, c.y2, 5);
  } else {
    d.console.DrawBox(c.x1, c.y1, c.x2, c.y2, 5);
  }
  d.Draw();
  EXPECT_EQ(d.screen.CellText(c.row, c.column), c.expected) << c.name;
}

const LineCase kLineCases[] = {
    {"horizontal rule", 0, 40, 639, 40, 3, 5, "─"},
    {"vertical rule", 36, 0, 36, 399, 7, 5, "│"},
    {"box top-left", 36, 40, 300, 200, 3, 5, "┌"},
    {"box top-right", 36, 40, 300, 200, 3, 38, "┐"},
    {"box bottom-left", 36, 40, 300, 200, 13, 5, "└"},
    {"box bottom-right", 36, 40, 300, 200, 13, 38, "┘"},
    {"no line, no character", 0, 40, 639, 40, 4, 5, " "},
    {"the plane's last column", 0, 40, 639, 40, 3, 80, "-"},
};

INSTANTIATE_TEST_SUITE_P(Lines, LineArtTable, testing::ValuesIn(kLineCases), CaseName<LineCase>);

TEST(TerminalRendererTest, TwoParallelLinesInOneCellAreDouble) {
  Drawn d;
  d.console.DrawLine(0, 36, 639, 36, 6);
  d.console.DrawLine(0, 38, 639, 38, 3);
  d.console.DrawLine(100, 200, 100, 399, 3);
  d.console.DrawLine(103, 200, 103, 399, 3);
  d.Draw();
  EXPECT_EQ(d.screen.CellText(3, 40), "═");
  EXPECT_EQ(d.screen.CellText(20, 13), "║");
}

TEST(TerminalRendererTest, ARuleUnderTextIsItsUnderlineAndTheTextStays) {
  Drawn d;
  d.Put(6, 10, "元金 123", 7);
  d.console.DrawLine(72, 95, 200, 95, 5);  // y 95 lies in row 6
  d.Draw();
  EXPECT_EQ(d.screen.RowText(6, 10, 17), "元金─123");  // the blank cell shows the rule
  for (int column : {10, 12, 15, 16, 17}) {
    EXPECT_EQ(d.screen.Cell(6, column).attrs.underline, 1) << column;
    EXPECT_EQ(d.screen.ForegroundIndex(6, column), 15) << column;  // text keeps its colour
  }
  EXPECT_EQ(d.screen.CellText(6, 18), "─");  // the rule beyond the text
  EXPECT_EQ(d.screen.Cell(6, 30).attrs.underline, 0);
}

TEST(TerminalRendererTest, TheCursorMarkShowsOnlyWhileALineIsTyped) {
  Drawn d;
  d.Put(6, 10, "12");
  d.Draw();
  EXPECT_FALSE(d.screen.cursor_visible());
  d.console.set_cursor_mark(CursorMark::kBlock);
  d.Draw();
  EXPECT_TRUE(d.screen.cursor_visible());
  EXPECT_EQ(d.screen.cursor_shape(), VTERM_PROP_CURSORSHAPE_BLOCK);
  EXPECT_EQ(d.screen.cursor_row(), 6);
  EXPECT_EQ(d.screen.cursor_column(), 12);
  d.console.set_cursor_mark(CursorMark::kLowerHalf);
  d.Draw();
  EXPECT_EQ(d.screen.cursor_shape(), VTERM_PROP_CURSORSHAPE_UNDERLINE);
  d.console.set_cursor_mark(CursorMark::kHidden);
  d.Draw();
  EXPECT_FALSE(d.screen.cursor_visible());
}

TEST(TerminalRendererTest, TheReportStaysAfterTheEndAndTheGraphicsGo) {
  Drawn d;
  d.Put(21, 1, "12345");
  d.console.DrawBox(8, 8, 400, 200, 6);
  d.Draw();
  std::string report = "\r\n" + Utf8ToSjis("計算結果がオーバーフローしました(ERR=6)") +
                       "\r\nmodule=PELOR    at address 0001:0002\r\n";
  d.screen.Feed(d.renderer.ConsoleText(report, d.console, 25, 80));
  d.screen.Feed(
      d.renderer.ConsoleText("\r\n" + Utf8ToSjis("何かキーを押してください"), d.console, 25, 80));
  d.screen.Feed(d.renderer.ConsoleText("\r\n", d.console, 25, 80));
  d.screen.Feed(d.renderer.Finish(d.console, 25));
  // The report began on the row after the program's cursor and scrolled
  // the screen up by one row at the bottom.
  EXPECT_EQ(d.screen.RowText(20, 1, 5), "12345");
  EXPECT_EQ(d.screen.RowText(21, 1, 39), "計算結果がオーバーフローしました(ERR=6)");
  EXPECT_EQ(d.screen.RowText(22, 1, 36), "module=PELOR    at address 0001:0002");
  EXPECT_EQ(d.screen.RowText(24, 1, 24), "何かキーを押してください");
  EXPECT_EQ(d.screen.RowText(1, 2, 3), "  ");  // the frame's corner, scrolled away
  EXPECT_EQ(d.screen.RowText(11, 2, 2), " ");  // its left side is gone
  EXPECT_TRUE(d.screen.cursor_visible());
  EXPECT_EQ(d.screen.cursor_row(), 25);
  EXPECT_EQ(d.screen.cursor_column(), 1);
}

TEST(TerminalRendererTest, ShiftJisTerminalGetsShiftJisAndSingleLinesInPairsOfCells) {
  ScriptedPlatform platform;
  Console console(platform);
  console.ClearScreen();
  console.MoveCursor(3, 10);
  console.PutText(Utf8ToSjis("預★"), Ending::kNone);
  console.DrawBox(150, 300, 489, 12, 6);
  console.DrawBox(152, 298, 487, 14, 3);
  TerminalRenderer renderer(TextEncoding::kShiftJis);
  std::string bytes = renderer.Render(console, 25);
  EXPECT_NE(bytes.find(Utf8ToSjis("預★")), std::string::npos);
  EXPECT_EQ(bytes.find("\xe9\xa0\x90"), std::string::npos);  // no UTF-8
  ModelTerminal terminal(25, 80, ModelTerminal::Encoding::kShiftJis, 2);
  terminal.Feed(bytes);
  EXPECT_EQ(terminal.RowText(3, 10, 13), Utf8ToSjis("預★"));
  // Columns 19-20 hold both left sides: one "│" in yellow; the top row one
  // "┌" there, then "─" two cells at a time.
  EXPECT_EQ(terminal.CellText(2, 19), Utf8ToSjis("│"));
  EXPECT_EQ(terminal.CellText(2, 20), "");
  EXPECT_EQ(terminal.Foreground(2, 19), 93);
  EXPECT_EQ(terminal.RowText(1, 19, 22), Utf8ToSjis("┌─"));
  EXPECT_EQ(terminal.RowText(1, 1, 18), std::string(18, ' '));
}

// The text cells of the console as a terminal must show them: every
// character that is not blank at its own column, the cell after a
// full-width one that the terminal shows one column wide blank.
template <typename Terminal>
void ExpectTextInPlace(const Console& console, const Terminal& terminal, int ambiguous_columns,
                       const std::string& when) {
  const TextScreen& text = console.text();
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const Cell& cell = text.At(row, column);
      if (cell.part == CellPart::kRight || cell.code == ' ' || cell.code == 0x8140) continue;
      bool wide = cell.part == CellPart::kLeft;
      std::string expected;
      AppendUtf8(expected, SjisToUnicode(wide ? cell.code : cell.code & 0xFF).value_or(U'?'));
      ASSERT_EQ(terminal.CellText(row, column), expected)
          << when << ": row " << row << " column " << column << ", terminal row "
          << terminal.RowText(row, 1, 80);
      bool narrow = wide && !IsReliablyWide(*SjisToUnicode(cell.code)) && ambiguous_columns == 1;
      if (narrow) {
        ASSERT_EQ(terminal.CellText(row, column + 1), " ") << when << ": row " << row;
      }
    }
  }
}

// The program's own screens, key by key through a calculation and its
// command bar, drawn for terminals of each ambiguous width, whether the
// renderer knows the width (runs of cells) or not (explicit placements).
struct WidthCase {
  const char* name;
  std::optional<int> told;  // what the renderer is told
  int drawn;                // how wide the terminal draws ambiguous characters
  // When the renderer is told: before the first frame, or before the second
  // (after a first frame of text alone, waiting for the answer, or after a
  // whole one drawn without it, as when the answer comes late).
  enum class Told { kFirst, kAfterText, kAfterWholeFrame };
  Told when = Told::kFirst;
};

class LayoutInEveryWidth : public testing::TestWithParam<WidthCase> {};

TEST_P(LayoutInEveryWidth, EveryScreenOfACalculationKeepsItsTextInPlace) {
  const WidthCase& c = GetParam();
  ScriptedPlatform platform;
  platform.Type(
      "11"
      "1000\r5\r10\r"
      "x"
      "\x1b"
      "2"
      "3"
      "1000\r2000\r1\r"
      "x"
      "0"
      "\b");
  TerminalRenderer renderer(TextEncoding::kUtf8);
  using Told = WidthCase::Told;
  renderer.set_ambiguous_columns(c.when == Told::kFirst ? c.told : std::nullopt);
  renderer.set_graphics_deferred(c.when == Told::kAfterText);
  VtermScreen libvterm(25, 80);
  ModelTerminal model(25, 80, ModelTerminal::Encoding::kUtf8, c.drawn);
  int waits = 0;
  platform.on_wait = [&](const Console& console) {
    if (c.when != Told::kFirst && waits == 1) {
      renderer.set_ambiguous_columns(c.told);
      renderer.set_graphics_deferred(false);
    }
    std::string bytes = renderer.Render(console, 25);
    std::string when = "wait " + std::to_string(++waits);
    if (c.drawn == 1) {
      libvterm.Feed(bytes);
      ExpectTextInPlace(console, libvterm, 1, when + " (libvterm)");
      if (console.cursor_mark() != CursorMark::kHidden) {
        EXPECT_EQ(libvterm.cursor_row(), console.text().cursor_row()) << when;
        EXPECT_EQ(libvterm.cursor_column(), console.text().cursor_column()) << when;
      }
    }
    model.Feed(bytes);
    ExpectTextInPlace(console, model, c.drawn, when + " (model)");
    // Every cell on black, erased or written.
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column)
        ASSERT_EQ(model.Background(row, column), 40) << when << ": " << row << "," << column;
    }
    // Told the width, line art shows too: the main menu's frame corner, from
    // the first frame on, or from the one after the answer. (Not told, a
    // terminal that draws it wide covers one line character with the next,
    // as it always did; the text stays in place.)
    if (waits == 1 && c.when == Told::kAfterText) {
      EXPECT_EQ(model.CellText(1, 19), " ") << model.RowText(1, 1, 80);
    } else if (waits <= 2 && c.told == c.drawn && !(waits == 1 && c.when != Told::kFirst)) {
      EXPECT_NE(model.CellText(1, 19), " ") << when << ": " << model.RowText(1, 1, 80);
    }
  };
  Console console(platform);
  RunProgram(console);
  EXPECT_GT(waits, 20);
}

const WidthCase kWidthCases[] = {
    {"unknown, drawn narrow", std::nullopt, 1},
    {"unknown, drawn wide", std::nullopt, 2},
    {"told narrow, drawn narrow", 1, 1},
    {"told wide, drawn wide", 2, 2},
    {"told narrow after text", 1, 1, WidthCase::Told::kAfterText},
    {"told wide after text", 2, 2, WidthCase::Told::kAfterText},
    {"told wide after a whole frame", 2, 2, WidthCase::Told::kAfterWholeFrame},
};

INSTANTIATE_TEST_SUITE_P(Widths, LayoutInEveryWidth, testing::ValuesIn(kWidthCases),
                         CaseName<WidthCase>);

// Not told the width, a rule is written in pieces: a terminal that draws
// "─" one column wide shows the rule and the text after it where they
// stand; one that draws it two columns wide still shows every character of
// the text in its own cells (the rule as it can), and nothing of the rule
// past the cells its pieces may cover, which are written again. The rule
// ends where the text begins, or near the row's end, where the pieces are
// shortest; the text is there before the rule.
struct UnknownRuleCase {
  const char* name;
  int rule_last;  // the rule runs from column 1 to here, the text after it
};

class UnknownWidthRule : public testing::TestWithParam<UnknownRuleCase> {};

TEST_P(UnknownWidthRule, KeepsTheTextInPlaceInEitherWidth) {
  const UnknownRuleCase& c = GetParam();
  Drawn d;
  // The text first, then the rule beside it: the text is not drawn again
  // but where a piece may have covered it.
  d.Put(3, c.rule_last + 1, std::string(80 - c.rule_last, 'x').replace(0, 2, "AB"));
  std::string bytes = d.Draw();
  d.console.DrawLine(0, 40, 8 * c.rule_last - 1, 40, 5);  // row 3, under nothing but the rule
  bytes += d.Draw();
  std::string rule;
  for (int i = 0; i < c.rule_last; ++i) AppendUtf8(rule, 0x2500);
  std::string text = "AB" + std::string(78 - c.rule_last, 'x');
  for (int wide : {1, 2}) {
    ModelTerminal model(25, 80, ModelTerminal::Encoding::kUtf8, wide);
    model.Feed(bytes);
    SCOPED_TRACE(wide == 1 ? "drawn narrow" : "drawn wide");
    EXPECT_EQ(model.RowText(3, c.rule_last + 1, 80), text);
    if (wide == 1) {
      EXPECT_EQ(model.RowText(3, 1, c.rule_last), rule);
    }
    for (int row : {2, 4}) EXPECT_EQ(model.RowText(row, 1, 80), std::string(80, ' ')) << row;
  }
  EXPECT_EQ(d.screen.RowText(3, 1, 80), rule + text);
}

const UnknownRuleCase kUnknownRuleCases[] = {
    {"rule_then_text", 40},
    {"rule_to_column_78", 78},
    {"short_rule", 3},
};

INSTANTIATE_TEST_SUITE_P(Pieces, UnknownWidthRule, testing::ValuesIn(kUnknownRuleCases),
                         CaseName<UnknownRuleCase>);

// Told the width, the renderer writes runs: no placement after each line
// drawing character of a rule.
TEST(TerminalRendererTest, AKnownWidthDrawsARuleAsOneRun) {
  Drawn d;
  d.renderer.set_ambiguous_columns(1);
  d.console.DrawLine(0, 40, 639, 40, 5);
  std::string bytes = d.Draw();
  std::string rule;
  for (int i = 0; i < 79; ++i) AppendUtf8(rule, 0x2500);
  EXPECT_NE(bytes.find(rule + "-"), std::string::npos) << bytes;
  EXPECT_EQ(d.screen.RowText(3, 1, 80), rule + "-");
}

TEST(TerminalRendererTest, OnlyTheAttributesThatChangeAreWritten) {
  Drawn d;
  d.renderer.set_ambiguous_columns(1);
  d.Put(2, 1, "AB", 7);
  d.Draw();
  d.Put(2, 1, "A", 7 + 8);  // reverse video on, colour kept
  std::string bytes = d.Draw();
  EXPECT_NE(bytes.find("\x1b[7mA"), std::string::npos) << bytes;
  EXPECT_TRUE(d.screen.Cell(2, 1).attrs.reverse);
  d.Put(2, 1, "A", 7);
  bytes = d.Draw();
  EXPECT_NE(bytes.find("\x1b[27mA"), std::string::npos) << bytes;
  EXPECT_FALSE(d.screen.Cell(2, 1).attrs.reverse);
}

// The underline colour is a register that SGR 24 leaves alone: written once,
// it serves every later underline of that colour, and after a reset it is
// written again.
TEST(TerminalRendererTest, UnderlineColoursSurviveTheChangesBetweenThem) {
  ScriptedPlatform platform;
  Console console(platform);
  console.ClearScreen();
  console.MoveCursor(6, 10);
  console.PutText("AB CD", Ending::kNone);
  console.MoveCursor(8, 10);
  console.PutText("EF", Ending::kNone);
  console.DrawLine(72, 95, 88, 95, 5);    // under A B (magenta)
  console.DrawLine(96, 95, 120, 95, 5);   // under C D (magenta)
  console.DrawLine(72, 127, 88, 127, 3);  // under E F (cyan)
  TerminalRenderer renderer(TextEncoding::kUtf8);
  renderer.set_ambiguous_columns(1);
  ModelTerminal terminal(25, 80, ModelTerminal::Encoding::kUtf8, 1);
  terminal.Feed(renderer.Render(console, 25));
  for (int column : {10, 11, 13, 14}) {
    EXPECT_TRUE(terminal.Underlined(6, column)) << column;
    EXPECT_EQ(terminal.UnderlineColor(6, column), 13) << column;  // bright magenta
  }
  EXPECT_EQ(terminal.UnderlineColor(8, 10), 14);  // bright cyan
  // The program ends: the reset clears the register; drawn afresh after a
  // resize, the colours are written again.
  terminal.Feed(renderer.Finish(console, 25));
  renderer.Invalidate();
  terminal.Feed(renderer.Render(console, 25));
  EXPECT_EQ(terminal.UnderlineColor(6, 14), 13);
  EXPECT_EQ(terminal.UnderlineColor(8, 11), 14);
}

TEST(TerminalRendererTest, ABlankRestOfARowIsErased) {
  Drawn d;
  d.renderer.set_ambiguous_columns(1);
  d.Put(4, 10, std::string(60, 'x'));
  d.Draw();
  d.console.text().BlankRow(4);
  d.Put(4, 10, "y");
  std::string bytes = d.Draw();
  EXPECT_LT(bytes.size(), 30u) << bytes;
  EXPECT_NE(bytes.find("\x1b[K"), std::string::npos) << bytes;
  EXPECT_EQ(d.screen.RowText(4, 1, 80), std::string(9, ' ') + "y" + std::string(70, ' '));
  EXPECT_EQ(d.screen.ForegroundIndex(4, 30), 15);  // erased in the blank cells' colour
}

// Blanks between characters that stay are erased in one sequence (ECH),
// which leaves the cursor where it was; a screen whose rows all turn blank
// is erased from the first of them down (ED). libvterm and the model
// terminal show the same cells as drawn cell by cell.
TEST(TerminalRendererTest, RunsOfBlanksAndBlankRowsAreErased) {
  Drawn d;
  d.renderer.set_ambiguous_columns(1);
  ModelTerminal model(25, 80, ModelTerminal::Encoding::kUtf8, 1);
  d.Put(4, 10, "[" + std::string(40, 'x') + "]");
  d.Put(6, 1, "keep");
  model.Feed(d.Draw());
  d.Put(4, 11, std::string(40, ' '));
  std::string bytes = d.Draw();
  model.Feed(bytes);
  EXPECT_NE(bytes.find("\x1b[40X"), std::string::npos) << bytes;
  EXPECT_LT(bytes.size(), 20u) << bytes;
  std::string row = std::string(9, ' ') + "[" + std::string(40, ' ') + "]" + std::string(29, ' ');
  EXPECT_EQ(d.screen.RowText(4, 1, 80), row);
  EXPECT_EQ(model.RowText(4, 1, 80), row);
  d.console.text().BlankRow(4);
  d.console.text().BlankRow(6);
  bytes = d.Draw();
  model.Feed(bytes);
  EXPECT_NE(bytes.find("\x1b[J"), std::string::npos) << bytes;
  EXPECT_LT(bytes.size(), 16u) << bytes;
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(d.screen.RowText(r, 1, 80), std::string(80, ' ')) << r;
    EXPECT_EQ(model.RowText(r, 1, 80), std::string(80, ' ')) << r;
    for (int column = 1; column <= 80; ++column)
      ASSERT_EQ(model.Background(r, column), 40) << r << "," << column;
  }
}

// A blank shows no foreground: blanks that only change colour are not
// drawn again, and blanks written among text of another colour take no
// colour change of their own; a reversed blank is a coloured block and is
// drawn.
TEST(TerminalRendererTest, ABlankOnlyChangesWhereItShows) {
  Drawn d;
  d.renderer.set_ambiguous_columns(1);
  d.Put(3, 1, "      ", 3);
  d.Draw();
  d.Put(3, 1, "      ", 5);
  EXPECT_EQ(d.Draw(), "");
  d.Put(3, 1, "A B", 6);
  std::string bytes = d.Draw();
  // One run, one colour: the blank between is written in the text's pen.
  EXPECT_EQ(bytes.substr(bytes.size() - 4), "mA B") << bytes;
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 'm'), 1) << bytes;
  EXPECT_EQ(d.screen.ForegroundIndex(3, 3), 11);  // colour 6: yellow
  d.Put(3, 2, " ", 6 + 8);
  bytes = d.Draw();
  EXPECT_TRUE(d.screen.Cell(3, 2).attrs.reverse) << bytes;
  EXPECT_EQ(d.screen.RowText(3, 1, 3), "A B");
}

// The colours a user sees in a cell: the foreground of one that shows a
// character and the background of every one, reverse video applied
// (libvterm keeps the colours and the reverse flag apart).
struct SeenColours {
  int foreground, background;
};

SeenColours Seen(const VtermScreen& screen, int row, int column) {
  SeenColours seen{screen.ForegroundIndex(row, column), screen.BackgroundIndex(row, column)};
  if (screen.Cell(row, column).attrs.reverse) std::swap(seen.foreground, seen.background);
  return seen;
}

// A text of one-column characters where the screen should show it, in a
// text colour (0-7, 8 added for reverse video).
struct ColouredText {
  int row, column;
  std::string text;
  int color;
};

// The bright palette entry each text colour is drawn in: black, blue, green,
// cyan, red, magenta, yellow, white.
constexpr int kPalette[8] = {0, 12, 10, 14, 9, 13, 11, 15};

// Every cell: the texts in their colours, reversed ones in black on their
// colour, and everything else blank on `background` (-1: the terminal's
// default, 0: black).
void ExpectColours(const VtermScreen& screen, const std::vector<ColouredText>& texts,
                   int background, const char* when) {
  std::vector<std::optional<int>> foreground(25 * 80);
  std::vector<int> back(25 * 80, background);
  for (const ColouredText& t : texts) {
    for (int i = 0; i < static_cast<int>(t.text.size()); ++i) {
      int at = (t.row - 1) * 80 + t.column - 1 + i;
      int color = kPalette[t.color & 7];
      foreground[at] = t.color & 8 ? background : color;
      back[at] = t.color & 8 ? color : background;
    }
  }
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      int at = (row - 1) * 80 + column - 1;
      SeenColours seen = Seen(screen, row, column);
      EXPECT_EQ(seen.background, back[at]) << when << ": background at " << row << "," << column;
      if (foreground[at]) {
        EXPECT_EQ(seen.foreground, *foreground[at])
            << when << ": foreground at " << row << "," << column;
      }
    }
  }
}

// The colours of every cell through a session's changes: a first frame, rows
// shortened and blanked (erased rather than written), the too-small message
// (after a reset), the frame drawn again, console output, and what the shell
// writes after the end.
TEST(TerminalRendererTest, EveryCellsColoursAfterClearsErasesAndResets) {
  Drawn d;
  d.renderer.set_ambiguous_columns(1);
  std::vector<ColouredText> texts = {
      {2, 1, "cyan", 3},    {2, 10, "REVERSED", 8 | 4}, {3, 1, "white", 7},
      {4, 5, "blue", 1},    {5, 1, "ab", 8 | 4},        {5, 3, std::string(60, 'x'), 7},
      {6, 70, "yellow", 6}, {7, 1, "BLACK", 8 | 0},     {8, 40, "green", 2},
      {9, 1, "magenta", 5},
  };
  for (const ColouredText& t : texts) d.Put(t.row, t.column, t.text, t.color);
  d.Draw();
  ExpectColours(d.screen, texts, 0, "first frame");

  // Row 2 loses its reversed word and row 5 its x after a reversed word:
  // both rests are erased, and erased cells must not take the reversed
  // pen's colour.
  d.console.text().BlankRow(2);
  d.console.text().BlankRow(5);
  d.Put(2, 1, "cyan", 3);
  d.Put(5, 1, "ab", 8 | 4);
  std::string bytes = d.Draw();
  EXPECT_NE(bytes.find("\x1b[K"), std::string::npos) << bytes;
  std::vector<ColouredText> after = {
      {2, 1, "cyan", 3},    {3, 1, "white", 7}, {4, 5, "blue", 1},   {5, 1, "ab", 8 | 4},
      {6, 70, "yellow", 6}, {7, 1, "BLACK", 8}, {8, 40, "green", 2}, {9, 1, "magenta", 5},
  };
  ExpectColours(d.screen, after, 0, "after erases");

  // The message on a reset and cleared screen: the terminal's own colours.
  d.screen.Feed(d.renderer.TooSmall(70, 20));
  ExpectColours(d.screen, {}, -1, "too small");
  for (int column = 1; column <= 20; ++column)
    EXPECT_EQ(Seen(d.screen, 2, column).foreground, -1) << "too small: message at " << column;

  d.Draw();
  ExpectColours(d.screen, after, 0, "drawn again");

  // Console output is white on black; after the end the pen is the
  // terminal's again, for what the shell writes.
  d.console.MoveCursor(12, 1);
  d.screen.Feed(d.renderer.ConsoleText("AB", d.console, 25, 80));
  d.screen.Feed(d.renderer.Finish(d.console, 25));
  after.push_back({12, 1, "AB", 7});
  ExpectColours(d.screen, after, 0, "after the end");
  d.screen.Feed("Z");
  EXPECT_EQ(d.screen.CellText(13, 1), "Z");
  EXPECT_EQ(Seen(d.screen, 13, 1).foreground, -1);
  EXPECT_EQ(Seen(d.screen, 13, 1).background, -1);
}

TEST(TerminalRendererTest, TheWidthQueryAndItsAnswer) {
  ModelTerminal narrow(25, 80, ModelTerminal::Encoding::kUtf8, 1);
  ModelTerminal wide(25, 80, ModelTerminal::Encoding::kUtf8, 2);
  narrow.Feed(TerminalRenderer::AmbiguousWidthQuery());
  wide.Feed(TerminalRenderer::AmbiguousWidthQuery());
  EXPECT_EQ(narrow.TakeReplies(), "\x1b[2;2R");
  EXPECT_EQ(wide.TakeReplies(), "\x1b[2;3R");
  EXPECT_EQ(TerminalRenderer::AmbiguousColumns(2, 2), 1);
  EXPECT_EQ(TerminalRenderer::AmbiguousColumns(2, 3), 2);
  EXPECT_EQ(TerminalRenderer::AmbiguousColumns(2, 5), std::nullopt);
  EXPECT_EQ(TerminalRenderer::AmbiguousColumns(7, 2), std::nullopt);
}

}  // namespace
}  // namespace savings
