// The window front-end: its key table, typed characters and text (shared with
// the terminal and the browser), the console output on the
// text layer, and the real window under SDL's offscreen video driver (keys in
// as SDL events, what it shows and what PrintScreen saves, pixel for pixel
// against the rasteriser), and savings-window itself started and ended.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "console/line_editor.h"
#include "console/run_time_error.h"
#include "console/shift_jis.h"
#include "frontends/raster/console_output.h"
#include "frontends/raster/png_file.h"
#include "frontends/scripted/screen_text.h"
#include "frontends/scripted/scripted_platform.h"
#include "frontends/window/key_map.h"
#include "frontends/window/text_input.h"
#include "frontends/window/window_platform.h"
#include "program/program.h"

namespace savings {
namespace {

SDL_Keysym Sym(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Keysym keysym{};
  keysym.sym = sym;
  keysym.mod = mod;
  return keysym;
}

Key Flags(Key key, bool ctrl, bool grph) {
  key.ctrl = ctrl;
  key.grph = grph;
  return key;
}

TEST(KeyMapTest, KeysAsOnTheOriginalKeyboard) {
  struct {
    SDL_Keysym keysym;
    std::optional<Key> key;
  } const cases[] = {
      {Sym(SDLK_BACKSPACE), Key::Byte(0x08)},
      {Sym(SDLK_DELETE), Key::Special(SpecialKey::kDel)},
      {Sym(SDLK_INSERT), Key::Special(SpecialKey::kIns)},
      {Sym(SDLK_HOME), Key::Special(SpecialKey::kHomeClr)},
      {Sym(SDLK_END), Key::Special(SpecialKey::kHelp)},
      {Sym(SDLK_PAGEDOWN), Key::Special(SpecialKey::kRollUp)},
      {Sym(SDLK_PAGEUP), Key::Special(SpecialKey::kRollDown)},
      {Sym(SDLK_LEFT), Key::Special(SpecialKey::kLeft)},
      {Sym(SDLK_UP), Key::Special(SpecialKey::kUp)},
      {Sym(SDLK_F1), Key::Special(FunctionKey(1))},
      {Sym(SDLK_F10), Key::Special(FunctionKey(10))},
      {Sym(SDLK_F3, KMOD_LSHIFT), Key::Special(ShiftFunctionKey(3))},
      {Sym(SDLK_ESCAPE), Key::Byte(0x1B)},
      {Sym(SDLK_RETURN), Key::Byte(0x0D)},
      {Sym(SDLK_KP_ENTER), Key::Byte(0x0D)},
      {Sym(SDLK_TAB), Key::Byte(0x09)},
      {Sym(SDLK_c, KMOD_LCTRL), Flags(Key::Byte(0x03), true, false)},
      {Sym(SDLK_a, KMOD_RCTRL), Flags(Key::Byte(0x01), true, false)},
      {Sym(SDLK_z, KMOD_LCTRL), Flags(Key::Byte(0x1A), true, false)},
      {Sym(SDLK_HOME, KMOD_LCTRL), Flags(Key::Special(SpecialKey::kHomeClr), true, false)},
      {Sym(SDLK_RETURN, KMOD_LALT), Flags(Key::Byte(0x0D), false, true)},
      // Characters come as text input, not from key-down events.
      {Sym(SDLK_a), std::nullopt},
      {Sym(SDLK_1), std::nullopt},
      {Sym(SDLK_SPACE), std::nullopt},
      {Sym(SDLK_F11), std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MapKeyDown(c.keysym), c.key)
        << SDL_GetKeyName(c.keysym.sym) << " mod " << c.keysym.mod;
  }
}

TEST(TextInputTest, TypedTextAsShiftJisBytes) {
  struct {
    const char* utf8;
    std::string sjis;
    int refused;
  } const cases[] = {
      {"12", "12", 0}, {"預", "\x97\x61", 0}, {"ｱ", "\xB1", 0},    {"５％", "\x82\x54\x81\x93", 0},
      {"😀", "", 1},    {"a😀b", "ab", 1},      {"\xE9\xA0", "", 1},  // cut short
  };
  for (const auto& c : cases) {
    TypedText typed = TextToSjis(c.utf8);
    EXPECT_EQ(typed.sjis, c.sjis) << c.utf8;
    EXPECT_EQ(typed.refused, c.refused) << c.utf8;
  }
}

TEST(ConsoleOutputTest, WritesFromTheCursorWithItsOwnPosition) {
  TextScreen text;
  text.SetCursor(10, 5);
  text.PutText("123", Ending::kNone, 3);
  ConsoleOutput output;
  output.Write(text, "*Break*");
  output.Write(text, "\r\n" + Utf8ToSjis("何か"));
  EXPECT_EQ(RowText(text, 10, 1, 16), "    123*Break*  ");
  EXPECT_EQ(RowText(text, 11, 1, 6), "何か  ");
  EXPECT_EQ(text.At(10, 8).color, 7);
  // The program's cursor is not moved by the console output.
  EXPECT_EQ(text.cursor_row(), 10);
  EXPECT_EQ(text.cursor_column(), 8);
}

TEST(ConsoleOutputTest, LineBreaksOnRow24Scroll) {
  TextScreen text;
  text.SetCursor(24, 1);
  text.PutText("last", Ending::kNone, 7);
  ConsoleOutput output;
  output.Write(text, "\r\nA\r\nB");
  EXPECT_EQ(RowText(text, 22, 1, 4), "last");
  EXPECT_EQ(RowText(text, 23, 1, 1), "A");
  EXPECT_EQ(RowText(text, 24, 1, 1), "B");
}

// ---- The window under SDL's offscreen video driver ----

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The OpenGL and EGL drivers that SDL would load keep allocations past
    // their unloading, which the leak checker of the sanitizer build reports
    // against the test; the software renderer draws the same picture.
    setenv("SDL_RENDER_DRIVER", "software", 1);
    setenv("SDL_VIDEO_EGL_DRIVER", "/nonexistent/libEGL.so", 1);
    dir_ = std::filesystem::temp_directory_path() /
           ("window_test_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_dir_);
    std::filesystem::remove_all(dir_);
  }

  std::filesystem::path dir_, old_dir_;
};

void PushKey(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.state = SDL_PRESSED;
  event.key.keysym = Sym(sym, mod);
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

void PushText(const char* utf8) {
  SDL_Event event{};
  event.type = SDL_TEXTINPUT;
  std::snprintf(event.text.text, sizeof event.text.text, "%s", utf8);
  ASSERT_EQ(SDL_PushEvent(&event), 1);
}

// What the window shows, picture pixel by picture pixel: every screen pixel
// of a scaled picture pixel must have its colour.
void ExpectWindowShows(WindowPlatform& window, const Picture& expected) {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb = window.ReadWindow(width, height);
  SDL_Rect rect = window.PictureRect();
  int scale = rect.w / Picture::kWidth;
  ASSERT_GE(scale, 1);
  ASSERT_EQ(rect.h, Picture::kHeight * scale);
  int wrong = 0;
  for (int y = 0; y < rect.h; ++y) {
    for (int x = 0; x < rect.w; ++x) {
      const std::uint8_t* p = &rgb[static_cast<std::size_t>((rect.y + y) * width + rect.x + x) * 3];
      Rgb want = expected.At(x / scale, y / scale);
      if (Rgb{p[0], p[1], p[2]} != want && wrong++ < 5) {
        ADD_FAILURE() << "window pixel " << x << "," << y << " of picture pixel " << x / scale
                      << "," << y / scale;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
}

Picture RasterOf(const Console& console) {
  Picture picture;
  Rasterise(console, picture);
  return picture;
}

// The rasteriser's picture of the program on the scripted platform, as it
// waits after the last of the keys (each key one wait).
Picture RasterAfter(std::string_view keys) {
  ScriptedPlatform scripted;
  scripted.Type(keys);
  Picture picture;
  std::size_t waits = 0;
  scripted.on_wait = [&](const Console& c) {
    if (waits++ == keys.size()) Rasterise(c, picture);
  };
  Console console(scripted);
  RunProgram(console);
  return picture;
}

TEST_F(WindowTest, ShowsTheRasterisedPictureAndSavesItOnPrintScreen) {
  WindowPlatform window;
  Console console(window);
  window.Attach(console);
  int idle = 0;
  std::string period_title;
  window.on_idle = [&] {
    switch (idle++) {
      case 0:  // the main menu; a wrong key beeps, then 1
        ExpectWindowShows(window, RasterOf(console));
        PushText("9");
        PushText("1");
        break;
      case 1:  // still the main menu, after the beep
        break;
      case 2:  // the annual menu: PrintScreen, then BS ends the program
        period_title = RowText(console.text(), 5);
        ExpectWindowShows(window, RasterOf(console));
        PushKey(SDLK_PRINTSCREEN);
        PushKey(SDLK_PRINTSCREEN);
        PushKey(SDLK_BACKSPACE);
        break;
      default: ADD_FAILURE() << "waited once too often"; break;
    }
  };
  EXPECT_EQ(RunProgram(console), 0);
  EXPECT_EQ(idle, 3);
  EXPECT_NE(period_title.find("１年複利"), std::string::npos) << period_title;
  // Two PrintScreens, two files with the same picture: the annual menu.
  std::optional<Picture> first = ReadPng("savings-1.png");
  std::optional<Picture> second = ReadPng("savings-2.png");
  ASSERT_TRUE(first.has_value());
  ASSERT_TRUE(second.has_value());
  EXPECT_TRUE(*first == *second);
  EXPECT_TRUE(*first == RasterAfter("1"));
}

TEST_F(WindowTest, ClosingTheWindowEndsTheProgramInOrder) {
  WindowPlatform window;
  Console console(window);
  window.Attach(console);
  int idle = 0;
  window.on_idle = [&] {
    ++idle;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  };
  EXPECT_EQ(RunProgram(console), 0);
  EXPECT_EQ(idle, 1);
  // Nothing was written to the console output: no report, no prompt.
  EXPECT_EQ(RowText(console.text(), 1, 1, 10), std::string(10, ' '));
}

TEST_F(WindowTest, LineEntryShowsTheCursorMarkAndClosingEndsIt) {
  WindowPlatform window;
  Console console(window);
  window.Attach(console);
  console.MoveCursor(6, 30);
  int idle = 0;
  bool marked = false;
  window.on_idle = [&] {
    if (idle++ == 1) {  // after "1": the mark stands at column 31
      marked = console.cursor_mark() == CursorMark::kBlock;
      ExpectWindowShows(window, RasterOf(console));
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    } else {
      PushText("1");
    }
  };
  // Not the error of input that ran out: the orderly end.
  EXPECT_THROW(ReadLine(console), EndOfInput);
  EXPECT_TRUE(marked);
  EXPECT_EQ(RowText(console.text(), 6, 30, 31), "1 ");
}

TEST_F(WindowTest, ConsoleOutputIsShownAndTheClosingPromptEndsOnClose) {
  WindowPlatform window;
  Console console(window);
  window.Attach(console);
  console.MoveCursor(5, 1);
  console.PutText("12", Ending::kNone);
  window.WriteConsole("*Break*");
  window.Pause();
  window.on_idle = [&] {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  };
  // The prompt's wait ends without a key; later waits end at once too.
  EXPECT_EQ(window.WaitKey(console), std::nullopt);
  EXPECT_EQ(window.WaitKey(console), std::nullopt);
  EXPECT_EQ(RowText(console.text(), 5, 1, 9), "12*Break*");
  ExpectWindowShows(window, RasterOf(console));
}

TEST_F(WindowTest, KeysAndTextReachTheProgramInOrder) {
  WindowPlatform window;
  Console console(window);
  PushText("a預");
  PushKey(SDLK_F3);
  PushKey(SDLK_c, KMOD_LCTRL);
  PushText("😀");  // no Shift-JIS form: refused with the bell, no key
  PushKey(SDLK_RETURN);
  std::vector<Key> keys;
  for (int i = 0; i < 6; ++i) keys.push_back(*window.WaitKey(console));
  std::vector<Key> expected = {Key::Byte('a'),
                               Key::Byte(0x97),
                               Key::Byte(0x61),
                               Key::Special(FunctionKey(3)),
                               Flags(Key::Byte(3), true, false),
                               Key::Byte(0x0D)};
  EXPECT_EQ(keys, expected);
}

// ---- savings-window itself ----

// Starts savings-window. The system libraries it loads on a desktop (D-Bus
// for the input method, the X input method) keep allocations to the end,
// which the sanitizer build's leak checker would count against it; the
// in-process tests above check this code's own memory.
pid_t StartWindow() {
  pid_t pid = fork();
  if (pid == 0) {
    setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
    execl(SAVINGS_WINDOW, SAVINGS_WINDOW, static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

TEST_F(WindowTest, ExecutableStartsWaitsAndEndsOnTerminate) {
  pid_t pid = StartWindow();
  ASSERT_GE(pid, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0) << "savings-window ended by itself";
  // SDL turns SIGTERM into a quit event: the window's orderly end.
  kill(pid, SIGTERM);
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// ---- savings-window on a real X display, keys typed through XTEST ----

bool Have(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

pid_t Spawn(std::vector<const char*> argv) {
  argv.push_back(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    std::freopen("/dev/null", "w", stderr);
    execvp(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  return pid;
}

// Runs until `done` holds or the time is up; false when it is up.
template <typename Done>
bool WaitFor(Done done, int milliseconds = 10000) {
  for (int waited = 0; waited < milliseconds; waited += 50) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

TEST_F(WindowTest, ExecutableOnXvfbTakesTypedKeysAndSavesWhatItShows) {
  if (!Have("Xvfb") || !Have("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  unsetenv("SDL_VIDEODRIVER");
  std::string display = ":" + std::to_string(100 + getpid() % 800);
  pid_t xvfb = Spawn({"Xvfb", display.c_str(), "-nolisten", "tcp", "-screen", "0", "1600x1000x24"});
  setenv("DISPLAY", display.c_str(), 1);
  ASSERT_TRUE(WaitFor([] { return std::system("xdotool getmouselocation >/dev/null 2>&1") == 0; }));
  pid_t window = StartWindow();
  auto xdotool = [](const std::string& args) {
    return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
  };
  bool shown = WaitFor([&] { return xdotool("search --onlyvisible --classname savings-window"); });
  if (shown) {
    xdotool("search --onlyvisible --classname savings-window windowfocus --sync");
    xdotool("key 9 1");  // a refused key, then the annual menu
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    xdotool("key Print");
  }
  bool saved = shown && WaitFor([] { return std::filesystem::exists("savings-1.png"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // written whole
  if (saved) xdotool("key BackSpace");                          // ends the program from the menu
  int status = -1;
  bool ended = saved && WaitFor([&] { return waitpid(window, &status, WNOHANG) == window; });
  if (!ended) {
    kill(window, SIGTERM);
    waitpid(window, &status, 0);
  }
  kill(xvfb, SIGTERM);
  waitpid(xvfb, nullptr, 0);
  ASSERT_TRUE(shown) << "no window appeared";
  ASSERT_TRUE(saved) << "PrintScreen saved no picture";
  EXPECT_TRUE(ended) << "BackSpace did not end the program";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  std::optional<Picture> picture = ReadPng("savings-1.png");
  ASSERT_TRUE(picture.has_value());
  EXPECT_TRUE(*picture == RasterAfter("91")) << "the saved picture is not the annual menu";
}

}  // namespace
}  // namespace savings
