// mkstemp, write, fsync, rename; every step checked, the temporary file
// removed on failure.
#include "cli/replace_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace savings {

namespace {

// "a.csv" gives ".", "/a.csv" gives "/", and "d/a.csv" gives "d".
std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The permissions a file newly created by open(2) would get.
mode_t NewFileMode() {
  // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives 0644.
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

int WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    ssize_t count = write(fd, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    // A write may take only part of the bytes; the loop goes on with the rest.
    bytes = bytes.subspan(static_cast<std::size_t>(count));
  }
  return 0;
}

}  // namespace

// A missing target is fine; an existing folder is not, as rename can't put a file over it.
int CheckReplaceable(const std::string& path) {
  struct stat folder {};
  if (stat(FolderOf(path).c_str(), &folder) != 0) return errno;
  if (!S_ISDIR(folder.st_mode)) return ENOTDIR;
  if (access(FolderOf(path).c_str(), W_OK | X_OK) != 0) return errno;
  struct stat target {};
  if (stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) return EISDIR;
  return 0;
}

int ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  std::string name = path.substr(path.rfind('/') + 1);  // npos + 1 is 0
  std::string folder = FolderOf(path);
  // Beside the target, because rename works only within one file system.
  std::string temporary = (folder == "/" ? "" : folder) + "/." + name + ".XXXXXX";
  std::vector<char> pattern(temporary.begin(), temporary.end());
  pattern.push_back('\0');
  int fd = mkstemp(pattern.data());
  if (fd < 0) return errno;
  // mkstemp creates the file with mode 0600.
  int error = fchmod(fd, NewFileMode()) != 0 ? errno : 0;
  if (error == 0) error = WriteAll(fd, bytes);
  // Before the rename, so that a crash can't leave the name on unwritten data.
  if (error == 0 && fsync(fd) != 0) error = errno;
  // Closes even after a failure, keeping the first error.
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(pattern.data(), path.c_str()) != 0) error = errno;
  if (error != 0) unlink(pattern.data());
  return error;
}

}  // namespace savings
