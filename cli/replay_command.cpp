// Replay: keys from a file, a copy of the console kept at every wait.
#include "cli/replay_command.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "console/screen_text.h"
#include "console/scripted_platform.h"
#include "console/shift_jis.h"
#include "program/program.h"

namespace savings {

namespace {

std::optional<std::string> ReadKeys(const std::string& path) {
  if (path == "-") {
    std::ostringstream bytes;
    bytes << std::cin.rdbuf();
    return bytes.str();
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return std::nullopt;
  return bytes;
}

// The console as it stood at a wait: what is printed and drawn at the end.
// The graphics plane is copied only when it has changed and a picture is
// asked for.
class LastWait {
 public:
  explicit LastWait(bool with_graphics) : with_graphics_(with_graphics) {}

  void Keep(const Console& console) {
    copy_.text() = console.text();
    copy_.set_cursor_mark(console.cursor_mark());
    if (copy_.label_line() != console.label_line()) copy_.ToggleLabelLine();
    if (with_graphics_ && console.graphics().version() != graphics_version_) {
      copy_.graphics() = console.graphics();
      graphics_version_ = console.graphics().version();
    }
  }
  const Console& console() const { return copy_; }

 private:
  bool with_graphics_;
  std::uint64_t graphics_version_ = ~std::uint64_t{0};
  ScriptedPlatform unused_;  // the copy never reads a key
  Console copy_{unused_};
};

// The console output as text lines: CR LF as a line end, a last line ended.
std::string ConsoleOutputText(std::string_view sjis) {
  std::string utf8 = SjisToUtf8(sjis);
  std::string text;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
    text += utf8[i];
  }
  if (!text.empty() && text.back() != '\n') text += '\n';
  return text;
}

}  // namespace

int RunReplay(const ReplayRequest& request, const PictureWriter& write_picture, std::FILE* out,
              std::FILE* err) {
  std::optional<std::string> keys = ReadKeys(request.keys_file);
  if (!keys) {
    std::fprintf(err, "savings: cannot read %s: %s\n", request.keys_file.c_str(),
                 std::strerror(errno));
    return 1;
  }
  ScriptedPlatform platform;
  platform.set_input_is_console(false);
  platform.set_output_is_console(false);
  platform.Type(*keys);
  LastWait last(request.png_file.has_value());
  platform.on_wait = [&](const Console& console) { last.Keep(console); };
  Console console(platform);
  int exit_code = RunProgram(console);

  std::fputs((ScreenText(last.console().text()) + "\n").c_str(), out);
  std::fputs(ConsoleOutputText(platform.console_output()).c_str(), out);

  if (request.png_file) {
    if (!write_picture(last.console(), *request.png_file)) {
      std::fprintf(err, "savings: cannot write %s\n", request.png_file->c_str());
      return 1;
    }
  }
  return exit_code;
}

}  // namespace savings
