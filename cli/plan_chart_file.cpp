// The temporary file is made with mkstemp in the target's folder (a rename
// across file systems would fail), written, flushed to the disk, given the
// usual rights of a new file, and renamed over the target.
#include "cli/plan_chart_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "cli/plan_messages.h"
#include "plan/svg_chart.h"

namespace savings {

namespace {

std::string SystemError() { return std::strerror(errno); }

// The rights a file made with open(..., 0666) would get under the umask.
mode_t NewFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t written = write(fd, text.data() + done, text.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

std::optional<std::string> WriteChartFile(const std::string& path, const plan::Plan& solved) {
  std::string svg = plan::ChartSvg(solved, Tr);
  std::string::size_type slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string pattern = folder + "." + name + ".XXXXXX";
  std::vector<char> temporary(pattern.begin(), pattern.end());
  temporary.push_back('\0');
  int fd = mkstemp(temporary.data());
  if (fd < 0) return SystemError();
  bool written = WriteAll(fd, svg) && fchmod(fd, NewFileMode()) == 0 && fsync(fd) == 0;
  std::string error = written ? "" : SystemError();
  if (close(fd) != 0 && written) {
    written = false;
    error = SystemError();
  }
  if (written && std::rename(temporary.data(), path.c_str()) != 0) {
    written = false;
    error = SystemError();
  }
  if (!written) {
    unlink(temporary.data());
    return error;
  }
  return std::nullopt;
}

}  // namespace savings
