// Block reads with read(2), and the line-end rule of --lf-is-return.
#include "cli/key_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace savings {

KeyFile::KeyFile(const std::string& path, bool lf_is_return) : lf_is_return_(lf_is_return) {
  if (path == "-") {
    fd_ = STDIN_FILENO;
  } else {
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    owned_ = fd_ >= 0;
  }
  if (fd_ < 0 || fstat(fd_, &status_) != 0) {
    open_error_ = errno;
  } else if (S_ISDIR(status_.st_mode)) {
    open_error_ = EISDIR;  // read(2) would say so only once the screens are drawn
  }
}

KeyFile::~KeyFile() {
  if (owned_) close(fd_);
}

std::string_view KeyFile::Next() {
  keys_.clear();
  while (!ended_ && keys_.empty()) {
    ssize_t count = read(fd_, block_, sizeof block_);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      if (count < 0) read_error_ = errno;
      ended_ = true;
      break;
    }
    for (ssize_t i = 0; i < count; ++i) {
      char byte = block_[i];
      saw_lf_ |= byte == '\n';
      saw_cr_ |= byte == '\r';
      if (lf_is_return_ && byte == '\n') {
        // CR LF is one line end, LF alone another.
        if (!last_was_cr_) keys_ += '\r';
      } else {
        keys_ += byte;
      }
      last_was_cr_ = byte == '\r';
    }
  }
  return keys_;
}

}  // namespace savings
