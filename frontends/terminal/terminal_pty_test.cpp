// The real build/savings on a pseudo-terminal, its cells read back with
// libvterm: menus at their columns, the frame, keys, the ends, resizes and
// signals.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include "frontends/terminal/testing/savings_run.h"
#include "menus/testing/menu_screens.h"

namespace savings {
namespace {

using menu_screens::ExpectedRow;
using menu_screens::kMainMenu;
using menu_screens::kPeriodMenus;
using menu_screens::LastText;
using menu_screens::Screen;

PtySession::Options Size(int rows, int columns) {
  PtySession::Options options;
  options.rows = rows;
  options.columns = columns;
  return options;
}

struct Savings : SavingsRun {
  using SavingsRun::SavingsRun;
  std::string Model(int row, int column, int width) {
    return screen().ModelText(row, column, column + width - 1);
  }
};

// A menu is in once its last text is: a frame may reach the terminal in
// several reads, and the main menu's row 17 holds the same words as the
// period menus'.
bool WaitForMenu(Savings& run, const Screen& menu) {
  const auto& last = LastText(menu);
  return run.session.PumpUntil(
      [&] { return run.Model(last.row, last.column, last.width) == last.utf8; });
}

// Every row inside the frame (columns 21 to 60 of rows 2 to 18) as the menu
// has it: the whole menu has arrived, not only its last text.
bool MenuShown(Savings& run, const Screen& menu) {
  for (int row = 2; row <= 18; ++row)
    if (run.Model(row, 21, 40) != ExpectedRow(menu, row, 21, 60)) return false;
  return true;
}

// Inside the frame the menu's texts where they stand and blanks elsewhere;
// below the frame, blank rows. The rows are compared once they are all in,
// or once the wait gives up, so that a wrong row shows itself.
void ExpectScreen(Savings& run, const Screen& menu, int rows = 25) {
  run.session.PumpUntil([&] { return MenuShown(run, menu); });
  for (int row = 2; row <= 18; ++row)
    EXPECT_EQ(run.Model(row, 21, 40), ExpectedRow(menu, row, 21, 60)) << "row " << row;
  for (int row = 20; row <= rows; ++row)
    EXPECT_EQ(run.screen().RowText(row), std::string(80, ' ')) << "row " << row;
}

TEST(TerminalTest, MainMenuTextsAtTheirColumnsInsideTheDoubleFrame) {
  Savings run;
  ASSERT_TRUE(run.WaitForMainMenu()) << run.screen().RowText(17);
  ExpectScreen(run, kMainMenu);
  VtermScreen& s = run.screen();
  // The title's ★ is ambiguous: one column in libvterm, its second cell
  // blank, and the text after it still where the model has it.
  EXPECT_EQ(s.CellText(3, 31), "★");
  EXPECT_EQ(s.CellText(3, 32), " ");
  EXPECT_EQ(s.CellText(3, 34), "預");
  EXPECT_EQ(s.Cell(3, 34).width, 2);
  // Outer yellow frame in columns 19 and 62, inner cyan frame in 20 and 61;
  // the top and bottom rows hold both lines: double.
  EXPECT_EQ(s.RowText(1, 19, 22), "┌╤══");
  EXPECT_EQ(s.RowText(1, 59, 62), "══╤┐");
  EXPECT_EQ(s.RowText(19, 19, 22), "└╧══");
  EXPECT_EQ(s.RowText(19, 59, 62), "══╧┘");
  for (int row = 2; row <= 18; ++row) {
    EXPECT_EQ(s.RowText(row, 19, 20), "││") << row;
    EXPECT_EQ(s.RowText(row, 61, 62), "││") << row;
  }
  EXPECT_EQ(s.ForegroundIndex(10, 19), 11);  // bright yellow
  EXPECT_EQ(s.ForegroundIndex(10, 20), 14);  // bright cyan
  EXPECT_EQ(s.ForegroundIndex(8, 40), 15);   // text in white
  EXPECT_EQ(s.RowText(20, 1, 80), std::string(80, ' '));
  EXPECT_FALSE(s.cursor_visible());
}

TEST(TerminalTest, KeyOneOpensTheAnnualMenu) {
  Savings run;
  ASSERT_TRUE(run.WaitForMainMenu());
  run.session.Type("1");
  ASSERT_TRUE(WaitForMenu(run, kPeriodMenus[0]));
  ExpectScreen(run, kPeriodMenus[0]);  // the main menu's rows are gone
}

// The bytes the program writes for keys 1 1 (the annual menu, then its
// final-amount screen with its frame and rules): how many line-drawing
// characters they hold, and how many of them a cursor placement follows.
struct ScreenBytes {
  std::string bytes;
  int line_characters = 0;
  int placed = 0;  // followed at once by a cursor placement
};

// U+2500-U+257F are E2 94 xx and E2 95 xx in UTF-8.
bool IsLineCharacterAt(const std::string& b, std::size_t at) {
  return at + 2 < b.size() && b[at] == '\xe2' && (b[at + 1] == '\x94' || b[at + 1] == '\x95');
}

ScreenBytes CountLineCharacters(std::string bytes) {
  ScreenBytes screen{std::move(bytes)};
  const std::string& b = screen.bytes;
  auto is_digit = [&](std::size_t at) { return at < b.size() && b[at] >= '0' && b[at] <= '9'; };
  for (std::size_t at = 0; at + 2 < b.size(); ++at) {
    if (!IsLineCharacterAt(b, at)) continue;
    ++screen.line_characters;
    std::size_t next = at + 3;
    if (next + 1 >= b.size() || b[next] != '\x1b' || b[next + 1] != '[') continue;
    next += 2;
    while (is_digit(next) || (next < b.size() && b[next] == ';')) ++next;
    if (next < b.size() && (b[next] == 'G' || b[next] == 'H' || b[next] == 'C')) ++screen.placed;
  }
  return screen;
}

ScreenBytes FinalAmountScreenBytes(Savings& run) {
  run.session.Type("1");
  EXPECT_TRUE(run.session.PumpUntil([&] { return MenuShown(run, kPeriodMenus[0]); }));
  std::size_t before = run.session.bytes_read();
  run.session.Type("1");
  EXPECT_TRUE(run.WaitForText(4, "預貯金の受取額を求める"));
  // The frame ends with the cursor shown at the first entry field.
  EXPECT_TRUE(run.session.PumpUntil([&] { return run.screen().cursor_visible(); }));
  return CountLineCharacters(run.session.output().substr(before));
}

// The final-amount screen's title at its columns, the same whichever way the
// screen was drawn, and no bell.
void ExpectFinalAmountScreen(Savings& run) {
  EXPECT_EQ(run.Model(4, 25, 28), "      預貯金の受取額を求める") << run.screen().RowText(4);
  EXPECT_EQ(run.screen().bells(), 0);
}

// At start-up the program asks the terminal (here libvterm, which draws
// ambiguous characters one column wide) how wide it draws "─": with the
// answer it draws runs of cells, without placements, and the layout holds.
TEST(TerminalTest, TheWidthAnswerLetsFramesBeDrawnAsRuns) {
  Savings run;
  ASSERT_TRUE(run.WaitForMainMenu());
  EXPECT_NE(run.session.output().find("\x1b[6n"), std::string::npos);
  // The answer went back as the question was read, so it reaches the program
  // ahead of the keys typed from here on.
  ScreenBytes screen = FinalAmountScreenBytes(run);
  EXPECT_GT(screen.line_characters, 100);
  EXPECT_LT(screen.placed * 3, screen.line_characters) << screen.bytes;
  ExpectFinalAmountScreen(run);
}

// The first frame: the text goes out with the question, and the frame's
// lines once the answer is in, as runs: none of them is placed on its own
// before the terminal has said how wide it draws them. Only a wait of the
// program's own (40 ms) may end without the answer: where the lines came
// that late after the question was read here, as on a loaded machine, they
// may be placed one by one.
TEST(TerminalTest, TheFirstFrameDrawsTheTextFirstAndTheLinesAfterTheAnswer) {
  using Clock = std::chrono::steady_clock;
  Savings run;
  const std::string& output = run.session.output();
  ASSERT_TRUE(run.session.PumpUntil([&] { return output.find("\x1b[6n") != std::string::npos; }));
  const Clock::time_point question_read = Clock::now();
  const std::size_t question = output.find("\x1b[6n");
  std::optional<Clock::time_point> lines_read;
  auto first_line = [&] {
    std::size_t at = question;
    while (at < output.size() && !IsLineCharacterAt(output, at)) ++at;
    return at;
  };
  ASSERT_TRUE(run.session.PumpUntil([&] {
    if (!lines_read && first_line() < output.size()) lines_read = Clock::now();
    return run.screen().RowText(19).find("╧┘") != std::string::npos;
  }));
  ASSERT_TRUE(run.WaitForMainMenu());
  ExpectScreen(run, kMainMenu);
  EXPECT_LT(output.find("処理番号"), first_line());
  ScreenBytes frame = CountLineCharacters(output.substr(question));
  EXPECT_GT(frame.line_characters, 100);
  ASSERT_TRUE(lines_read.has_value());
  if (*lines_read - question_read < std::chrono::milliseconds(40)) {
    EXPECT_LT(frame.placed * 3, frame.line_characters) << frame.bytes;
  }
}

// A terminal that never answers: ambiguous characters side by side are
// written in pieces, each placed at its first cell (the renderer's tests hold
// the layout in a terminal that draws them wide), not each on its own, and
// the screens show as in a terminal that answers.
TEST(TerminalTest, WithoutAnAnswerFramesPlaceAmbiguousCharactersInPieces) {
  PtySession::Options options;
  options.answer_queries = false;
  Savings run(options);
  ASSERT_TRUE(run.WaitForMainMenu());
  ExpectScreen(run, kMainMenu);
  ScreenBytes screen = FinalAmountScreenBytes(run);
  EXPECT_GT(screen.line_characters, 100);
  EXPECT_LT(screen.placed * 4, screen.line_characters) << screen.bytes;
  ExpectFinalAmountScreen(run);
}

// A terminal that never answers: the frames' lines follow the text after
// the program's own short wait (40 ms), with no key typed, not after the
// two seconds it allows the answer itself; the bound here, a second, is
// far from both.
TEST(TerminalTest, WithoutAnAnswerTheLinesFollowAfterTheShortWait) {
  using Clock = std::chrono::steady_clock;
  PtySession::Options options;
  options.answer_queries = false;
  Savings run(options);
  const std::string& output = run.session.output();
  ASSERT_TRUE(run.session.PumpUntil([&] { return output.find("\x1b[6n") != std::string::npos; }));
  const Clock::time_point question_read = Clock::now();
  ASSERT_TRUE(run.session.PumpUntil(
      [&] { return run.screen().RowText(19).find("╧┘") != std::string::npos; }));
  EXPECT_LT(Clock::now() - question_read, std::chrono::seconds(1));
  ExpectScreen(run, kMainMenu);
}

// Keys typed before the terminal's answer reaches the program go to it in
// their order: here the whole way to the years screen, typed at once.
TEST(TerminalTest, KeysTypedBeforeTheAnswerKeepTheirOrder) {
  Savings run;
  run.session.Type("14");
  ASSERT_TRUE(run.WaitForText(4, "預貯金の年数を求める"));
  run.session.Type("1000\r");
  EXPECT_TRUE(run.WaitForText(6, "1,000"));
  EXPECT_EQ(run.screen().bells(), 0);
}

TEST(TerminalTest, KeyZeroEndsWithTheTerminalPutBack) {
  Savings run;
  ASSERT_TRUE(run.WaitForMainMenu());
  EXPECT_FALSE(run.session.Modes().c_lflag & ICANON);
  run.session.Type("0");
  EXPECT_EQ(Exited(run.session.WaitExit()), 0);
  VtermScreen& s = run.screen();
  EXPECT_TRUE(run.ModesPutBack());
  EXPECT_TRUE(s.cursor_visible());
  EXPECT_EQ(s.cursor_row(), 1);
  EXPECT_EQ(s.cursor_column(), 1);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(s.RowText(row), std::string(80, ' ')) << row;
  EXPECT_EQ(s.bells(), 0);
}

TEST(TerminalTest, BackspaceEndsFromTheMainMenu) {
  Savings run;
  ASSERT_TRUE(run.WaitForMainMenu());
  run.session.Type("\x7f");
  EXPECT_EQ(Exited(run.session.WaitExit()), 0);
  EXPECT_TRUE(run.ModesPutBack());
}

TEST(TerminalTest, FunctionKeyArrowAndRefusedTextBeepAndChangeNothing) {
  Savings run;
  ASSERT_TRUE(run.WaitForMainMenu());
  // A refused key: once its bell is in, the first frame is too.
  run.session.Type("9");
  ASSERT_TRUE(run.session.PumpUntil([&] { return run.screen().bells() == 1; }));
  std::size_t before = run.session.bytes_read();
  struct {
    const char* keys;
    int bells;
  } const cases[] = {
      {"\x1bOP", 1},            // F1
      {"\x1b[A", 1},            // up
      {"\x1b", 1},              // Esc, after the wait
      {"\xe3\x81\x82", 2},      // あ: two Shift-JIS bytes, two keys
      {"\xf0\x9f\x98\x80", 1},  // no Shift-JIS form
  };
  int bells = 1;
  for (const auto& c : cases) {
    run.session.Type(c.keys);
    bells += c.bells;
    EXPECT_TRUE(run.session.PumpUntil([&] { return run.screen().bells() >= bells; })) << c.keys;
  }
  // One more refused key: a bell too many from the keys above would come
  // before its bell.
  run.session.Type("9");
  ASSERT_TRUE(run.session.PumpUntil([&] { return run.screen().bells() >= bells + 1; }));
  EXPECT_EQ(run.screen().bells(), bells + 1);
  // Nothing but the bells was written.
  EXPECT_EQ(run.session.output().substr(before),
            std::string(static_cast<std::size_t>(bells), '\a'));
}

TEST(TerminalTest, WorksInAn80By24Terminal) {
  Savings run(Size(24, 80));
  ASSERT_TRUE(run.WaitForMainMenu());
  ExpectScreen(run, kMainMenu, 24);
  EXPECT_EQ(run.screen().RowText(1, 19, 20), "┌╤");
  run.session.Type("0");
  EXPECT_EQ(Exited(run.session.WaitExit()), 0);
}

TEST(TerminalTest, TooSmallTerminalShowsAMessageAndKeepsTheKeys) {
  Savings run(Size(20, 70));
  ASSERT_TRUE(run.WaitForText(2, "80x24"));
  // A key, then a character with no Shift-JIS form: its bell shows that both
  // were read, and the key is held while the terminal is too small.
  run.session.Type("1\xf0\x9f\x98\x80");
  ASSERT_TRUE(run.session.PumpUntil([&] { return run.screen().bells() == 1; }));
  EXPECT_EQ(run.screen().RowText(7).find("元"), std::string::npos);
  EXPECT_NE(run.screen().RowText(2).find("80x24"), std::string::npos);
  run.session.Resize(25, 80);
  ASSERT_TRUE(WaitForMenu(run, kPeriodMenus[0]));  // the key typed meanwhile
  ExpectScreen(run, kPeriodMenus[0]);
}

TEST(TerminalTest, ResizeRedrawsTheWholeScreen) {
  Savings run;
  ASSERT_TRUE(run.WaitForMainMenu());
  run.session.Resize(30, 100);
  run.screen().Feed("\x1b[H\x1b[2J");  // as if the terminal had lost its contents
  ASSERT_TRUE(run.WaitForMainMenu());
  ExpectScreen(run, kMainMenu);
}

TEST(TerminalTest, SigtermPutsTheTerminalBackAndEndsBySignal) {
  Savings run;
  ASSERT_TRUE(run.WaitForMainMenu());
  run.session.Signal(SIGTERM);
  std::optional<int> status = run.session.WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM);
  EXPECT_TRUE(run.ModesPutBack());
  EXPECT_TRUE(run.screen().cursor_visible());
  EXPECT_EQ(run.screen().RowText(1, 19, 20), "  ");    // the graphics are gone
  EXPECT_EQ(run.Model(3, 24, 27), kMainMenu[0].utf8);  // the text stays
}

TEST(TerminalTest, SighupPutsTheTerminalBack) {
  Savings run;
  ASSERT_TRUE(run.WaitForMainMenu());
  run.session.Signal(SIGHUP);
  std::optional<int> status = run.session.WaitExit();
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGHUP);
  EXPECT_TRUE(run.ModesPutBack());
}

// Stopped by SIGTSTP (as a job of a shell) or by SIGSTOP from outside; while
// it is stopped the shell puts its own modes back, and SIGCONT must bring
// raw mode back before the next key is read.
TEST(TerminalTest, ContinuedAfterAStopTheTerminalIsRawAgain) {
  struct {
    int signal_number;
    const char* name;
  } const stops[] = {{SIGTSTP, "SIGTSTP"}, {SIGSTOP, "SIGSTOP"}};
  for (const auto& [stop, name] : stops) {
    PtySession::Options options;
    options.as_job = stop == SIGTSTP;
    Savings run(options);
    ASSERT_TRUE(run.WaitForMainMenu()) << name;
    const termios raw = run.session.Modes();
    ASSERT_FALSE(SameModes(raw, run.session.initial_modes()));
    run.session.Signal(stop);
    ASSERT_TRUE(run.session.PumpUntil([&] { return ProcessState(run.session.pid()) == 'T'; }))
        << name << " did not stop the program";
    run.session.SetModes(run.session.initial_modes());
    run.session.Signal(SIGCONT);
    EXPECT_TRUE(run.session.PumpUntil([&] { return SameModes(run.session.Modes(), raw); }))
        << "not raw after " << name << " and SIGCONT";
    run.session.Type("1");
    EXPECT_TRUE(WaitForMenu(run, kPeriodMenus[0])) << name;
    run.session.Type("\x7f");
    EXPECT_EQ(Exited(run.session.WaitExit()), 0) << name;
    EXPECT_TRUE(run.ModesPutBack()) << name;
  }
}

TEST(TerminalTest, RedirectedInputDrivesTheProgramWhileTheScreenStaysOnTheTerminal) {
  char path[] = "/tmp/savings-keys-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  // 1 opens the annual menu; the end of the file ends the program as
  // EndProgram does, without clearing.
  ASSERT_EQ(write(fd, "1", 1), 1);
  close(fd);
  PtySession::Options options;
  options.stdin_file = path;
  Savings run(options);
  EXPECT_EQ(Exited(run.session.WaitExit()), 0);
  unlink(path);
  ExpectScreen(run, kPeriodMenus[0]);
  EXPECT_EQ(run.screen().RowText(1, 19, 20), "  ");
  EXPECT_TRUE(run.ModesPutBack());
}

}  // namespace
}  // namespace savings
