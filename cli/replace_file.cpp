// mkstemp, write, fsync, rename; every step checked, the temporary file
// removed on failure or when abandoned. Devices, FIFOs and descriptor names
// are written in place.
#include "cli/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <optional>
#include <string_view>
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

// The descriptor that `path` names (/dev/stdout and the like), if any.
std::optional<int> NamedDescriptor(std::string_view path) {
  if (path == "/dev/stdout") return STDOUT_FILENO;
  if (path == "/dev/stderr") return STDERR_FILENO;
  for (std::string_view folder : {"/dev/fd/", "/proc/self/fd/"}) {
    if (!path.starts_with(folder)) continue;
    std::string_view digits = path.substr(folder.size());
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    int fd = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      fd = fd * 10 + (c - '0');
    }
    return fd;
  }
  return std::nullopt;
}

// A device or FIFO at the path itself, not behind a link.
bool IsSpecialNode(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return false;
  return S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) || S_ISFIFO(status.st_mode);
}

// "." + name + ".XXXXXX", the name cut so that the whole fits in a folder
// entry: a legal name of 255 bytes still gets a temporary one.
std::string TemporaryPattern(const std::string& path) {
  std::string name = path.substr(path.rfind('/') + 1);  // npos + 1 is 0
  std::string folder = FolderOf(path);
  constexpr std::size_t kAdded = 8;  // "." and ".XXXXXX"
  if (name.size() > NAME_MAX - kAdded) name.resize(NAME_MAX - kAdded);
  return (folder == "/" ? "" : folder) + "/." + name + ".XXXXXX";
}

// The mode, owner and group the new file takes: those of the file it
// replaces, else a new file's.
int TakeOver(int fd, const std::string& path) {
  struct stat old {};
  if (lstat(path.c_str(), &old) != 0 || !S_ISREG(old.st_mode))
    return fchmod(fd, NewFileMode()) != 0 ? errno : 0;
  // Owner first: a change of owner clears the set-id bits that the mode
  // then puts back.
  if (geteuid() == 0 && fchown(fd, old.st_uid, old.st_gid) != 0) return errno;
  return fchmod(fd, old.st_mode & 07777) != 0 ? errno : 0;
}

}  // namespace

int CheckReplaceable(const std::string& path) {
  if (std::optional<int> fd = NamedDescriptor(path)) {
    int flags = fcntl(*fd, F_GETFL);
    return flags < 0 || (flags & O_ACCMODE) == O_RDONLY ? EBADF : 0;
  }
  if (IsSpecialNode(path)) return access(path.c_str(), W_OK) != 0 ? errno : 0;
  struct stat folder {};
  if (stat(FolderOf(path).c_str(), &folder) != 0) return errno;
  if (!S_ISDIR(folder.st_mode)) return ENOTDIR;
  if (access(FolderOf(path).c_str(), W_OK | X_OK) != 0) return errno;
  struct stat target {};
  if (stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) return EISDIR;
  return 0;
}

int FileReplacement::Open(const std::string& path) {
  Abandon();
  path_ = path;
  if (std::optional<int> fd = NamedDescriptor(path)) {
    // What the program printed before comes first.
    std::fflush(nullptr);
    fd_ = *fd;
    owned_ = false;
    return 0;
  }
  owned_ = true;
  if (IsSpecialNode(path)) {
    // O_NOFOLLOW: a link put there since the check is not followed.
    fd_ = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    return fd_ < 0 ? errno : 0;
  }
  std::string pattern = TemporaryPattern(path);
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = mkstemp(name.data());
  if (fd_ < 0) return errno;
  temporary_ = name.data();
  if (int error = TakeOver(fd_, path); error != 0) {
    Abandon();
    return error;
  }
  return 0;
}

int FileReplacement::Write(std::span<const std::uint8_t> bytes) {
  return fd_ < 0 ? EBADF : WriteAll(fd_, bytes);
}

int FileReplacement::Commit() {
  if (fd_ < 0) return EBADF;
  int error = 0;
  if (!temporary_.empty() && fsync(fd_) != 0) error = errno;
  if (owned_ && close(fd_) != 0 && error == 0) error = errno;
  fd_ = -1;
  if (!temporary_.empty()) {
    if (error == 0 && rename(temporary_.c_str(), path_.c_str()) != 0) error = errno;
    if (error != 0) unlink(temporary_.c_str());
    temporary_.clear();
  }
  return error;
}

void FileReplacement::Abandon() {
  if (fd_ >= 0 && owned_) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

int ReplaceFile(const std::string& path, std::span<const std::uint8_t> bytes) {
  FileReplacement file;
  int error = file.Open(path);
  if (error == 0) error = file.Write(bytes);
  if (error == 0) return file.Commit();
  return error;
}

}  // namespace savings
