// StderrCapture: descriptor 2 pointed at an anonymous in-memory file, and
// back. C's stderr is unbuffered, but anything a library has buffered in it
// is flushed at each switch, so that it lands on the side it was written on.
#include "frontends/window/stderr_capture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

namespace savings {

StderrCapture::StderrCapture() {
  std::fflush(stderr);
  memory_ = memfd_create("savings-window-stderr", MFD_CLOEXEC);
  if (memory_ < 0) return;
  saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  if (saved_ < 0 || dup2(memory_, STDERR_FILENO) < 0) {
    if (saved_ >= 0) close(saved_);
    close(memory_);
    saved_ = memory_ = -1;
  }
}

StderrCapture::~StderrCapture() { Finish(); }

std::string StderrCapture::Finish() {
  if (memory_ < 0) return "";
  std::fflush(stderr);
  dup2(saved_, STDERR_FILENO);
  close(saved_);
  std::string text;
  char buffer[4096];
  off_t offset = 0;
  for (ssize_t n; (n = pread(memory_, buffer, sizeof buffer, offset)) > 0; offset += n) {
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(memory_);
  saved_ = memory_ = -1;
  return text;
}

}  // namespace savings
