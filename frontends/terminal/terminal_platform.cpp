// The wait for keys, the signals acted on, and the writes to the terminal.
#include "frontends/terminal/terminal_platform.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "console/locale_encoding.h"
#include "console/shift_jis.h"
#include "frontends/terminal/signal_pipe.h"

namespace savings {

namespace {

using Clock = InputDecoder::Clock;

bool SameDevice(int a, int b) {
  struct stat sa {
  }, sb{};
  return fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_rdev == sb.st_rdev;
}

// How long the last bytes may wait on a terminal that reads nothing, when a
// signal ends the program.
constexpr auto kLastWriteWait = std::chrono::milliseconds(250);
// The longest a write waits on the terminal between looks at the signals.
constexpr int kWriteWaitMs = 100;
// CAN: ends an escape sequence that a cut-off write left half written.
constexpr char kCancel = '\x18';

// A descriptor closed among 0-2 would be taken by the next one the program
// opens (the signal pipe, /dev/tty), and a read of "standard input" would
// read that. /dev/null takes their places first: a closed input reads as
// its end, a closed output writes nowhere.
bool OpenClosedStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    int null = open("/dev/null", O_RDWR);
    if (null >= 0 && null != fd) {  // a lower one was taken meanwhile: moved
      dup2(null, fd);
      close(null);
    }
  }
  return true;
}

// A file description of its own for the terminal `fd` is, that does not
// block: a write to a terminal that has stopped reading waits in poll, where
// a signal can end it, and the shell's description of the terminal stays as
// it was. -1 where the terminal cannot be opened again.
int OpenNonBlocking(int fd) {
  char name[256];
  if (ttyname_r(fd, name, sizeof name) != 0) return -1;
  int own = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  if (own >= 0 && !SameDevice(own, fd)) {
    close(own);
    return -1;
  }
  return own;
}

// The screens move the cursor; a terminal named "dumb", or none named, is
// taken at its word.
std::optional<std::string> TerminalTypeRefused() {
  const char* term = std::getenv("TERM");
  if (term == nullptr) return "TERM is not set";
  if (*term == '\0') return "TERM is empty";
  if (std::string_view(term) == "dumb") return "TERM=dumb";
  return std::nullopt;
}

}  // namespace

TerminalPlatform::TerminalPlatform()
    : standard_descriptors_open_(OpenClosedStandardDescriptors()),
      codeset_(LocaleCodeset()),
      encoding_(EncodingOfCodeset(codeset_)),
      decoder_(encoding_),
      renderer_(encoding_) {
  input_is_tty_ = isatty(STDIN_FILENO) == 1;
  output_is_tty_ = isatty(STDOUT_FILENO) == 1;
  if (output_is_tty_) {
    display_fd_ = OpenNonBlocking(STDOUT_FILENO);
    if (display_fd_ < 0) display_fd_ = STDOUT_FILENO;
  } else {
    display_fd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
  }
  owns_display_fd_ = display_fd_ >= 0 && display_fd_ != STDOUT_FILENO;
}

TerminalPlatform::~TerminalPlatform() {
  if (captured_ && !restored_) {  // ended without RestoreConsole: the modes at least
    restored_ = true;
    Flush();
    PutBackModes();
  }
  if (owns_display_fd_) close(display_fd_);
}

void TerminalPlatform::CaptureConsole(const Console& console) {
  if (display_fd_ < 0) SayScreenNotShown();
  if (display_fd_ >= 0) {
    if (auto refused = TerminalTypeRefused())
      throw TerminalError("the screens need a terminal that understands cursor movement (" +
                          *refused + ")");
  }
  if (!InstallSignalHandlers())
    throw TerminalError(std::string("cannot make the signal pipe: ") + std::strerror(errno));
  std::vector<int> ttys;
  if (input_is_tty_) ttys.push_back(STDIN_FILENO);
  if (display_fd_ >= 0 && !(input_is_tty_ && SameDevice(STDIN_FILENO, display_fd_)))
    ttys.push_back(display_fd_);
  modes_.Save(ttys);
  try {
    EnterRawModes();
  } catch (const TerminalError&) {
    PutBackModes();  // nothing has been drawn yet: the terminal is as found
    throw;
  }
  captured_ = true;
  UpdateSize();
  renderer_.Invalidate();
  AskAmbiguousWidth();
  if (codeset_ != "UTF-8" && encoding_ == TextEncoding::kUtf8) ShowLocaleNotice(console);
}

// Neither standard output nor a controlling terminal to draw on: the program
// runs as it would (keys from the input, reports to the output), and one line
// on stderr tells where the screen can be seen.
void TerminalPlatform::SayScreenNotShown() {
  constexpr std::string_view kLine =
      "savings: no terminal, so the screen is not shown; "
      "`savings replay FILE` prints it for the keys in FILE\n";
  WriteAll(STDERR_FILENO, kLine);
}

// How wide the terminal draws an ambiguous character is asked once, where its
// answer comes back among the keys. Only the line art waits for it, and no
// longer than kLineArtWait: the text is drawn at once, ambiguous characters
// in it placed explicitly until the answer comes, and keys that arrive
// before it go to the program in their order. Where no answer comes in
// time, that stays so.
void TerminalPlatform::AskAmbiguousWidth() {
  if (encoding_ != TextEncoding::kUtf8 || display_fd_ < 0 || !input_is_tty_ ||
      !SameDevice(STDIN_FILENO, display_fd_))
    return;
  pending_ += TerminalRenderer::AmbiguousWidthQuery();
  width_answer_due_ = Clock::now() + kWidthAnswerWait;
  line_art_due_ = Clock::now() + kLineArtWait;
  renderer_.set_graphics_deferred(true);
}

void TerminalPlatform::EndLineArtWait() {
  line_art_due_.reset();
  renderer_.set_graphics_deferred(false);
}

void TerminalPlatform::EnterRawModes() {
  if (int error = modes_.EnterRaw())
    throw TerminalError(std::string("cannot set raw mode: ") + std::strerror(error));
}

// A write cut off leaves the terminal in the middle of a sequence: cancelled
// first, and the screen written whole.
void TerminalPlatform::PutBackScreen(const Console& console) {
  if (display_fd_ < 0) return;
  if (output_cut_) {
    pending_ += kCancel;
    renderer_.Invalidate();
    output_cut_ = false;
  }
  pending_ += renderer_.Finish(console, rows_);
}

int TerminalPlatform::PutBackModes(bool drain) {
  int error = modes_.PutBack(drain);
  RemoveSignalHandlers();
  return error;
}

// A locale that is neither UTF-8 nor Shift-JIS: the screen is drawn in UTF-8
// all the same (the locale is often not what the terminal does), after a
// notice in ASCII that a key dismisses. With redirected input every byte
// is a key of the session, so none is taken for the notice.
void TerminalPlatform::ShowLocaleNotice(const Console& console) {
  if (display_fd_ < 0) return;
  pending_ += renderer_.LocaleNotice(codeset_, input_is_tty_);
  Flush();
  if (!input_is_tty_) return;
  while (keys_.empty() && !input_ended_) {
    HandleSignals(console);
    WaitForInput();
  }
  keys_.clear();
}

// A terminal that has hung up (EIO) has no modes left to put back; any other
// refusal leaves the terminal raw, and the user is told.
void TerminalPlatform::RestoreConsole(const Console& console) {
  if (!captured_ || restored_) return;
  restored_ = true;
  PutBackScreen(console);
  bool drain = Flush(EndingSignal() ? std::optional(Clock::now() + kLastWriteWait) : std::nullopt);
  int error = PutBackModes(drain);
  if (error != 0 && error != EIO)
    std::fprintf(stderr, "savings: cannot put the terminal modes back: %s\n", std::strerror(error));
}

void TerminalPlatform::UpdateSize() {
  winsize size{};
  if (display_fd_ < 0 || ioctl(display_fd_, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return;
  columns_ = size.ws_col;
  rows_ = size.ws_row;
}

void TerminalPlatform::HandleSignals(const Console& console) {
  while (int signal_number = NextSignal()) {
    if (EndsTheProgram(signal_number)) {
      RestoreConsole(console);
      std::signal(signal_number, SIG_DFL);
      std::raise(signal_number);
      std::_Exit(128 + signal_number);
    }
    if (signal_number == SIGTSTP) Stop();
    if (signal_number == SIGCONT) EnterRawModes();  // back from a stop: modes may have been reset
    UpdateSize();
    renderer_.Invalidate();
    showing_too_small_ = false;
  }
}

// Told to stop (SIGTSTP from outside: raw mode takes CTRL+Z as a key): the
// terminal as it was found while stopped, and raw again after (HandleSignals
// then has the screen redrawn).
void TerminalPlatform::Stop() {
  if (captured_ && !restored_) {
    if (display_fd_ >= 0) pending_ += renderer_.Suspend(VisibleRows());
    bool drain = Flush(Clock::now() + kLastWriteWait);
    modes_.PutBack(drain);  // the signals stay ours
  }
  StopAsTold();
  if (EndingSignal()) return;  // ended while stopped: the end is next
  if (captured_ && !restored_) EnterRawModes();
}

void TerminalPlatform::Draw(const Console& console) {
  if (display_fd_ < 0) return;
  if (TooSmall()) {
    if (!showing_too_small_) pending_ += renderer_.TooSmall(columns_, rows_);
    showing_too_small_ = true;
    return;
  }
  showing_too_small_ = false;
  pending_ += renderer_.Render(console, VisibleRows());
}

bool TerminalPlatform::WriteAll(int fd, std::string_view bytes,
                                std::optional<Clock::time_point> deadline) {
  while (!bytes.empty()) {
    if (!deadline && EndingSignal()) return false;  // the end comes first
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      int wait = kWriteWaitMs;
      if (deadline) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
        if (left.count() <= 0) return false;
        wait = std::min(wait, static_cast<int>(left.count()));
      }
      pollfd out{fd, POLLOUT, 0};
      poll(&out, 1, wait);
      continue;
    }
    if (n <= 0) return false;  // the terminal has gone away
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// One write per frame: the bell, the frame and the cursor together.
bool TerminalPlatform::Flush(std::optional<Clock::time_point> deadline) {
  bool written = true;
  if (!pending_.empty() && display_fd_ >= 0) {
    written = WriteAll(display_fd_, pending_, deadline);
    if (!written) output_cut_ = true;
  }
  pending_.clear();
  return written;
}

void TerminalPlatform::Decoded(std::vector<InputEvent>& events) {
  bool dropped = false;
  for (const InputEvent& event : events) {
    if (event.report && width_answer_due_ && Clock::now() <= *width_answer_due_) {
      renderer_.set_ambiguous_columns(
          TerminalRenderer::AmbiguousColumns(event.report->row, event.report->column));
      width_answer_due_.reset();
      EndLineArtWait();
    } else if (event.refused || event.report) {  // a report not asked for is no key
      Bell();
    } else if (keys_.size() >= kHeldKeys) {
      dropped = true;
    } else {
      keys_.push_back(event.key);
    }
  }
  if (dropped) Bell();
  events.clear();
}

void TerminalPlatform::ReadInput() {
  char buffer[4096];
  ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  std::vector<InputEvent> events;
  if (n <= 0) {  // end of file, or the terminal hung up
    input_ended_ = true;
    if (input_is_tty_) decoder_.Expire(Clock::now() + InputDecoder::kWait, events);
    Decoded(events);
    return;
  }
  std::string_view bytes(buffer, static_cast<std::size_t>(n));
  if (!input_is_tty_) {  // a file's bytes are the keys, unfiltered
    for (char c : bytes) keys_.push_back(Key::Byte(static_cast<std::uint8_t>(c)));
    return;
  }
  decoder_.Feed(bytes, Clock::now(), events);
  Decoded(events);
}

void TerminalPlatform::WaitForInput() {
  pollfd fds[2] = {{input_ended_ ? -1 : STDIN_FILENO, POLLIN, 0}, {SignalPipe(), POLLIN, 0}};
  std::optional<Clock::time_point> deadline = decoder_.deadline();
  if (line_art_due_ && (!deadline || *line_art_due_ < *deadline)) deadline = line_art_due_;
  int timeout = -1;
  if (deadline) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now());
    timeout = left.count() < 0 ? 0 : static_cast<int>(left.count());
  }
  int ready = poll(fds, 2, timeout);
  if (line_art_due_ && Clock::now() >= *line_art_due_) EndLineArtWait();
  if (ready > 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR))) ReadInput();
  std::vector<InputEvent> events;
  decoder_.Expire(Clock::now(), events);
  Decoded(events);
}

std::optional<Key> TerminalPlatform::WaitKey(const Console& console) {
  for (;;) {
    HandleSignals(console);
    if (!renderer_.console_output_started()) Draw(console);
    if (!Flush()) HandleSignals(console);
    // While the terminal is too small the keys wait, so none is lost.
    bool holding = input_is_tty_ && display_fd_ >= 0 && TooSmall() && !input_ended_;
    if (!keys_.empty() && !holding) {
      Key key = keys_.front();
      keys_.pop_front();
      return key;
    }
    if (keys_.empty() && input_ended_) return std::nullopt;
    WaitForInput();
  }
}

void TerminalPlatform::WriteConsole(Console& console, std::string_view sjis) {
  if (output_is_tty_ && display_fd_ >= 0) {
    pending_ += renderer_.ConsoleText(sjis, console, rows_, columns_);
    if (!Flush()) HandleSignals(console);
    return;
  }
  if (output_is_tty_) return;
  // Standard output redirected: the console output stream goes there.
  WriteAll(STDOUT_FILENO, encoding_ == TextEncoding::kUtf8 ? SjisToUtf8(sjis) : std::string(sjis));
}

// A short pause that costs no CPU; signals are still acted on.
void TerminalPlatform::Pause(const Console& console) {
  Flush();
  auto end = Clock::now() + kPromptPause;
  for (auto now = Clock::now(); now < end; now = Clock::now()) {
    pollfd signal_fd{SignalPipe(), POLLIN, 0};
    auto left = std::chrono::ceil<std::chrono::milliseconds>(end - now);
    if (poll(&signal_fd, 1, static_cast<int>(left.count())) > 0) HandleSignals(console);
  }
}

void TerminalPlatform::FlushKeys() {
  if (input_is_tty_) tcflush(STDIN_FILENO, TCIFLUSH);
  keys_.clear();
  decoder_.Reset();
}

}  // namespace savings
