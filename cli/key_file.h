// The keys of a replay: the bytes of a file or of standard input, read a
// block at a time as the program asks for keys, as redirected input gives
// them. Memory stays the same whatever the input's size, and an endless
// input (/dev/zero) is an endless session.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace savings {

class KeyFile {
 public:
  // Opens `path` ("-": standard input). With `lf_is_return` each line end,
  // LF or CR LF, is one RETURN (CR).
  KeyFile(const std::string& path, bool lf_is_return);
  ~KeyFile();
  KeyFile(const KeyFile&) = delete;
  KeyFile& operator=(const KeyFile&) = delete;

  // 0 when the file is open for reading, else the errno that refused it (a
  // folder is EISDIR).
  int open_error() const { return open_error_; }
  // The file's identity, valid once open.
  const struct stat& status() const { return status_; }

  // The next keys; empty once input has ended or a read has failed.
  std::string_view Next();
  // The errno of a failed read, 0 if none failed.
  int read_error() const { return read_error_; }
  // Whether the bytes read so far held an LF and no CR.
  bool lf_without_cr() const { return saw_lf_ && !saw_cr_; }

 private:
  int fd_ = -1;
  bool owned_ = false;
  bool lf_is_return_;
  bool ended_ = false;
  bool last_was_cr_ = false;
  bool saw_lf_ = false, saw_cr_ = false;
  int open_error_ = 0, read_error_ = 0;
  struct stat status_ {};
  char block_[4096];
  std::string keys_;
};

}  // namespace savings
