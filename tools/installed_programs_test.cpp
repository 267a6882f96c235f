// The programs and icons of an installed tree (a DESTDIR install or an
// unpacked Debian package), run from there: the terminal program on a
// pseudo-terminal, the window program on a private Xvfb display. The tree's
// prefix comes from SAVINGS_PREFIX; tools/test-install.sh sets it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "frontends/raster/png_file.h"
#include "frontends/terminal/testing/pty_session.h"

namespace savings {
namespace {

std::string Prefix() {
  const char* prefix = std::getenv("SAVINGS_PREFIX");
  return prefix != nullptr ? prefix : "";
}

class InstalledTest : public testing::Test {
 protected:
  void SetUp() override {
    prefix_ = Prefix();
    ASSERT_FALSE(prefix_.empty()) << "SAVINGS_PREFIX must name the installed prefix";
    ASSERT_TRUE(std::filesystem::is_directory(prefix_ + "/bin")) << prefix_;
  }
  std::string prefix_;
};

// Runs until `done` holds or 20 s are up; false when they are up.
template <typename Done>
bool WaitFor(Done done) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

TEST_F(InstalledTest, TerminalProgramShowsTheMainMenuAndEnds) {
  PtySession session(prefix_ + "/bin/savings", {});
  auto row_has = [&](int row, const std::string& text) {
    return session.PumpUntil(
        [&] { return session.screen().RowText(row).find(text) != std::string::npos; });
  };
  ASSERT_TRUE(row_has(3, "預 貯 金 計 算")) << session.screen().RowText(3);
  ASSERT_TRUE(row_has(17, "処理番号を選択して下さい"));
  session.Type("\x08");  // BS ends the program from the main menu
  std::optional<int> status = session.WaitExit();
  ASSERT_TRUE(status.has_value()) << "the program did not end on BS";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_TRUE(SameModes(session.Modes(), session.initial_modes()));
}

pid_t Spawn(std::vector<std::string> args, const std::vector<std::string>& environment,
            const std::string& stderr_file) {
  pid_t pid = fork();
  if (pid == 0) {
    for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (!std::freopen(stderr_file.c_str(), "w", stderr)) _exit(126);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

bool Succeeds(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Starts Xvfb on display `number`; it writes the number to the pipe once it
// accepts clients, and closes the pipe unwritten when it cannot start (the
// display taken). Returns its pid, or -1.
pid_t StartXvfb(int number) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  pid_t xvfb = fork();
  if (xvfb == 0) {
    close(ready[0]);
    if (!std::freopen("/dev/null", "w", stderr)) _exit(126);
    std::string display = ":" + std::to_string(number), fd = std::to_string(ready[1]);
    execlp("Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen",
           "0", "1600x1000x24", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ready[1]);
  char text[16] = {};
  ssize_t got = read(ready[0], text, sizeof text - 1);
  close(ready[0]);
  if (got > 0) return xvfb;
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  return -1;
}

TEST_F(InstalledTest, WindowProgramOpensOnXvfbAndEndsOnBackSpace) {
  // A display number of this process's own, away from the usual ones; the
  // next ones where it is taken.
  int number = 900 + static_cast<int>(getpid() % 90);
  pid_t xvfb = StartXvfb(number);
  for (int tries = 1; xvfb < 0 && tries < 5; ++tries) xvfb = StartXvfb(number += 97);
  ASSERT_GT(xvfb, 0) << "Xvfb did not start";
  std::string display = ":" + std::to_string(number);

  char stderr_file[] = "/tmp/installed_window_stderr.XXXXXX";
  int stderr_fd = mkstemp(stderr_file);
  ASSERT_GE(stderr_fd, 0);
  close(stderr_fd);
  const std::string env_display = "DISPLAY=" + display;
  pid_t window =
      Spawn({prefix_ + "/bin/savings-window"},
            {env_display, "SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software"}, stderr_file);
  const std::string xdotool = "DISPLAY=" + display + " xdotool ";
  bool shown = WaitFor(
      [&] { return Succeeds(xdotool + "search --onlyvisible --classname savings-window"); });
  if (shown)
    Succeeds(xdotool + "search --onlyvisible --classname savings-window windowfocus --sync");
  if (shown) Succeeds(xdotool + "key BackSpace");
  int status = -1;
  bool ended = shown && WaitFor([&] { return waitpid(window, &status, WNOHANG) == window; });
  if (!ended) {
    kill(window, SIGKILL);
    waitpid(window, &status, 0);
  }
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  std::ifstream errors(stderr_file);
  std::string error_text((std::istreambuf_iterator<char>(errors)),
                         std::istreambuf_iterator<char>());
  std::remove(stderr_file);
  ASSERT_TRUE(shown) << "no window appeared on " << display << "; its stderr: " << error_text;
  ASSERT_TRUE(ended) << "BackSpace did not end the program";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(InstalledTest, IconsHaveTheSizesOfTheirFolders) {
  for (int size : {16, 32, 48, 64, 128, 256}) {
    std::string dim = std::to_string(size) + "x" + std::to_string(size);
    std::optional<RgbImage> icon =
        ReadRgbPng(prefix_ + "/share/icons/hicolor/" + dim + "/apps/savings.png");
    ASSERT_TRUE(icon.has_value()) << dim;
    EXPECT_EQ(icon->width, size);
    EXPECT_EQ(icon->height, size);
  }
}

}  // namespace
}  // namespace savings
