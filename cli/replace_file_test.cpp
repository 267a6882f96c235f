// The whole-file writer on a real file system: what it replaces keeps its
// mode, the longest legal names get a temporary file, and FIFOs and the
// names of open descriptors are written where they lead, never replaced.
#include "cli/replace_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/temp_folder.h"

namespace savings {
namespace {

namespace fs = std::filesystem;

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::size_t Entries(const std::string& folder) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

std::string ReadAvailable(int fd) {
  std::string text(4096, '\0');
  ssize_t count = read(fd, text.data(), text.size());
  text.resize(count < 0 ? 0 : static_cast<std::size_t>(count));
  return text;
}

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
  return status.st_mode;
}

TEST(ReplaceFile, AReplacedFileKeepsItsModeAndLongNamesFit) {
  TempFolder temp("replace-mode");
  mode_t mask = umask(0);
  umask(mask);
  struct Case {
    std::string name;
    int old_mode;  // -1: no file there before
    mode_t mode;   // afterwards
  };
  const Case cases[] = {
      {"new.svg", -1, static_cast<mode_t>(0666 & ~mask)},
      {"private.svg", 0600, 0600},
      {"shared.svg", 0664, 0664},
      {"run.svg", 0751, 0751},
      // The longest names a folder entry takes, new and replaced: the
      // temporary name may not be longer.
      {std::string(252, 'a'), -1, static_cast<mode_t>(0666 & ~mask)},
      {std::string(255, 'b'), 0640, 0640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size() > 20 ? std::to_string(c.name.size()) + " bytes" : c.name);
    std::string path = temp.File(c.name);
    if (c.old_mode >= 0) {
      int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(write(fd, "old", 3), 3);
      ASSERT_EQ(fchmod(fd, static_cast<mode_t>(c.old_mode)), 0);
      close(fd);
    }
    std::size_t before = Entries(temp.path()) + (c.old_mode >= 0 ? 0 : 1);
    EXPECT_EQ(ReplaceFile(path, Bytes("new bytes")), 0);
    EXPECT_EQ(temp.Read(c.name), "new bytes");
    EXPECT_TRUE(S_ISREG(ModeOf(path)));
    EXPECT_EQ(ModeOf(path) & 07777, c.mode);
    EXPECT_EQ(Entries(temp.path()), before);  // no temporary file left
  }
}

TEST(ReplaceFile, AFifoIsWrittenAndStaysAFifo) {
  TempFolder temp("replace-fifo");
  std::string fifo = temp.File("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A reader first, so that the writer's open does not wait for one.
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(CheckReplaceable(fifo), 0);
  EXPECT_EQ(ReplaceFile(fifo, Bytes("through the pipe")), 0);
  EXPECT_EQ(ReadAvailable(reader), "through the pipe");
  close(reader);
  EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
  EXPECT_EQ(Entries(temp.path()), 1u);
}

// /dev/fd/N and /proc/self/fd/N go through descriptor N as it is: down a
// pipe, and at the end of a file opened for appending (a reopened path
// would start at its beginning).
TEST(ReplaceFile, DescriptorNamesWriteThroughTheDescriptor) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::string pipe_name = "/dev/fd/" + std::to_string(ends[1]);
  EXPECT_EQ(CheckReplaceable(pipe_name), 0);
  EXPECT_EQ(ReplaceFile(pipe_name, Bytes("down the pipe")), 0);
  close(ends[1]);
  EXPECT_EQ(ReadAvailable(ends[0]), "down the pipe");
  close(ends[0]);

  TempFolder temp("replace-append");
  std::string log = temp.File("log");
  int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(write(fd, "first ", 6), 6);
  EXPECT_EQ(ReplaceFile("/proc/self/fd/" + std::to_string(fd), Bytes("second")), 0);
  close(fd);
  EXPECT_EQ(temp.Read("log"), "first second");

  // A closed descriptor and one open for reading only are refused at once.
  int read_only = open(log.c_str(), O_RDONLY);
  ASSERT_GE(read_only, 0);
  EXPECT_EQ(CheckReplaceable("/dev/fd/" + std::to_string(read_only)), EBADF);
  close(read_only);
  EXPECT_EQ(CheckReplaceable("/dev/fd/" + std::to_string(read_only)), EBADF);
  EXPECT_EQ(ReplaceFile("/dev/fd/" + std::to_string(read_only), Bytes("x")), EBADF);
  EXPECT_EQ(temp.Read("log"), "first second");
}

}  // namespace
}  // namespace savings
