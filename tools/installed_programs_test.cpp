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
#include "testing/child_process.h"
#include "testing/temp_folder.h"
#include "testing/xvfb_display.h"

namespace savings {
namespace {

// Both program tests follow the same path: start the installed binary, wait until its first screen
// or window can be seen, send the key that ends it, then require a normal exit with status 0. The
// icon test only reads files. The fixture checks the prefix before each of them, and an unset
// variable becomes an empty string here because a std::string must not be built from a null
// pointer.
std::string Prefix() {
  const char* prefix = std::getenv("SAVINGS_PREFIX");
  return prefix != nullptr ? prefix : "";
}

class InstalledTest : public testing::Test {
 protected:
  void SetUp() override {
    prefix_ = Prefix();
    // A fatal failure in SetUp keeps the test body from running. With an empty prefix the paths
    // would turn into /bin/savings and the like, outside the tree under test.
    ASSERT_FALSE(prefix_.empty()) << "SAVINGS_PREFIX must name the installed prefix";
    ASSERT_TRUE(std::filesystem::is_directory(prefix_ + "/bin")) << prefix_;
  }
  std::string prefix_;
};

TEST_F(InstalledTest, TerminalProgramShowsTheMainMenuAndEnds) {
  PtySession session(prefix_ + "/bin/savings", {});
  auto row_has = [&](int row, const std::string& text) {
    return session.PumpUntil(
        [&] { return session.screen().RowText(row).find(text) != std::string::npos; });
  };
  ASSERT_TRUE(row_has(3, "預 貯 金 計 算")) << session.screen().RowText(3);
  ASSERT_TRUE(row_has(17, "処理番号を選択して下さい"));
  session.Type("\x08");  // BS ends the program from the main menu
  // The value is a raw wait status, hence WIFEXITED before WEXITSTATUS below; an empty optional
  // means no exit was seen.
  std::optional<int> status = session.WaitExit();
  ASSERT_TRUE(status.has_value()) << "the program did not end on BS";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
  EXPECT_TRUE(SameModes(session.Modes(), session.initial_modes()));
}

bool Succeeds(const std::string& command) {
  // A command that cannot be found also counts as false, since the shell then returns a nonzero
  // status.
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

TEST_F(InstalledTest, WindowProgramOpensOnXvfbAndEndsOnBackSpace) {
  XvfbDisplay xvfb;
  ASSERT_TRUE(xvfb.ready()) << "Xvfb did not start";
  TempFolder folder("installed_window");
  ASSERT_FALSE(folder.path().empty());
  ChildSetup setup;
  setup.argv = {prefix_ + "/bin/savings-window"};
  setup.set = {"DISPLAY=" + xvfb.display(), "SDL_AUDIODRIVER=dummy", "SDL_RENDER_DRIVER=software"};
  setup.stderr_file = folder.File("stderr");
  ChildProcess window(setup);
  const std::string xdotool = "DISPLAY=" + xvfb.display() + " xdotool ";
  const std::chrono::seconds twenty(20);
  bool shown = WaitUntil(
      [&] { return Succeeds(xdotool + "search --onlyvisible --classname savings-window"); },
      twenty);
  // The key command below names no window, so it reaches whichever one has the focus; the focus
  // must be set first.
  if (shown)
    Succeeds(xdotool + "search --onlyvisible --classname savings-window windowfocus --sync");
  if (shown) Succeeds(xdotool + "key BackSpace");
  std::optional<int> status = shown ? window.WaitExit(twenty) : std::nullopt;
  const bool ended = status.has_value();
  // Kill comes before the asserts because a failing ASSERT returns from the test at once.
  window.Kill();
  ASSERT_TRUE(shown) << "no window appeared on " << xvfb.display()
                     << "; its stderr: " << folder.Read("stderr");
  ASSERT_TRUE(ended) << "BackSpace did not end the program";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

TEST_F(InstalledTest, IconsHaveTheSizesOfTheirFolders) {
  for (int size : {16, 32, 48, 64, 128, 256}) {
    // For example, 16 gives the folder 16x16.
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
