// The window front-end: its key table, and the real window under SDL's
// offscreen video driver (keys and typed text in as SDL events, what it shows
// and what PrintScreen saves, pixel for pixel against the rasteriser), and
// savings-window itself started and ended.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "console/console_output.h"
#include "console/line_editor.h"
#include "console/run_time_error.h"
#include "console/screen_text.h"
#include "console/scripted_platform.h"
#include "console/shift_jis.h"
#include "frontends/raster/png_file.h"
#include "frontends/window/key_map.h"
#include "frontends/window/window_platform.h"
#include "menus/testing/menu_screens.h"
#include "program/program.h"
#include "testing/child_process.h"
#include "testing/temp_folder.h"
#include "testing/xvfb_display.h"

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
    // PrintScreen saves into the working folder: one of the test's own.
    ASSERT_FALSE(folder_.path().empty());
    old_dir_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
  }
  void TearDown() override { std::filesystem::current_path(old_dir_); }

  TempFolder folder_{"window_test"};
  std::filesystem::path old_dir_;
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
void ExpectWindowShows(WindowPlatform& window, const RasterPicture& expected) {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb = window.ReadWindow(width, height);
  SDL_Rect rect = window.PictureRect();
  int scale = rect.w / RasterPicture::kWidth;
  ASSERT_GE(scale, 1);
  ASSERT_EQ(rect.h, RasterPicture::kHeight * scale);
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

RasterPicture RasterOf(const Console& console) {
  RasterPicture picture;
  Rasterise(console, picture);
  return picture;
}

// The rasteriser's picture of the program on the scripted platform, as it
// waits after the last of the keys (each key one wait).
RasterPicture RasterAfter(std::string_view keys) {
  ScriptedPlatform scripted;
  scripted.Type(keys);
  RasterPicture picture;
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
  std::optional<RasterPicture> first = ReadPng("savings-1.png");
  std::optional<RasterPicture> second = ReadPng("savings-2.png");
  ASSERT_TRUE(first.has_value());
  ASSERT_TRUE(second.has_value());
  EXPECT_TRUE(*first == *second);
  EXPECT_TRUE(*first == RasterAfter("1"));
}

// A whole calculation, key by key, with a reset of the renderer's textures
// on the way: each frame uploads only the rows that changed, and every one
// shows what the rasteriser draws whole.
TEST_F(WindowTest, EveryFrameOfACalculationShowsThePictureDrawnWhole) {
  WindowPlatform window;
  Console console(window);
  const std::string keys = "111000\r5\r10\r 2\b";
  std::size_t idle = 0;
  window.on_idle = [&] {
    SCOPED_TRACE("frame " + std::to_string(idle));
    ExpectWindowShows(window, RasterOf(console));
    if (idle == keys.size()) {
      PushKey(SDLK_BACKSPACE);  // ends the program from the main menu
    } else if (keys[idle] == '\r') {
      PushKey(SDLK_RETURN);
    } else if (keys[idle] == '\b') {
      PushKey(SDLK_BACKSPACE);
    } else {
      PushText(std::string(1, keys[idle]).c_str());
    }
    if (idle == 6) {
      SDL_Event reset{};
      reset.type = SDL_RENDER_TARGETS_RESET;
      SDL_PushEvent(&reset);
    }
    ++idle;
  };
  EXPECT_EQ(RunProgram(console), 0);
  EXPECT_GE(idle, keys.size());
}

TEST_F(WindowTest, ClosingTheWindowEndsTheProgramInOrder) {
  WindowPlatform window;
  Console console(window);
  int idle = 0;
  window.on_idle = [&] {
    ++idle;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  };
  EXPECT_EQ(RunProgram(console), 0);
  EXPECT_EQ(idle, 1);
  // Nothing was written to the console output: no report, no prompt. It
  // would begin at the cursor, under the menu's last row; the screen is the
  // main menu and nothing else.
  EXPECT_EQ(console.text().cursor_row(), 18);
  for (int row = 1; row <= kRows; ++row) {
    EXPECT_EQ(RowText(console.text(), row), menu_screens::ExpectedRow(menu_screens::kMainMenu, row))
        << "row " << row;
  }
}

TEST_F(WindowTest, LineEntryShowsTheCursorMarkAndClosingEndsIt) {
  WindowPlatform window;
  Console console(window);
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
  console.MoveCursor(5, 1);
  console.PutText("12", Ending::kNone);
  window.WriteConsole(console, "*Break*");
  window.Pause(console);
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

// Lines of a text joined by "\n".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0;;) {
    std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

TEST_F(WindowTest, CtrlShiftCCopiesTheScreenAndCtrlShiftVTypesOneEntry) {
  WindowPlatform window;
  Console console(window);
  constexpr Uint16 kCtrlShift = KMOD_LCTRL | KMOD_LSHIFT;
  std::string copied, rate_row;
  int cursor_row = 0;
  std::vector<std::string> titles;
  window.on_title = [&](const std::string& title) { titles.push_back(title); };
  // Each step once the window has taken every event of the one before.
  std::vector<std::function<void()>> steps = {
      [] {  // the annual years screen
        PushText("1");
        PushText("4");
      },
      [] {  // two lines on the clipboard: only the first is typed
        SDL_SetClipboardText("1000\r\n5\r\n");
        PushKey(SDLK_v, kCtrlShift);
      },
      [&] {
        cursor_row = console.text().cursor_row();
        rate_row = RowText(console.text(), 7, 52, 62);
        SDL_SetClipboardText("");
        PushKey(SDLK_c, kCtrlShift);
        PushText("5");
      },
      [&] {
        char* text = SDL_GetClipboardText();
        copied = text;
        SDL_free(text);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
      },
  };
  std::size_t step = 0;
  window.on_idle = [&] {
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_KEYDOWN, SDL_TEXTINPUT)) return;
    ASSERT_LT(step, steps.size()) << "waited once too often";
    steps[step++]();
  };
  EXPECT_EQ(RunProgram(console), 0);
  EXPECT_EQ(step, steps.size());
  // The pasted principal was entered; the rate field waits, empty.
  EXPECT_EQ(cursor_row, 7);
  EXPECT_EQ(rate_row, std::string(11, ' '));
  std::vector<std::string> lines = Lines(copied);
  ASSERT_EQ(lines.size(), 25u) << copied;
  EXPECT_EQ(lines[5], std::string(19, ' ') + "元金はいくらですか........          1,000  円");
  // The label's 26 columns from column 20, the unit at column 63.
  EXPECT_EQ(lines[6],
            std::string(19, ' ') + "年利率は、何％ですか......" + std::string(17, ' ') + "％");
  EXPECT_EQ(lines[24], "");
  // The title tells of the copy until the next key, the 5.
  EXPECT_EQ(titles,
            (std::vector<std::string>{"預貯金計算 — copied the screen's text", "預貯金計算"}));
  // Not the break: the program went on to take the rate.
  EXPECT_EQ(RowText(console.text(), 7, 52, 52), "5");
}

TEST_F(WindowTest, KeysAndTextReachTheProgramInOrder) {
  WindowPlatform window;
  Console console(window);
  PushText("a預");
  PushKey(SDLK_F3);
  PushKey(SDLK_c, KMOD_LCTRL);
  PushText("😀");         // no Shift-JIS form: refused with the bell, no key
  PushText("\xC0\x80");  // an overlong NUL: two ill-formed bytes, two bells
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
  EXPECT_EQ(window.bells(), 3);
}

// ---- savings-window itself ----

// Starts savings-window. The system libraries it loads on a desktop (D-Bus
// for the input method, the X input method) keep allocations to the end,
// which the sanitizer build's leak checker would count against it; the
// in-process tests above check this code's own memory.
ChildSetup WindowSetup() {
  ChildSetup setup;
  setup.argv = {SAVINGS_WINDOW};
  setup.set = {"LSAN_OPTIONS=detect_leaks=0"};
  return setup;
}

// A line of /proc/PID/status, such as "SigCgt:", without its name; "" when
// there is none.
std::string StatusField(pid_t pid, const std::string& name) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(file, line);)
    if (line.rfind(name, 0) == 0) return line.substr(name.size());
  return "";
}

// SDL is up and waits: SIGTERM is caught (SDL turns it into a quit event),
// and the main thread sleeps in the event wait (a timed sleep under the
// offscreen driver, a poll under X).
bool WindowWaits(pid_t pid) {
  const std::string caught = StatusField(pid, "SigCgt:");
  if (caught.empty() || !((std::stoull(caught, nullptr, 16) >> (SIGTERM - 1)) & 1)) return false;
  std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  if (!(syscall >> number)) return false;  // "running"
  return number == SYS_clock_nanosleep || number == SYS_nanosleep || number == SYS_ppoll
#ifdef SYS_poll
         || number == SYS_poll
#endif
      ;
}

TEST_F(WindowTest, ExecutableStartsWaitsAndEndsOnTerminate) {
  ChildProcess window(WindowSetup());
  ASSERT_TRUE(window.started());
  bool ended = false;
  bool waits = WaitUntil([&] { return (ended = !window.Running()) || WindowWaits(window.pid()); },
                         std::chrono::seconds(10));
  ASSERT_FALSE(ended) << "savings-window ended by itself";
  ASSERT_TRUE(waits) << "savings-window did not come to its wait";
  // SDL turns SIGTERM into a quit event: the window's orderly end.
  std::optional<int> status = window.Terminate();
  ASSERT_TRUE(status.has_value());
  ASSERT_TRUE(WIFEXITED(*status));
  EXPECT_EQ(WEXITSTATUS(*status), 0);
}

// ---- savings-window on a real X display, keys typed through XTEST ----

TEST_F(WindowTest, ExecutableOnXvfbTakesTypedKeysAndSavesWhatItShows) {
  if (!Installed("Xvfb") || !Installed("xdotool")) {
    // CI must test the real window: there the missing tools fail the test.
    const char* ci = std::getenv("CI");
    if (ci != nullptr && *ci != '\0') FAIL() << "needs Xvfb and xdotool, and CI is set";
    GTEST_SKIP() << "needs Xvfb and xdotool";
  }
  XvfbDisplay xvfb;
  ASSERT_TRUE(xvfb.ready()) << "Xvfb did not start";
  unsetenv("SDL_VIDEODRIVER");
  setenv("DISPLAY", xvfb.display().c_str(), 1);
  ChildProcess window(WindowSetup());
  auto xdotool = [](const std::string& args) {
    return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
  };
  // The sanitizer build on a loaded machine starts slowly: the waits are
  // generous, and each ends as soon as its state is reached.
  const std::chrono::seconds start_time(60), save_time(10);
  bool shown = WaitUntil(
      [&] {
        return !window.Running() || xdotool("search --onlyvisible --classname savings-window");
      },
      start_time);
  shown = shown && window.Running();
  // PrintScreen saves "savings-N.png" with the first N not taken, so a press
  // that never reached the program leaves the number to the next one.
  const RasterPicture main_menu = RasterAfter("");
  const RasterPicture annual_menu = RasterAfter("91");
  int saved_pictures = 0;
  std::string last_seen = "no picture";
  auto print_screen = [&]() -> std::optional<RasterPicture> {
    xdotool("key Print");
    const std::string file = "savings-" + std::to_string(saved_pictures + 1) + ".png";
    std::optional<RasterPicture> picture;
    if (!WaitUntil([&] { return (picture = ReadPng(file)).has_value(); }, save_time))
      return std::nullopt;
    ++saved_pictures;
    last_seen = *picture == main_menu     ? "the main menu"
                : *picture == annual_menu ? "the annual menu"
                                          : "another picture";
    return picture;
  };
  // First the main menu, saved on PrintScreen: the window has the keyboard
  // and the program takes keys from the X server. Focus is given again
  // before each try, in case the first came before the window could take it.
  bool ready = false;
  for (int n = 0; shown && !ready && n < 10 && window.Running(); ++n) {
    xdotool("search --onlyvisible --classname savings-window windowfocus --sync");
    std::optional<RasterPicture> picture = print_screen();
    ready = picture && *picture == main_menu;
  }
  // Then a refused key and the annual menu. PrintScreen until a picture
  // shows it: the typed characters come through the input method and may
  // still be on their way when PrintScreen is taken.
  bool saved = false;
  if (ready) {
    xdotool("key 9 1");
    for (int n = 0; !saved && n < 20 && window.Running(); ++n) {
      std::optional<RasterPicture> picture = print_screen();
      saved = picture && *picture == annual_menu;
    }
  }
  const bool ran_on = window.Running();
  if (saved) xdotool("key BackSpace");  // ends the program from the menu
  std::optional<int> status = saved ? window.WaitExit(start_time) : std::nullopt;
  const bool ended = status.has_value();
  if (!ended) status = window.Terminate();
  const char* program = ran_on ? " (the program ran on)" : " (the program had ended)";
  ASSERT_TRUE(shown) << "no window appeared" << program;
  ASSERT_TRUE(ready) << "PrintScreen saved no picture of the main menu; " << saved_pictures
                     << " saved, the last: " << last_seen << program;
  ASSERT_TRUE(saved) << "PrintScreen saved no picture of the annual menu; " << saved_pictures
                     << " saved, the last: " << last_seen << program;
  EXPECT_TRUE(ended) << "BackSpace did not end the program";
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

}  // namespace
}  // namespace savings
