// ExecChild with both output pipes, drained with poll so that neither can
// fill up and stall the child.
#include "testing/run_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "testing/child_process.h"

namespace savings {

// Forks, points the child's standard output and error at two pipes and hands over to ExecChild,
// while the parent gathers both pipes into the result. Reading goes on until both reach end of
// file or the 20 seconds run out, and the child is reaped after that. The exit code is stored only
// when both pipes ended and the child exited by itself.
ProcessResult RunProcess(const std::vector<std::string>& argv, const ProcessOptions& options) {
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) std::abort();
  pid_t pid = fork();
  if (pid == 0) {
    // The copies dup2 makes lack O_CLOEXEC and survive the exec; the original descriptors close
    // there.
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    ChildSetup setup;
    setup.argv = argv;
    setup.unset = {"LC_ALL", "LC_CTYPE"};
    setup.set = {"LANG=" + options.lang};
    if (!options.locale_path.empty()) setup.set.push_back("LOCPATH=" + options.locale_path);
    setup.stdin_file = options.stdin_file.empty() ? "/dev/null" : options.stdin_file;
    setup.new_session = true;
    ExecChild(setup);
  }
  // While the parent held a write end open, read could never report end of file.
  close(out[1]);
  close(err[1]);
  ProcessResult result;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  int open_pipes = 2;
  while (open_pipes > 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || poll(fds, 2, static_cast<int>(left.count())) <= 0) break;
    for (int i = 0; i < 2; ++i) {
      // poll skips a negative descriptor and sets its revents to 0, so a finished pipe drops out.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  if (open_pipes > 0) kill(pid, SIGKILL);
  for (pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (open_pipes == 0 && WIFEXITED(status)) result.exit_code = WEXITSTATUS(status);
  return result;
}

}  // namespace savings
