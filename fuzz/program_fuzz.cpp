// The whole program over arbitrary keys, from start-up to its end. The run
// must end when the keys do (as redirected input ends it), return 0, capture
// and put back the console exactly once, wait for no key it cannot get, and
// end with at most one report: "*Break*" or an error the program can raise.
//
// Input: the first byte chooses the console flags (its value mod 4: 0 both
// ends the console, 1 input redirected, 2 output redirected, 3 both). The
// rest are keys, one per byte, except that 0x00 starts a two-byte escape
// while input is the keyboard: 0x00 then m, with bit 5 of m CTRL and bit 6
// GRPH; when bit 7 is set the byte after m is typed with those modifiers,
// otherwise m & 0x1F chooses a special key (F1-F10, SHIFT+F1-F10, the ten
// editing keys; 30 and 31 type the byte 0). Redirected input has no special
// keys and no modifiers: every byte is a key.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/scripted_platform.h"
#include "program/program.h"

namespace {

using savings::Key;
using savings::ScriptedPlatform;

constexpr int kSpecialKeys = 30;  // F1 up to HELP

Key EscapedKey(std::uint8_t m, const std::uint8_t*& next, const std::uint8_t* end) {
  Key key = Key::Byte(0);
  if (m & 0x80) {
    if (next == end) return key;
    key = Key::Byte(*next++);
  } else if ((m & 0x1F) < kSpecialKeys) {
    key = Key::Special(static_cast<savings::SpecialKey>(0x100 + (m & 0x1F)));
  }
  key.ctrl = (m & 0x20) != 0;
  key.grph = (m & 0x40) != 0;
  return key;
}

// Types the keys of `data`; returns how many.
std::size_t TypeKeys(ScriptedPlatform& platform, const std::uint8_t* data,
                     const std::uint8_t* end) {
  std::size_t keys = 0;
  for (const std::uint8_t* next = data; next != end; ++keys) {
    std::uint8_t byte = *next++;
    if (byte != 0 || !platform.InputIsConsole() || next == end) {
      platform.Press(Key::Byte(byte));
      continue;
    }
    std::uint8_t m = *next++;
    platform.Press(EscapedKey(m, next, end));
  }
  return keys;
}

// The error numbers that the screens can raise: 5 (the logarithm of a ratio
// flushed to 0), 6 (overflow), 11 (division by zero), 13 (a type mark such
// as "5.5%") and 62 (input ended during an entry).
bool IsRaisable(int number) {
  return number == 5 || number == 6 || number == 11 || number == 13 || number == 62;
}

std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

// The console output holds nothing after an orderly end, else one report.
void CheckConsoleOutput(std::string_view output) {
  if (output.empty()) return;
  std::size_t breaks = Count(output, "*Break*");
  std::size_t errors = Count(output, "(ERR=");
  if (breaks + errors != 1) std::abort();
  if (breaks == 1) return;
  std::size_t at = output.find("(ERR=") + 5;
  int number = std::atoi(std::string(output.substr(at, 3)).c_str());
  if (!IsRaisable(number)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return -1;
  ScriptedPlatform platform;
  platform.set_input_is_console((data[0] & 1) == 0);
  platform.set_output_is_console((data[0] & 2) == 0);
  std::size_t keys = TypeKeys(platform, data + 1, data + size);
  savings::Console console(platform);
  int exit_code = savings::RunProgram(console);
  if (exit_code != 0 || platform.captures() != 1 || platform.restores() != 1) std::abort();
  // Each wait takes a key or meets the end of the keys; after that end only
  // the closing prompt of an error may wait once more.
  if (platform.waits() > static_cast<long long>(keys) + 2) std::abort();
  CheckConsoleOutput(platform.console_output());
  return 0;
}
