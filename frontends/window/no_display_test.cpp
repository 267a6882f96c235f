// savings-window started without a display: the real executable must end at
// once with a message and a non-zero exit code, while a video driver named in
// SDL_VIDEODRIVER is still used.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Environment {
  std::vector<std::string> set;  // NAME=VALUE, on top of a cleaned environment
};

class NoDisplayTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/no_display_test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Starts savings-window in the test's folder with no display variables but
  // those given, its stderr to a file.
  pid_t Start(const Environment& environment) {
    pid_t pid = fork();
    if (pid == 0) {
      for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
      for (const std::string& entry : environment.set) putenv(const_cast<char*>(entry.c_str()));
      if (chdir(dir_.c_str()) != 0) _exit(126);
      if (!std::freopen((dir_ + "/stderr").c_str(), "w", stderr)) _exit(126);
      execl(SAVINGS_WINDOW, SAVINGS_WINDOW, static_cast<char*>(nullptr));
      _exit(127);
    }
    return pid;
  }

  // The exit status once the child ends, or nullopt when it is still running
  // after `milliseconds`.
  static std::optional<int> WaitEnd(pid_t pid, int milliseconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return status;
  }

  // The exit code if the child exits within 5 s; else it is killed and the
  // result is -1 (still running) or -2 (ended by a signal).
  static int ExitCodeWithin5s(pid_t pid) {
    std::optional<int> status = WaitEnd(pid, 5000);
    if (!status) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
      return -1;
    }
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : -2;
  }

  std::string Stderr() const {
    std::ifstream in(dir_ + "/stderr");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string dir_;
};

TEST_F(NoDisplayTest, EndsAtOnceWithAMessage) {
  const Environment cases[] = {
      {{}},
      {{"DISPLAY=", "WAYLAND_DISPLAY="}},
      {{"SDL_VIDEODRIVER="}},
  };
  for (const Environment& environment : cases) {
    SCOPED_TRACE(environment.set.empty() ? "none set" : environment.set.front());
    pid_t pid = Start(environment);
    ASSERT_GT(pid, 0);
    EXPECT_EQ(ExitCodeWithin5s(pid), 1);
    EXPECT_EQ(Stderr(),
              "savings-window: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are "
              "unset); the terminal program is savings\n");
  }
}

// A display that does not answer: SDL would fall back to a driver that shows
// nothing, which the program refuses.
TEST_F(NoDisplayTest, EndsWhenTheDisplayDoesNotAnswer) {
  pid_t pid = Start({{"DISPLAY=:4077", "XDG_RUNTIME_DIR=" + dir_}});
  ASSERT_GT(pid, 0);
  EXPECT_EQ(ExitCodeWithin5s(pid), 1);
  EXPECT_NE(Stderr().find("savings-window: cannot open the window: no display could be opened "
                          "(DISPLAY is \":4077\"); the terminal program is savings\n"),
            std::string::npos)
      << Stderr();
}

// The Wayland driver asked for without a runtime folder: the program's own
// line comes first, and what libwayland said about it follows, indented.
TEST_F(NoDisplayTest, WhatTheLibrariesSaidFollowsTheMessageIndented) {
  pid_t pid = Start({{"SDL_VIDEODRIVER=wayland", "XDG_RUNTIME_DIR="}});
  ASSERT_GT(pid, 0);
  EXPECT_EQ(ExitCodeWithin5s(pid), 1);
  const std::string text = Stderr();
  std::istringstream lines(text);
  std::string first, line;
  std::getline(lines, first);
  EXPECT_EQ(first.rfind("savings-window: cannot open the window: ", 0), 0u) << text;
  EXPECT_TRUE(first.ends_with("; the terminal program is savings")) << text;
  int indented = 0;
  while (std::getline(lines, line)) {
    EXPECT_EQ(line.rfind("  ", 0), 0u) << text;
    ++indented;
  }
  EXPECT_GT(indented, 0) << text;
  EXPECT_NE(text.find("XDG_RUNTIME_DIR"), std::string::npos) << text;
}

// SDL's dummy driver, asked for by name, draws into memory and saves each
// frame it shows as a BMP file in the working folder: the first one says
// that the program runs and has drawn; SIGTERM then ends it in order.
TEST_F(NoDisplayTest, AnExplicitVideoDriverIsHonoured) {
  pid_t pid = Start({{"SDL_VIDEODRIVER=dummy", "SDL_VIDEO_DUMMY_SAVE_FRAMES=1",
                      "SDL_RENDER_DRIVER=software", "SDL_AUDIODRIVER=dummy"}});
  ASSERT_GT(pid, 0);
  auto drawn = [&] {
    for (const auto& entry : fs::directory_iterator(dir_)) {
      if (entry.path().extension() == ".bmp") return true;
    }
    return false;
  };
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!drawn() && std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "ended early: " << Stderr();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(drawn()) << "no frame drawn under the dummy driver";
  kill(pid, SIGTERM);
  std::optional<int> status = WaitEnd(pid, 10000);
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
}

}  // namespace
