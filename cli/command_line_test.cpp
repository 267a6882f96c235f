// The ways into build/savings and build/savings-window beside the screens,
// through the real executables with no terminal: --help and --version, the
// usage errors, and the one line a session without a terminal writes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/run_process.h"
#include "testing/temp_folder.h"

namespace savings {
namespace {

namespace fs = std::filesystem;

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(CommandLine, HelpAndVersionExitZero) {
  struct Case {
    const char* exe;
    std::vector<std::string> args;
    const char* starts;
  };
  const Case cases[] = {
      {SAVINGS_EXE, {"--help"}, "usage: savings "},
      {SAVINGS_EXE, {"-h"}, "usage: savings "},
      {SAVINGS_EXE, {"--version"}, "savings 1.0.0\n"},
      // In a subcommand help comes first, whatever else is given.
      {SAVINGS_EXE, {"calc", "--help"}, "usage: savings "},
      {SAVINGS_EXE, {"calc", "-h"}, "usage: savings "},
      {SAVINGS_EXE, {"calc", "final", "--help", "extra"}, "usage: savings "},
      {SAVINGS_EXE, {"replay", "--help"}, "usage: savings "},
      {SAVINGS_EXE, {"replay", "-h", "extra"}, "usage: savings "},
      {SAVINGS_EXE, {"plan", "--help"}, "usage: savings plan "},
      {SAVINGS_EXE, {"plan", "-h"}, "usage: savings plan "},
      {SAVINGS_EXE, {"plan", "rate", "-h", "extra"}, "usage: savings plan "},
      {SAVINGS_WINDOW, {"--help"}, "usage: savings-window "},
      {SAVINGS_WINDOW, {"-h"}, "usage: savings-window "},
      {SAVINGS_WINDOW, {"--version"}, "savings-window 1.0.0\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv{c.exe};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    std::string name = std::string(c.exe) + " " + c.args[0];
    ProcessResult run = RunProcess(argv);
    EXPECT_EQ(run.exit_code, 0) << name;
    EXPECT_EQ(run.out.rfind(c.starts, 0), 0u) << name << ": " << run.out;
    EXPECT_EQ(run.err, "") << name;
  }
  // The help names every form and every calc option; its first lines, the
  // synopsis, every command.
  std::string help = RunProcess({SAVINGS_EXE, "--help"}).out;
  EXPECT_EQ(help.substr(0, help.find("\n\n") + 1),
            "usage: savings                  the calculator's screens in this terminal\n"
            "       savings -h | --help | --version\n"
            "       savings calc WHAT [--annual | --half-year | --monthly] [--json] [--table] "
            "ENTRIES\n"
            "       savings plan final|principal|deposit|rate|years [OPTIONS]\n"
            "       savings plan --batch [FILE|-] [--output FILE] [--jobs N] [--quiet]\n"
            "       savings replay FILE [--lf-is-return] [--png PICTURE]\n");
  for (const char* word :
       {"calc WHAT", "replay FILE", "--png", "--annual", "--half-year", "--monthly", "--json",
        "--table", "--principal", "--rate", "--years", "--final", "3E-1"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
}

// Each usage error: exit 2, nothing on stdout, one line naming what was
// wrong, then the usage.
TEST(CommandLine, UsageErrorsNameTheirCauseAndExitTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* line;
    const char* exe = SAVINGS_EXE;
  };
  const Case cases[] = {
      {{"--fullscreen"}, "savings-window: --fullscreen: unknown option", SAVINGS_WINDOW},
      {{"--help", "extra"}, "savings-window: extra: unexpected argument", SAVINGS_WINDOW},
      {{"-h", "extra"}, "savings-window: extra: unexpected argument", SAVINGS_WINDOW},
      {{"--version", "extra"}, "savings-window: extra: unexpected argument", SAVINGS_WINDOW},
      {{"keys"}, "savings-window: keys: unexpected argument", SAVINGS_WINDOW},
      {{"-\x1b[31m"}, "savings-window: -\\x1b[31m: unknown option", SAVINGS_WINDOW},
      // A C1 control (CSI) too, under this UTF-8 locale.
      {{std::string("-\xc2\x9b") + "31m"},
       "savings-window: -\\xc2\\x9b31m: unknown option",
       SAVINGS_WINDOW},
      {{"--bogus"}, "savings: --bogus: unknown option"},
      {{"-x"}, "savings: -x: unknown option"},
      {{"frobnicate"}, "savings: frobnicate: unknown command"},
      {{"--version", "extra"}, "savings: extra: unexpected argument"},
      {{"--help", "extra"}, "savings: extra: unexpected argument"},
      {{"-h", "extra"}, "savings: extra: unexpected argument"},
      {{"-h", "calc"}, "savings: calc: unexpected argument"},
      // Control bytes of an argument are shown escaped.
      {{"--\x1b]0;title\x07"}, "savings: --\\x1b]0;title\\x07: unknown option"},
      {{"x\x1b[2J\r\xc2\x9b"}, "savings: x\\x1b[2J\\x0d\\xc2\\x9b: unknown command"},
      {{"calc", "final", "--json=1", "--principal", "1", "--rate", "5", "--years", "1"},
       "savings: --json: takes no text"},
      {{"replay", "keys", "--lf-is-return=yes"}, "savings: --lf-is-return: takes no text"},
      {{"replay", "keys", "--png", "p.png", "extra"}, "savings: extra: unexpected argument"},
      {{"replay", "--lf-is-return"}, "savings: replay needs FILE"},
      {{"calc"}, "savings: calc needs WHAT: final, rate, principal or years"},
      {{"calc", "interest", "--principal", "1"}, "savings: interest: unknown WHAT"},
      {{"calc", "final", "--principal", "1000", "--rate", "5"},
       "savings: calc final needs --years"},
      {{"calc", "rate", "--principal", "1", "--years", "1", "--final", "2", "--rate", "5"},
       "savings: --rate is what calc rate computes"},
      {{"calc", "final", "--rate", "5", "--rate", "6", "--principal", "1", "--years", "1"},
       "savings: --rate is given twice"},
      {{"calc", "final", "--annual", "--monthly", "--principal", "1", "--rate", "5", "--years",
        "1"},
       "savings: give one period: --annual, --half-year or --monthly"},
      {{"calc", "years", "--table", "--principal", "1", "--rate", "5", "--final", "2"},
       "savings: --table goes with calc final"},
      {{"calc", "final", "--principal", "1", "--years", "1", "--rate"},
       "savings: --rate: needs a text"},
      {{"calc", "final", "--principal", "1", "--rate", "5", "--years", "1", "--percent"},
       "savings: --percent: unknown option"},
      {{"calc", "final", "principal", "--principal", "1", "--rate", "5", "--years", "1"},
       "savings: principal: unexpected argument"},
      {{"replay"}, "savings: replay needs FILE"},
      {{"replay", "a", "b"}, "savings: b: unexpected argument"},
      {{"replay", "keys", "--png"}, "savings: --png: needs a text"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv{c.exe};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    ProcessResult run = RunProcess(argv);
    std::string program = fs::path(c.exe).filename();
    EXPECT_EQ(run.exit_code, 2) << c.line;
    EXPECT_EQ(run.out, "") << c.line;
    EXPECT_EQ(FirstLine(run.err), c.line);
    EXPECT_NE(run.err.find("\nusage: " + program + " "), std::string::npos) << c.line;
    if (program == "savings") {
      EXPECT_NE(run.err.find("\n       savings plan final|"), std::string::npos) << c.line;
    }
  }
}

TEST(CommandLine, FullOutputIsAFailure) {
  // Looked at, not opened: an open for writing would make a plain file of
  // that name where the device is missing.
  if (!fs::is_character_file("/dev/full")) {
    const char* ci = std::getenv("CI");
    if (ci != nullptr && *ci != '\0') FAIL() << "no /dev/full to write to, and CI is set";
    GTEST_SKIP() << "no /dev/full here";
  }
  // RunProcess captures stdout, so the shell redirects it for this one case.
  ProcessResult run =
      RunProcess({"/bin/sh", "-c", std::string(SAVINGS_EXE) + " --help >/dev/full"});
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_EQ(run.err, "savings: cannot write standard output\n");
}

// With neither a terminal nor redirected output to show the screens on, the
// program runs as it would (here: the keys' error report on stdout, exit
// code 0) and says once on stderr where the screen can be seen.
TEST(CommandLine, NoTerminalSaysWhereTheScreenIs) {
  TempFolder folder("command_line_test");
  std::string keys_file = folder.File("no_terminal_keys");
  // Annual final amount; the rate typed as 5.5 and a full-width percent sign.
  std::ofstream(keys_file, std::ios::binary) << "111000\r5.5\x81\x93\r";
  ProcessResult run = RunProcess({SAVINGS_EXE}, InputFrom(keys_file));
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.err,
            "savings: no terminal, so the screen is not shown; `savings replay FILE` prints it "
            "for the keys in FILE\n");
  EXPECT_EQ(
      run.out.rfind("\r\n変数,式の型が一致しません(ERR=13)\r\nmodule=PELOR    at address ", 0), 0u)
      << run.out;
}

}  // namespace
}  // namespace savings
