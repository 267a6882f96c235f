// Replay: keys from a file, a copy of the console kept at every wait.
#include "cli/replay_command.h"

#include <sys/stat.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cli/key_file.h"
#include "cli/locale_text.h"
#include "cli/printable.h"
#include "cli/replace_file.h"
#include "console/screen_text.h"
#include "console/scripted_platform.h"
#include "console/shift_jis.h"
#include "program/program.h"

namespace savings {

namespace {

// The scripted platform fed from a KeyFile: a block is read only when the
// keys read before it are used up.
class StreamedPlatform : public ScriptedPlatform {
 public:
  explicit StreamedPlatform(KeyFile& keys) : keys_(keys) {}
  std::optional<Key> WaitKey(const Console& console) override {
    if (keys_left() == 0) Type(keys_.Next());
    return ScriptedPlatform::WaitKey(console);
  }

 private:
  KeyFile& keys_;
};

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

// Text for standard output, which is often a terminal: the control bytes
// that a cell or the console output holds (an entry takes C0 bytes as
// characters) escaped as the messages escape them, the line ends kept.
std::string PrintableLines(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    shown += Printable(text.substr(0, end), TextEncoding::kUtf8);
    if (end == std::string_view::npos) break;
    shown += '\n';
    text.remove_prefix(end + 1);
  }
  return shown;
}

// A file's name in a message, control bytes escaped.
std::string Shown(const std::string& path) {
  if (path == "-") return "standard input";
  return Printable(path, LocaleEncoding());
}

// "savings: cannot read FILE: reason" and the like.
int FileFailure(std::FILE* err, const char* what, const std::string& path, const char* why) {
  std::fprintf(err, "savings: cannot %s %s: %s\n", what, Shown(path).c_str(), why);
  return 1;
}

// The picture may not replace the keys it is made from.
bool IsKeyFile(const std::string& png_file, const KeyFile& keys) {
  struct stat target {};
  return stat(png_file.c_str(), &target) == 0 && target.st_dev == keys.status().st_dev &&
         target.st_ino == keys.status().st_ino;
}

}  // namespace

int RunReplay(const ReplayRequest& request, const PictureEncoder& encode_picture, std::FILE* out,
              std::FILE* err) {
  KeyFile keys(request.keys_file, request.lf_is_return);
  if (keys.open_error() != 0)
    return FileFailure(err, "read", request.keys_file, std::strerror(keys.open_error()));
  // The picture's folder is checked before the run, which may be long.
  if (request.png_file) {
    if (IsKeyFile(*request.png_file, keys))
      return FileFailure(err, "write", *request.png_file, "it is the key file");
    if (int error = CheckReplaceable(*request.png_file))
      return FileFailure(err, "write", *request.png_file, std::strerror(error));
  }
  StreamedPlatform platform(keys);
  platform.set_input_is_console(false);
  platform.set_output_is_console(false);
  LastWait last(request.png_file.has_value());
  platform.on_wait = [&](const Console& console) { last.Keep(console); };
  Console console(platform);
  int exit_code = RunProgram(console);

  std::fputs(PrintableLines(ScreenText(last.console().text()) + "\n").c_str(), out);
  std::fputs(PrintableLines(ConsoleOutputText(platform.console_output())).c_str(), out);

  if (keys.read_error() != 0)
    return FileFailure(err, "read", request.keys_file, std::strerror(keys.read_error()));
  if (keys.lf_without_cr() && !request.lf_is_return) {
    std::fprintf(err,
                 "savings: %s has LF line ends and no CR; RETURN is CR, so each LF was an "
                 "ordinary key (--lf-is-return takes LF as RETURN)\n",
                 Shown(request.keys_file).c_str());
  }
  if (request.png_file) {
    std::vector<std::uint8_t> png = encode_picture(last.console());
    if (png.empty()) return FileFailure(err, "write", *request.png_file, "libpng failed");
    if (int error = ReplaceFile(*request.png_file, png))
      return FileFailure(err, "write", *request.png_file, std::strerror(error));
  }
  return exit_code;
}

}  // namespace savings
