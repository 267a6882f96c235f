// What the window keeps off standard error: the capture itself, the sound
// libraries' complaints when the bell finds no sound card, and libwayland's
// when the window cannot open (kept with the error, for the message). The
// test's own standard error goes to a file meanwhile, which is read back.
#include "frontends/window/stderr_capture.h"

#include <SDL2/SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "frontends/window/bell.h"
#include "frontends/window/window_platform.h"
#include "testing/temp_folder.h"

namespace savings {
namespace {

namespace fs = std::filesystem;

class StderrCaptureTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(dir_.empty());
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    int file = open((dir_ + "/stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ASSERT_GE(dup2(file, STDERR_FILENO), 0);
    close(file);
  }
  void TearDown() override {
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }

  // What reached the test's standard error so far.
  std::string Written() const {
    std::fflush(stderr);
    std::ifstream in(dir_ + "/stderr");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TempFolder folder_{"stderr_capture_test"};
  const std::string& dir_ = folder_.path();
  int saved_ = -1;
};

TEST_F(StderrCaptureTest, TakesWhatIsWrittenMeanwhileAndPutsTheDescriptorBack) {
  std::fputs("before\n", stderr);
  std::string captured;
  {
    StderrCapture capture;
    std::fputs("through stdio\n", stderr);
    ASSERT_EQ(write(STDERR_FILENO, "through the descriptor\n", 23), 23);
    captured = capture.Finish();
    std::fputs("after\n", stderr);
    EXPECT_EQ(capture.Finish(), "");  // once only
  }
  std::fputs("later\n", stderr);
  EXPECT_EQ(captured, "through stdio\nthrough the descriptor\n");
  EXPECT_EQ(Written(), "before\nafter\nlater\n");
}

// ALSA made to look for a card that no machine has: it explains on standard
// error, whatever the machine's own sound set-up.
TEST_F(StderrCaptureTest, TheBellWithoutASoundCardStaysSilentOnStandardError) {
  const std::string config = dir_ + "/asound.conf";
  std::ofstream(config) << "pcm.!default { type hw card \"savings_no_such_card\" }\n";
  setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "alsa", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
  {
    Bell bell;
    bell.Ring();
    bell.Ring();
  }
  EXPECT_EQ(Written(), "");
  // The fixture does make ALSA speak: the same device opened directly.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioSpec have{};
  EXPECT_EQ(SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0), 0u);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_Quit();
  EXPECT_NE(Written().find("savings_no_such_card"), std::string::npos) << Written();
  unsetenv("ALSA_CONFIG_PATH");
  unsetenv("SDL_AUDIODRIVER");
}

// libwayland without its runtime folder: the window cannot open, and what
// the library said comes with the error instead of before it.
TEST_F(StderrCaptureTest, AWindowThatCannotOpenKeepsTheLibrariesWordsForItsMessage) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string saved_runtime = runtime != nullptr ? runtime : "";
  unsetenv("XDG_RUNTIME_DIR");
  setenv("SDL_VIDEODRIVER", "wayland", 1);
  std::string library_output = "(no WindowError)";
  try {
    WindowPlatform platform;
  } catch (const WindowError& error) {
    library_output = error.library_output;
  }
  unsetenv("SDL_VIDEODRIVER");
  if (runtime != nullptr) setenv("XDG_RUNTIME_DIR", saved_runtime.c_str(), 1);
  EXPECT_EQ(Written(), "");
  EXPECT_NE(library_output.find("XDG_RUNTIME_DIR"), std::string::npos) << library_output;
}

}  // namespace
}  // namespace savings
