// savings-window started without a display: the real executable must end at
// once with a message and a non-zero exit code, while a video driver named in
// SDL_VIDEODRIVER is still used.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "testing/child_process.h"
#include "testing/temp_folder.h"

namespace savings {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

struct Environment {
  std::vector<std::string> set;  // NAME=VALUE, on top of a cleaned environment
};

class NoDisplayTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(folder_.path().empty()); }

  // Starts savings-window in the test's folder with no display variables but
  // those given, its stderr to a file.
  ChildSetup Setup(const Environment& environment) const {
    ChildSetup setup;
    setup.argv = {SAVINGS_WINDOW};
    setup.unset = {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    setup.set = environment.set;
    setup.folder = folder_.path();
    setup.stderr_file = folder_.File("stderr");
    return setup;
  }

  std::string Stderr() const { return folder_.Read("stderr"); }

  TempFolder folder_{"no_display_test"};
};

TEST_F(NoDisplayTest, EndsAtOnceWithAMessage) {
  const Environment cases[] = {
      {{}},
      {{"DISPLAY=", "WAYLAND_DISPLAY="}},
      {{"SDL_VIDEODRIVER="}},
  };
  for (const Environment& environment : cases) {
    SCOPED_TRACE(environment.set.empty() ? "none set" : environment.set.front());
    ChildProcess window(Setup(environment));
    ASSERT_TRUE(window.started());
    EXPECT_EQ(window.ExitCodeWithin(seconds(5)), 1);
    EXPECT_EQ(Stderr(),
              "savings-window: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are "
              "unset); the terminal program is savings\n");
  }
}

// A display that does not answer: SDL would fall back to a driver that shows
// nothing, which the program refuses.
TEST_F(NoDisplayTest, EndsWhenTheDisplayDoesNotAnswer) {
  ChildProcess window(Setup({{"DISPLAY=:4077", "XDG_RUNTIME_DIR=" + folder_.path()}}));
  ASSERT_TRUE(window.started());
  EXPECT_EQ(window.ExitCodeWithin(seconds(5)), 1);
  EXPECT_NE(Stderr().find("savings-window: cannot open the window: no display could be opened "
                          "(DISPLAY is \":4077\"); the terminal program is savings\n"),
            std::string::npos)
      << Stderr();
}

// A DISPLAY with control bytes in it (ESC, an OSC that would retitle the
// terminal, BEL, the C1 CSI in UTF-8) is named with them escaped; no
// control byte but the line ends reaches the terminal.
TEST_F(NoDisplayTest, AHostileDisplayIsNamedEscaped) {
  ChildProcess window(
      Setup({{"DISPLAY=:4077\x1b]0;title\x07\x1b[2J\xc2\x9b"
              "1m",
              "XDG_RUNTIME_DIR=" + folder_.path(), "LC_ALL=C.UTF-8"}}));
  ASSERT_TRUE(window.started());
  EXPECT_EQ(window.ExitCodeWithin(seconds(5)), 1);
  const std::string text = Stderr();
  EXPECT_NE(text.find("(DISPLAY is \":4077\\x1b]0;title\\x07\\x1b[2J\\xc2\\x9b1m\")"),
            std::string::npos)
      << text;
  for (char c : text) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << text;
  EXPECT_EQ(text.find("\xc2\x9b"), std::string::npos) << text;
}

// The Wayland driver asked for without a runtime folder: the program's own
// line comes first, and what libwayland said about it follows, indented.
TEST_F(NoDisplayTest, WhatTheLibrariesSaidFollowsTheMessageIndented) {
  ChildProcess window(Setup({{"SDL_VIDEODRIVER=wayland", "XDG_RUNTIME_DIR="}}));
  ASSERT_TRUE(window.started());
  EXPECT_EQ(window.ExitCodeWithin(seconds(5)), 1);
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
  ChildProcess window(Setup({{"SDL_VIDEODRIVER=dummy", "SDL_VIDEO_DUMMY_SAVE_FRAMES=1",
                              "SDL_RENDER_DRIVER=software", "SDL_AUDIODRIVER=dummy"}}));
  ASSERT_TRUE(window.started());
  auto drawn = [&] {
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
      if (entry.path().extension() == ".bmp") return true;
    }
    return false;
  };
  bool ended_early = false;
  WaitUntil([&] { return drawn() || (ended_early = !window.Running()); }, seconds(10));
  ASSERT_FALSE(ended_early) << "ended early: " << Stderr();
  EXPECT_TRUE(drawn()) << "no frame drawn under the dummy driver";
  std::optional<int> status = window.Terminate();
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
}

}  // namespace
}  // namespace savings
