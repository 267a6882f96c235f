// Runs an executable on a pseudo-terminal for tests and measurements: keys
// typed into it, its output read into a libvterm screen, resizes, signals,
// and the terminal modes it leaves behind.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "frontends/terminal/testing/vterm_screen.h"

namespace savings {

class PtySession {
 public:
  struct Options {
    int rows = 25;
    int columns = 80;
    // When set, standard input comes from this file instead of the terminal.
    std::string stdin_file;
    // Descriptors among 0-2 that the program starts with closed.
    std::vector<int> closed;
    // Signals the program starts with ignored.
    std::vector<int> ignored;
    // The terminal type; nullopt: TERM unset.
    std::optional<std::string> term = "xterm-256color";
    std::string lang = "C.UTF-8";
    // A folder of locales made for the test (LOCPATH); empty: the system's.
    std::string locale_path;
    // Where standard output goes: the terminal, a file, nowhere (closed),
    // or a pipe whose reading end is already closed.
    enum class Output { kTerminal, kFile, kClosed, kBrokenPipe };
    Output output = Output::kTerminal;
    std::string stdout_file;  // for kFile
    // Whether libvterm's answers to queries go back to the program, as a
    // terminal's do; without, the program meets a terminal that never answers.
    bool answer_queries = true;
    // When set, the program starts with descriptors 0-2 only and may hold no
    // more than this many (4: room to load, too few for a pipe).
    int open_files_limit = 0;
    // Runs the program as a shell runs a job: in a process group of its own
    // in the foreground of the terminal, under a session leader that waits
    // for it, so that SIGTSTP stops it (the kernel ignores SIGTSTP sent to a
    // process group with no parent in its session).
    bool as_job = false;
  };

  PtySession(const std::string& executable, const Options& options);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void Type(std::string_view bytes);
  // Reads the output into the screen until `done` holds; false on timeout.
  bool PumpUntil(const std::function<bool()>& done,
                 std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Reads the output for a while.
  void PumpFor(std::chrono::milliseconds duration);
  // Waits for the process to end, reading its output; its wait status, or
  // nullopt on timeout.
  std::optional<int> WaitExit(std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // The same without reading the output: a terminal that has stalled.
  std::optional<int> WaitExitUnread(std::chrono::milliseconds timeout);
  // Waits for `done` without reading the output; false on timeout.
  bool WaitUnread(const std::function<bool()>& done,
                  std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // How many bytes of output wait unread.
  std::size_t unread() const;

  void Resize(int rows, int columns);
  // Sends a signal to the program.
  void Signal(int signal_number);
  // Sets the terminal's modes from outside, as a shell does when a job stops.
  void SetModes(const termios& modes);

  // The modes of the terminal as the program has set them (or left them).
  termios Modes() const;
  const termios& initial_modes() const { return initial_modes_; }

  VtermScreen& screen() { return screen_; }
  std::size_t bytes_read() const { return output_.size(); }
  const std::string& output() const { return output_; }
  // The program's process (under `as_job`, not the session leader's).
  pid_t pid() const { return program_pid_; }

 private:
  // Reads whatever is there within `timeout`; false when nothing came.
  bool ReadOnce(int timeout_ms);
  // Whether the child has ended, its wait status then in `status`.
  bool Reaped(int& status);

  int master_ = -1, slave_ = -1;
  pid_t pid_ = -1;          // the child waited for
  pid_t program_pid_ = -1;  // the program itself
  bool answer_queries_ = true;
  bool exited_ = false;
  termios initial_modes_{};
  VtermScreen screen_;
  std::string output_;
};

// What a process is blocked in, read from /proc/PID/syscall: a poll (or
// ppoll) on `fds` descriptors, with or without a time limit. nullopt while
// it runs, is stopped, or is blocked in another call.
struct PollWait {
  int fds;
  bool timed;
};
std::optional<PollWait> PollWaitOf(pid_t pid);

// The state letter of /proc/PID/stat: 'R', 'S', 'T' (stopped), ...; 0 when
// the process is gone.
char ProcessState(pid_t pid);

// The bytes the process has written so far, to any file (the wchar of
// /proc/PID/io); -1 when it cannot be read.
long long BytesWritten(pid_t pid);

// Whether two sets of terminal modes are the same in every flag and
// control character.
bool SameModes(const termios& a, const termios& b);

}  // namespace savings
