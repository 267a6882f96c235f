// The shared test helpers themselves: a child's environment, folder, files
// and signals as set up, its exit codes when it cannot start, the end of a
// child left running, and a temporary folder removed with what it holds.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/run_process.h"
#include "testing/temp_folder.h"

namespace savings {
namespace {

using std::chrono::seconds;

// Runs real programs, mostly small shell scripts, through the helpers and compares their output,
// exit codes and wait statuses with what the setup asked for. The child process tests change this
// process's own environment or signal state first, so that a setting the helper failed to reset
// would show up in the child. The remaining tests cover captured output without a terminal and the
// lifetime of a temporary folder.
TEST(ChildProcessTest, EnvironmentFolderAndFilesAsSetUp) {
  TempFolder folder("testing_test");
  std::ofstream(folder.File("in")) << "typed\n";
  // Set here so that the child would inherit it and print "still here" if unset had no effect.
  setenv("SAVINGS_TESTING_GONE", "still here", 1);
  ChildSetup setup;
  setup.argv = {"/bin/sh", "-c",
                "read line; echo \"$line ${SAVINGS_TESTING_SET} ${SAVINGS_TESTING_GONE:-gone} "
                "$(pwd)\"; echo oops >&2; exit 3"};
  setup.unset = {"SAVINGS_TESTING_GONE"};
  // The value itself contains "=", so the script must print a=b whole.
  setup.set = {"SAVINGS_TESTING_SET=a=b"};
  setup.folder = folder.path();
  setup.stdin_file = folder.File("in");
  setup.stdout_file = folder.File("out");
  setup.stderr_file = folder.File("err");
  ChildProcess child(setup);
  EXPECT_EQ(child.ExitCodeWithin(seconds(10)), 3);
  EXPECT_EQ(folder.Read("out"), "typed a=b gone " + folder.path() + "\n");
  EXPECT_EQ(folder.Read("err"), "oops\n");
  unsetenv("SAVINGS_TESTING_GONE");
}

TEST(ChildProcessTest, A126WhenAFileCannotBeOpenedA127WhenTheProgramCannotRun) {
  ChildSetup no_input;
  no_input.argv = {"/bin/true"};
  no_input.stdin_file = "/nonexistent/input";
  // The temporary child lives until the end of the full expression, so its destructor runs only
  // after the wait has returned.
  EXPECT_EQ(ChildProcess(no_input).ExitCodeWithin(seconds(10)), 126);
  ChildSetup no_program;
  no_program.argv = {"/nonexistent/program"};
  EXPECT_EQ(ChildProcess(no_program).ExitCodeWithin(seconds(10)), 127);
}

TEST(ChildProcessTest, ARunningChildIsEndedAndReaped) {
  ChildSetup setup;
  setup.argv = {"sleep", "60"};
  ChildProcess child(setup);
  ASSERT_TRUE(child.started());
  EXPECT_TRUE(child.Running());
  EXPECT_FALSE(child.WaitExit(std::chrono::milliseconds(20)).has_value());
  std::optional<int> status = child.Terminate();
  ASSERT_TRUE(status.has_value());
  // sleep leaves SIGTERM at its default action, so the status records a signal and not an exit
  // code.
  EXPECT_TRUE(WIFSIGNALED(*status));
  EXPECT_EQ(WTERMSIG(*status), SIGTERM);
  EXPECT_FALSE(child.Running());
}

// A child meets default signal actions and no blocked signal, whatever this
// test process inherited (CI may start it with SIGINT ignored), except the
// signals it is asked to start with ignored.
TEST(ChildProcessTest, SignalsStartAtTheirDefaultsUnlessAskedToBeIgnored) {
  // The first two cases undo what the child would inherit: SIGINT ignored and SIGUSR1 blocked. The
  // third asks for SIGINT to stay ignored, so the shell outlives its own signal and reaches exit
  // 3.
  struct Case {
    int sent;
    std::vector<int> ignored;
    bool ends_it;
  } cases[] = {{SIGINT, {}, true}, {SIGUSR1, {}, true}, {SIGINT, {SIGINT}, false}};
  struct sigaction ignore = {};
  struct sigaction old_int = {};
  ignore.sa_handler = SIG_IGN;
  // Ignored signals and the signal mask both pass through fork and exec, so changing them here
  // stands in for an unusual parent.
  sigaction(SIGINT, &ignore, &old_int);
  sigset_t usr1, old_mask;
  sigemptyset(&usr1);
  sigaddset(&usr1, SIGUSR1);
  sigprocmask(SIG_BLOCK, &usr1, &old_mask);
  for (const Case& c : cases) {
    ChildSetup setup;
    // The shell signals itself through $$, and exit 3 is reached only if it survives.
    setup.argv = {"/bin/sh", "-c", "kill -" + std::to_string(c.sent) + " $$; exit 3"};
    setup.ignored = c.ignored;
    ChildProcess child(setup);
    std::optional<int> status = child.WaitExit(seconds(10));
    ASSERT_TRUE(status.has_value()) << strsignal(c.sent);
    if (c.ends_it) {
      EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.sent) << strsignal(c.sent);
    } else {
      EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 3) << strsignal(c.sent);
    }
  }
  // Children started later from this process would otherwise inherit the changed mask and action.
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  sigaction(SIGINT, &old_int, nullptr);
}

TEST(RunProcessTest, OutputErrorAndExitCodeWithoutATerminal) {
  // tty looks at standard input, here /dev/null, and prints its answer to standard output; exit 4
  // then replaces its own status.
  ProcessResult run = RunProcess({"/bin/sh", "-c", "echo out; echo err >&2; tty; exit 4"});
  EXPECT_EQ(run.exit_code, 4);
  EXPECT_EQ(run.out, "out\nnot a tty\n");
  EXPECT_EQ(run.err, "err\n");
}

TEST(TempFolderTest, RemovedWithWhatItHolds) {
  // Declared outside the block so that the path can still be checked once the folder object is
  // gone.
  std::string path;
  {
    TempFolder folder("testing_test");
    path = folder.path();
    ASSERT_TRUE(std::filesystem::is_directory(path));
    std::filesystem::create_directories(folder.File("a/b"));
    std::ofstream(folder.File("a/b/c")) << "x";
    EXPECT_EQ(folder.Read("a/b/c"), "x");
    EXPECT_EQ(folder.Read("missing"), "");
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  // Both folders exist at once under the same prefix, so only the generated suffix can tell them
  // apart.
  TempFolder one("testing_test"), two("testing_test");
  EXPECT_NE(one.path(), two.path());
}

}  // namespace
}  // namespace savings
