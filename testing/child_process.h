// Starting a program as a test's child process, and waiting for it to end:
// the one way every test and measurement starts the programs and the tools
// they need (Xvfb, the executables under test). A pseudo-terminal's child
// (frontends/terminal/testing) sets up its terminal first, then calls
// ExecChild as well.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace savings {

struct ChildSetup {
  // The program and its arguments; a program named without a "/" is looked
  // up in PATH.
  std::vector<std::string> argv;
  // Names taken out of the environment, then NAME=VALUE entries put in.
  std::vector<std::string> unset;
  std::vector<std::string> set;
  // The working folder; empty: the test's own.
  std::string folder;
  // Files for standard input, output and error; empty: inherited.
  std::string stdin_file, stdout_file, stderr_file;
  // A session of its own, so that the child has no controlling terminal.
  bool new_session = false;
  // Signals the child starts with ignored. Every other signal starts with
  // its default action and none blocked, whatever the test was started
  // with (a shell without job control starts a background job with SIGINT
  // and SIGQUIT ignored, and a program keeps what it inherits).
  std::vector<int> ignored;
};

// In a child just forked: the session, signals, environment, folder and
// files, then the program. Never returns: exit code 126 when a file or the folder cannot
// be opened, 127 when the program cannot be run.
[[noreturn]] void ExecChild(const ChildSetup& setup);

// A running child. A child still running when this is destroyed is killed
// and reaped, so that no test leaves one behind.
class ChildProcess {
 public:
  explicit ChildProcess(const ChildSetup& setup);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();

  pid_t pid() const { return pid_; }
  bool started() const { return pid_ > 0; }
  // Whether it is still running; once it has ended its status is kept.
  bool Running();
  // The wait status once it has ended, waiting at most `timeout`; nullopt
  // while it still runs.
  std::optional<int> WaitExit(std::chrono::milliseconds timeout);
  // SIGTERM, then WaitExit.
  std::optional<int> Terminate(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // The exit code when it exits within `timeout`; else -1 (it is then
  // killed) or -2 when a signal ended it.
  int ExitCodeWithin(std::chrono::milliseconds timeout);
  // SIGKILL and reaped, unless it has ended already.
  void Kill();

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Checks `done` every few milliseconds until it holds, at most `timeout`;
// whether it held.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

// Whether a program of that name is in PATH.
bool Installed(const std::string& program);

}  // namespace savings
