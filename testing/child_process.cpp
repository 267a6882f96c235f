// fork and exec, and waitpid polled against a deadline.
#include "testing/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace savings {

namespace {

// Opens `path` onto descriptor `fd`, or ends the child with 126.
void Redirect(const std::string& path, int fd, int flags) {
  // An empty path keeps the descriptor inherited from the parent.
  if (path.empty()) return;
  int opened = open(path.c_str(), flags, 0600);
  // _exit skips the exit handlers and stdio buffers copied from the parent, which exit would run
  // and flush a second time.
  if (opened < 0 || dup2(opened, fd) < 0) _exit(126);
  // If open already returned `fd` itself, closing it would undo the redirection.
  if (opened != fd) close(opened);
}

// Default actions for every signal but those to be ignored, and an empty
// mask: what a program started from an interactive shell meets.
void ResetSignals(const std::vector<int>& ignored) {
  // Ignored signals and the signal mask both survive exec, so the new program would otherwise
  // inherit them from the test runner.
  for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
    if (signal_number == SIGKILL || signal_number == SIGSTOP) continue;
    bool ignore = std::find(ignored.begin(), ignored.end(), signal_number) != ignored.end();
    signal(signal_number, ignore ? SIG_IGN : SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace

// Runs in the forked child and does not return: 126 means the set-up failed, 127 that the program
// could not be started.
void ExecChild(const ChildSetup& setup) {
  if (setup.new_session) setsid();
  ResetSignals(setup.ignored);
  for (const std::string& name : setup.unset) unsetenv(name.c_str());
  for (const std::string& entry : setup.set) {
    // Splits at the first '=', so "A=b=c" sets A to "b=c".
    std::size_t equals = entry.find('=');
    if (equals == std::string::npos) _exit(126);
    setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
  }
  // Comes before the redirections, so their relative paths are resolved in the new folder.
  if (!setup.folder.empty() && chdir(setup.folder.c_str()) != 0) _exit(126);
  Redirect(setup.stdin_file, STDIN_FILENO, O_RDONLY);
  Redirect(setup.stdout_file, STDOUT_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
  Redirect(setup.stderr_file, STDERR_FILENO, O_WRONLY | O_CREAT | O_TRUNC);
  std::vector<char*> args;
  for (const std::string& arg : setup.argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  if (!args.empty() && args[0] != nullptr) execvp(args[0], args.data());
  _exit(127);
}

ChildProcess::ChildProcess(const ChildSetup& setup) {
  pid_ = fork();
  if (pid_ == 0) ExecChild(setup);
}

ChildProcess::~ChildProcess() { Kill(); }

bool ChildProcess::Running() {
  // Once a status is stored the child has been reaped, and its pid must not be waited for or
  // signalled again.
  if (pid_ <= 0 || status_) return false;
  int status = 0;
  if (waitpid(pid_, &status, WNOHANG) != pid_) return true;
  status_ = status;
  return false;
}

// Empty if the child is still running at the deadline; it is not killed here.
std::optional<int> ChildProcess::WaitExit(std::chrono::milliseconds timeout) {
  WaitUntil([this] { return !Running(); }, timeout);
  return status_;
}

std::optional<int> ChildProcess::Terminate(std::chrono::milliseconds timeout) {
  if (Running()) kill(pid_, SIGTERM);
  return WaitExit(timeout);
}

// Gives the child's own exit code, -1 if it had to be killed at the timeout, or -2 if a signal
// ended it.
int ChildProcess::ExitCodeWithin(std::chrono::milliseconds timeout) {
  std::optional<int> status = WaitExit(timeout);
  if (!status) {
    Kill();
    return -1;
  }
  return WIFEXITED(*status) ? WEXITSTATUS(*status) : -2;
}

void ChildProcess::Kill() {
  if (!Running()) return;
  kill(pid_, SIGKILL);
  int status = 0;
  // SIGKILL cannot be caught, so this blocking wait is short; it reaps the child and leaves no
  // zombie.
  if (waitpid(pid_, &status, 0) == pid_) status_ = status;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The condition is tested before the clock, so even a zero timeout checks it once.
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

bool Installed(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

}  // namespace savings
