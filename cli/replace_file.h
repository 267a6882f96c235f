// A file written whole or not at all: the bytes go to a new file beside the
// target, which is then renamed over it. A symbolic link at the target is
// itself replaced, never written through nor its target created, and a
// failure (a full disk) leaves the target as it was, with no part-written
// file. A file that is replaced keeps its permissions (and, for root, its
// owner and group); a new one gets those of any file created anew.
//
// Two kinds of target are written directly instead, since renaming over
// them would replace the system's own node: a device or a FIFO at the path
// itself (/dev/null, a named pipe), and the names of an open descriptor
// (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N), which are written
// through that descriptor, wherever it leads (a terminal, a pipe, a file
// opened for appending).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace savings {

// 0 when `path` can be written as ReplaceFile writes it (a file can be made
// in its folder, or the device, FIFO or descriptor it names can be
// written), else the errno that says why not; checked before a long run, so
// that it fails at once.
int CheckReplaceable(const std::string& path);

// 0 when done, else the errno of the step that failed.
int ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes);

// The same written a piece at a time, for output too long to hold: Open,
// Write as often as needed, then Commit puts the whole in place; Abandon
// (or the destructor, when Commit was not reached) removes the temporary
// file and leaves the target as it was. Each returns 0 or an errno; a
// device, FIFO or descriptor name is written as the pieces come.
class FileReplacement {
 public:
  FileReplacement() = default;
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  ~FileReplacement() { Abandon(); }

  int Open(const std::string& path);
  int Write(std::span<const std::uint8_t> bytes);
  int Commit();
  void Abandon();
  // The descriptor written, while open.
  int descriptor() const { return fd_; }

 private:
  std::string path_;
  std::string temporary_;  // empty when written in place
  int fd_ = -1;
  bool owned_ = true;  // false for a descriptor name: never closed here
};

}  // namespace savings
