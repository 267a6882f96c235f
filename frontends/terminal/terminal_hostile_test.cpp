// build/savings on a pseudo-terminal under hostile conditions: a resize in
// the middle of an entry, standard output closed or a broken pipe, locales
// that are not UTF-8, keys arriving faster than they are drawn, a long paste
// into an entry, an error report that must outlive the program, no room
// left for the signal pipe, and the closing prompt's pause and its
// discarding of keys typed ahead.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "console/shift_jis.h"
#include "frontends/terminal/testing/savings_run.h"
#include "testing/temp_folder.h"

namespace savings {
namespace {

using namespace std::chrono_literals;
using Output = PtySession::Options::Output;

struct Savings : SavingsRun {
  using SavingsRun::SavingsRun;
  // The annual final-amount screen, waiting for the principal at row 6.
  bool OpenAnnualFinalAmount() {
    if (!WaitForMainMenu()) return false;
    session.Type("11");
    return WaitForText(6, "元金はいくらですか");
  }
};

PtySession::Options WithOutput(Output output) {
  PtySession::Options options;
  options.output = output;
  return options;
}

// At a result: a space brings up the command bar's guide, and "9" is refused
// there with a bell. Output keeps its order, so once that bell is in, any
// bell the keys before it rang is in too. False when no new bell came.
bool BellAfterTheGuide(Savings& run) {
  int bells = run.screen().bells();
  run.session.Type(" 9");
  return run.session.PumpUntil([&] { return run.screen().bells() > bells; });
}

// 1000 yen at 5 % for 10 years, compounded yearly.
constexpr char kFinalAmountResult[] = "1,629円になります";

TEST(TerminalHostileTest, ResizeInTheMiddleOfAnEntryLosesNothing) {
  Savings run;
  ASSERT_TRUE(run.OpenAnnualFinalAmount());
  run.session.Type("10");
  ASSERT_TRUE(run.WaitForText(6, "10"));
  run.session.Resize(30, 100);
  run.screen().Feed("\x1b[H\x1b[2J");  // as if the terminal had lost its contents
  // Redrawn whole, the entry after its prompt (the row may come in two reads).
  ASSERT_TRUE(run.WaitForText(6, "元金はいくらですか"));
  EXPECT_TRUE(run.WaitForText(6, "10")) << run.screen().RowText(6);
  run.session.Type("00\r5\r10\r");
  ASSERT_TRUE(run.WaitForText(17, kFinalAmountResult)) << run.screen().RowText(17);
  EXPECT_NE(run.screen().RowText(6).find("1,000"), std::string::npos) << run.screen().RowText(6);
  EXPECT_EQ(run.screen().bells(), 0);
}

TEST(TerminalHostileTest, KeysTypedFasterThanTheyAreDrawnKeepTheirOrder) {
  Savings run;
  ASSERT_TRUE(run.WaitForMainMenu());
  // Ten calculations in one write, each principal different: a lost or
  // reordered key would change a principal or leave a field waiting. The
  // command bar's key 1 leads to the annual menu again.
  std::string keys = "1";
  for (int i = 1; i <= 10; ++i) keys += "1" + std::to_string(1000 + i) + "\r5\r10\r 1";
  keys += "12000\r5\r10\r";
  run.session.Type(keys);
  ASSERT_TRUE(run.WaitForText(17, "3,258円になります")) << run.screen().RowText(17);
  EXPECT_NE(run.screen().RowText(13).find("2,000円 を"), std::string::npos);
  EXPECT_TRUE(BellAfterTheGuide(run));
  EXPECT_EQ(run.screen().bells(), 1);
}

TEST(TerminalHostileTest, PasteOfAThousandBytesIntoAnEntry) {
  Savings run;
  ASSERT_TRUE(run.OpenAnnualFinalAmount());
  // 1000 bytes: the entry takes 255 of them and beeps at each of the 745
  // others; what follows the paste in the same write is all taken.
  std::string paste = "1000." + std::string(995, '0');
  run.session.Type(paste + "\r5\r10\r");
  // A thousand keys, each drawn: seconds under the sanitizers on a busy
  // machine.
  ASSERT_TRUE(run.WaitForText(17, kFinalAmountResult, 60s)) << run.screen().RowText(17);
  EXPECT_TRUE(run.session.PumpUntil([&] { return run.screen().bells() >= 745; }));
  EXPECT_TRUE(BellAfterTheGuide(run));
  EXPECT_EQ(run.screen().bells(), 746);
  EXPECT_NE(run.screen().RowText(6).find("1,000"), std::string::npos) << run.screen().RowText(6);
}

// An overflow in the formula: 1000 yen at 99999 % for 99999 years.
void TypeOverflow(Savings& run) {
  ASSERT_TRUE(run.OpenAnnualFinalAmount());
  run.session.Type("1000\r99999\r99999\r");
}

TEST(TerminalHostileTest, OverflowReportStaysOnTheScreenAfterTheEnd) {
  Savings run;
  TypeOverflow(run);
  ASSERT_TRUE(run.WaitForText(13, "何かキーを押してください")) << run.screen().RowText(13);
  ASSERT_TRUE(run.WaitForKeyWait());  // past the pause
  run.session.Type("x");
  EXPECT_EQ(Exited(run.session.WaitExit()), 0);
  VtermScreen& s = run.screen();
  // The report begins with a line break where the program's cursor stood:
  // column 1 of the row under the last entry (row 8).
  EXPECT_EQ(s.ModelText(10, 1, 39), "計算結果がオーバーフローしました(ERR=6)");
  EXPECT_EQ(s.RowText(11, 1, 26), "module=PELOR    at address");
  EXPECT_EQ(s.ModelText(13, 1, 24), "何かキーを押してください");
  EXPECT_EQ(s.ModelText(6, 20, 45), "元金はいくらですか........");  // the screen stays
  EXPECT_TRUE(run.ModesPutBack());
  EXPECT_TRUE(s.cursor_visible());
  EXPECT_EQ(s.cursor_row(), 14);
  EXPECT_EQ(s.cursor_column(), 1);
  EXPECT_EQ(s.RowText(1, 13, 14), "  ");  // the frame is gone
}

// Keys typed ahead of the closing prompt are discarded: the program still
// waits for a key after the pause, and the next key ends it.
TEST(TerminalHostileTest, KeysTypedAheadOfTheClosingPromptAreDiscarded) {
  Savings run;
  ASSERT_TRUE(run.OpenAnnualFinalAmount());
  run.session.Type("1000\r99999\r99999\rx");  // the overflow, and "x" typed ahead
  ASSERT_TRUE(run.WaitForText(13, "何かキーを押してください")) << run.screen().RowText(13);
  ASSERT_TRUE(run.WaitForKeyWait()) << "the program did not wait for a key after the pause";
  run.session.Type("y");
  EXPECT_EQ(Exited(run.session.WaitExit()), 0);
  EXPECT_TRUE(run.ModesPutBack());
}

// The closing prompt pauses before it reads a key (in a wait of its own that
// does not read the terminal, for about 200 ms), and a key typed during the
// pause is discarded.
TEST(TerminalHostileTest, TheClosingPromptPausesAndDropsAKeyTypedMeanwhile) {
  Savings run;
  TypeOverflow(run);
  ASSERT_TRUE(run.WaitForText(13, "何かキーを押してください")) << run.screen().RowText(13);
  const auto shown = std::chrono::steady_clock::now();
  ASSERT_TRUE(run.session.PumpUntil([&] { return run.Pausing(); }, 1s)) << "no pause";
  run.session.Type("x");
  EXPECT_TRUE(run.Pausing()) << "the pause ended before the key was typed";
  ASSERT_TRUE(run.WaitForKeyWait());
  EXPECT_GE(std::chrono::steady_clock::now() - shown, 100ms) << "a pause far shorter than 200 ms";
  run.session.Type("y");
  EXPECT_EQ(Exited(run.session.WaitExit()), 0);
  EXPECT_TRUE(run.ModesPutBack());
}

TEST(TerminalHostileTest, StandardOutputToAFileGetsTheReport) {
  char path[] = "/tmp/savings-output-XXXXXX";
  close(mkstemp(path));
  PtySession::Options options = WithOutput(Output::kFile);
  options.stdout_file = path;
  Savings run(options);
  TypeOverflow(run);  // no prompt: output is not the console
  EXPECT_EQ(Exited(run.session.WaitExit()), 0);
  std::ifstream file(path, std::ios::binary);
  std::string report((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  unlink(path);
  const std::string first_lines =
      "\r\n計算結果がオーバーフローしました(ERR=6)\r\nmodule=PELOR    at address ";
  EXPECT_EQ(report.substr(0, first_lines.size()), first_lines) << report;
  EXPECT_EQ(report.size(), first_lines.size() + 11) << report;  // SSSS:OOOO, CR LF
  EXPECT_EQ(report.find('\x1b'), std::string::npos);            // the screen stays on the terminal
  EXPECT_NE(run.screen().RowText(6).find("元金はいくらですか"), std::string::npos);
  EXPECT_TRUE(run.ModesPutBack());
}

TEST(TerminalHostileTest, StandardOutputClosed) {
  Savings run(WithOutput(Output::kClosed));
  TypeOverflow(run);
  EXPECT_EQ(Exited(run.session.WaitExit()), 0);
  EXPECT_TRUE(run.ModesPutBack());
  EXPECT_TRUE(run.screen().cursor_visible());
}

// Without its signal pipe a SIGTERM could not put the terminal back: the
// program says so and ends before it changes anything. Not built under the
// sanitizers: their runtime makes a pipe of its own to check memory before it
// reads it, which the same limit refuses, and then reports a false fault; the
// plain build runs this test.
#if !defined(__SANITIZE_ADDRESS__)
TEST(TerminalHostileTest, NoRoomForTheSignalPipeEndsWithAMessage) {
  PtySession::Options options;
  options.open_files_limit = 4;
  Savings run(options);
  EXPECT_TRUE(run.session.PumpUntil([&] {
    return run.session.output().find("savings: cannot make the signal pipe") != std::string::npos;
  })) << run.session.output();
  EXPECT_EQ(Exited(run.session.WaitExit()), 1);
  EXPECT_TRUE(run.ModesPutBack());
  EXPECT_EQ(run.screen().RowText(17).find("処理番号"), std::string::npos);
}
#endif

TEST(TerminalHostileTest, BrokenPipeOnStandardOutput) {
  Savings run(WithOutput(Output::kBrokenPipe));
  TypeOverflow(run);  // the report goes to standard output: a pipe nobody reads
  EXPECT_EQ(Exited(run.session.WaitExit()), 0);
  EXPECT_TRUE(run.ModesPutBack());
  EXPECT_TRUE(run.screen().cursor_visible());
}

// Standard input, output or error closed when the program starts: a
// descriptor it opened itself must not take their place, and an input that
// is closed ends the session as the end of a redirected input does.
TEST(TerminalHostileTest, ClosedStandardDescriptorsEndAsTheEndOfInputDoes) {
  const std::vector<int> cases[] = {{STDIN_FILENO}, {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}};
  for (const std::vector<int>& closed : cases) {
    PtySession::Options options;
    options.closed = closed;
    Savings run(options);
    EXPECT_EQ(Exited(run.session.WaitExit()), 0) << closed.size() << " closed";
    EXPECT_TRUE(run.ModesPutBack()) << closed.size() << " closed";
    EXPECT_TRUE(run.screen().cursor_visible()) << closed.size() << " closed";
    EXPECT_NE(run.screen().RowText(17).find("処理番号"), std::string::npos)
        << closed.size() << " closed";
  }
}

// Whether the program is blocked with output unread, and not in its wait
// for a key: a terminal that has stopped reading holds it up.
bool Stalled(Savings& run) {
  return run.session.unread() > 0 && ProcessState(run.session.pid()) == 'S' && !run.WaitingForKey();
}

// A terminal that reads nothing more: resizes make the program redraw the
// whole screen until its writes can go no further. Each resize waits until
// the program has begun its redraw (more than the byte its signal handler
// writes), so that on a busy machine resizes sent faster than the program
// wakes do not merge into one.
bool StallTheTerminal(Savings& run) {
  for (int i = 0; i < 400; ++i) {
    const long long written = BytesWritten(run.session.pid());
    if (written < 0) return false;
    run.session.Resize(26 - i % 2, 80);  // a new size each time, or no SIGWINCH
    if (!run.session.WaitUnread([&] {
          return Stalled(run) ||
                 (BytesWritten(run.session.pid()) > written + 16 && run.WaitingForKey());
        }))
      return false;
    if (Stalled(run)) return true;
  }
  return false;
}

// Every signal whose default action ends a process (signal(7)), but
// SIGKILL, which cannot be caught, SIGPIPE, which the program ignores, and
// the faults of the program's own.
std::vector<int> EndingSignals() {
  return {SIGINT,    SIGQUIT, SIGTERM, SIGHUP, SIGALRM,   SIGUSR1,  SIGUSR2,      SIGXCPU, SIGXFSZ,
          SIGVTALRM, SIGPROF, SIGIO,   SIGPWR, SIGSTKFLT, SIGRTMIN, SIGRTMIN + 1, SIGRTMAX};
}

// The signals that end the program put the terminal back and end it by the
// same signal, within a second even while the terminal reads no output:
// every signal whose default action ends a process (signal(7)), but
// SIGKILL, which cannot be caught, SIGPIPE, which the program ignores, and
// the faults of the program's own.
TEST(TerminalHostileTest, EndingSignalsPutTheTerminalBackEvenWhenItHasStalled) {
  rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);  // SIGQUIT leaves no core file behind
  for (int signal_number : EndingSignals()) {
    for (bool stalled : {false, true}) {
      std::string name = std::string(strsignal(signal_number)) + (stalled ? ", stalled" : "");
      Savings run;
      ASSERT_TRUE(run.WaitForMainMenu()) << name;
      if (stalled) {
        ASSERT_TRUE(StallTheTerminal(run)) << name;
      }
      run.session.Signal(signal_number);
      std::optional<int> status = stalled ? run.session.WaitExitUnread(1s) : run.session.WaitExit();
      ASSERT_TRUE(status.has_value()) << name << ": still running";
      EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal_number) << name;
      EXPECT_TRUE(run.ModesPutBack()) << name;
      if (stalled) continue;  // what it wrote last is still in the terminal's queue
      EXPECT_TRUE(run.screen().cursor_visible()) << name;
      EXPECT_EQ(run.screen().RowText(1, 19, 20), "  ") << name;  // the graphics are gone
    }
  }
}

// Started with SIGINT and SIGQUIT ignored, as a shell without job control
// starts a program in the background, the program leaves them ignored; so
// with every other signal it handles but SIGTERM and SIGHUP, which end it
// even so.
TEST(TerminalHostileTest, SignalsIgnoredAtTheStartStayIgnored) {
  PtySession::Options options;
  for (int signal_number : EndingSignals())
    if (signal_number != SIGTERM && signal_number != SIGHUP)
      options.ignored.push_back(signal_number);
  Savings run(options);
  ASSERT_TRUE(run.WaitForMainMenu());
  for (int signal_number : options.ignored) run.session.Signal(signal_number);
  run.session.Type("1");  // read after every signal
  EXPECT_TRUE(run.WaitForText(5, "１年複利："));
  run.session.Type("0");
  ASSERT_TRUE(run.WaitForMainMenu());
  run.session.Type("0");
  EXPECT_EQ(Exited(run.session.WaitExit()), 0);
  EXPECT_TRUE(run.ModesPutBack());
}

// SIGTERM and SIGHUP ignored at the start end the program all the same,
// the terminal put back.
TEST(TerminalHostileTest, TermAndHangUpIgnoredAtTheStartStillEndIt) {
  for (int signal_number : {SIGTERM, SIGHUP}) {
    PtySession::Options options;
    options.ignored = {signal_number};
    Savings run(options);
    ASSERT_TRUE(run.WaitForMainMenu()) << strsignal(signal_number);
    run.session.Signal(signal_number);
    std::optional<int> status = run.session.WaitExit();
    ASSERT_TRUE(status.has_value()) << strsignal(signal_number);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signal_number)
        << strsignal(signal_number);
    EXPECT_TRUE(run.ModesPutBack()) << strsignal(signal_number);
  }
}

// Stopped by SIGTSTP from outside, the program leaves the terminal as it
// found it for the shell; continued, it is raw again and redraws.
TEST(TerminalHostileTest, StopPutsTheTerminalBackBeforeStopping) {
  PtySession::Options options;
  options.as_job = true;
  Savings run(options);
  ASSERT_TRUE(run.WaitForMainMenu());
  const termios raw = run.session.Modes();
  run.session.Signal(SIGTSTP);
  ASSERT_TRUE(run.session.PumpUntil([&] { return ProcessState(run.session.pid()) == 'T'; }));
  run.session.PumpFor(0ms);
  EXPECT_TRUE(run.ModesPutBack());
  EXPECT_TRUE(run.session.PumpUntil([&] { return run.screen().cursor_visible(); }));
  run.screen().Feed("\x1b[H\x1b[2J");  // the shell's own output meanwhile
  run.session.Signal(SIGCONT);
  EXPECT_TRUE(run.session.PumpUntil([&] { return SameModes(run.session.Modes(), raw); }));
  EXPECT_TRUE(run.WaitForMainMenu());
  run.session.Type("0");
  EXPECT_EQ(Exited(run.session.WaitExit()), 0);
  EXPECT_TRUE(run.ModesPutBack());
}

// A terminal that cannot move its cursor (or none named) is told so in one
// line, and nothing is drawn.
TEST(TerminalHostileTest, DumbOrUnnamedTerminalIsRefusedInOneLine) {
  const std::optional<std::string> terms[] = {"dumb", std::nullopt, ""};
  for (const std::optional<std::string>& term : terms) {
    std::string name = term ? "TERM=" + *term : "TERM unset";
    PtySession::Options options;
    options.term = term;
    Savings run(options);
    EXPECT_EQ(Exited(run.session.WaitExit()), 1) << name;
    const std::string& output = run.session.output();
    EXPECT_NE(output.find("savings: the screens need a terminal that understands cursor movement"),
              std::string::npos)
        << name << ": " << output;
    EXPECT_EQ(output.find('\x1b'), std::string::npos) << name << ": " << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << name << ": " << output;
    EXPECT_TRUE(run.ModesPutBack()) << name;
  }
}

// Keys typed while the terminal is too small wait for it to grow, up to a
// bound: the rest are dropped with the bell. A paste much longer than that
// keeps its beginning.
TEST(TerminalHostileTest, KeysHeldWhileTooSmallAreBounded) {
  PtySession::Options options;
  options.rows = 20;
  options.columns = 70;
  Savings run(options);
  ASSERT_TRUE(run.WaitForText(2, "80x24"));
  run.session.Type("1" + std::string(20000, 'x'));
  EXPECT_TRUE(run.session.PumpUntil([&] { return run.screen().bells() > 0; }));
  EXPECT_NE(run.screen().RowText(2).find("80x24"), std::string::npos);
  run.session.Resize(25, 80);
  EXPECT_TRUE(run.WaitForText(5, "１年複利："));  // the annual menu: the held "1"
}

// Locales made for these tests with localedef, in a folder of their own.
class LocaleTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = std::make_unique<TempFolder>("savings-locales");
    MakeLocale(folder_->path(), "SHIFT_JIS", "ja_JP", "ja_JP.SJIS");
    MakeLocale(folder_->path(), "ISO-8859-1", "en_US", "en_US.ISO-8859-1");
  }
  static void TearDownTestSuite() { folder_.reset(); }

  static PtySession::Options In(const char* lang) {
    PtySession::Options options;
    options.lang = lang;
    options.locale_path = folder_->path();
    return options;
  }
  static bool Made(const char* name) { return std::filesystem::exists(folder_->File(name)); }

  static std::unique_ptr<TempFolder> folder_;
};
std::unique_ptr<TempFolder> LocaleTest::folder_;

TEST_F(LocaleTest, ShiftJisLocaleGetsShiftJisOutput) {
  ASSERT_TRUE(Made("ja_JP.SJIS"));
  Savings run(In("ja_JP.SJIS"));
  std::string menu = Utf8ToSjis("処理番号を選択して下さい");
  ASSERT_TRUE(
      run.session.PumpUntil([&] { return run.session.output().find(menu) != std::string::npos; }));
  // Typed text arrives in Shift-JIS too: "あ" is two keys, two bells.
  run.session.Type(Utf8ToSjis("あ"));
  EXPECT_TRUE(run.session.PumpUntil([&] { return run.screen().bells() == 2; }));
  EXPECT_EQ(run.session.output().find("処理番号"), std::string::npos);  // no UTF-8
  run.session.Type("0");
  EXPECT_EQ(Exited(run.session.WaitExit()), 0);
  EXPECT_TRUE(run.ModesPutBack());
}

TEST_F(LocaleTest, OtherLocaleGetsAMessageThenGoesOnInUtf8) {
  ASSERT_TRUE(Made("en_US.ISO-8859-1"));
  Savings run(In("en_US.ISO-8859-1"));
  ASSERT_TRUE(run.WaitForText(1, "ISO-8859-1")) << run.screen().RowText(1);
  ASSERT_TRUE(run.WaitForKeyWait());
  EXPECT_EQ(run.screen().RowText(17).find("処理番号"), std::string::npos);  // it waits
  run.session.Type("0");  // any key goes on; this one is not taken by the menu
  ASSERT_TRUE(run.WaitForMainMenu());
  run.session.Type("0");
  EXPECT_EQ(Exited(run.session.WaitExit()), 0);
  EXPECT_TRUE(run.ModesPutBack());
}

}  // namespace
}  // namespace savings
