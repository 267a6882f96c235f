// The one interface through which the console model reaches the outside:
// keys in, the bell, the console output stream, and the console's own state.
// Each front-end (terminal, window, browser, scripted tests) implements it.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "console/key.h"

namespace savings {

class Console;

// The pause of the closing prompt: keys typed before it has passed are
// discarded, and only a key after it answers the prompt.
inline constexpr std::chrono::milliseconds kPromptPause{200};

class Platform {
 public:
  virtual ~Platform() = default;

  // Draws `console` and waits for the next key; keys typed ahead are kept in
  // order. nullopt once input has ended (redirected input at its end, or a
  // terminal that has gone away). A front-end whose user can end the program
  // while it waits (a window closed) throws EndOfInput instead, which the
  // program takes as its orderly end wherever the wait was, a line entry
  // included. Waiting must not burn CPU.
  virtual std::optional<Key> WaitKey(const Console& console) = 0;

  // Sounds the console bell once.
  virtual void Bell() = 0;

  // Writes Shift-JIS bytes to the console output stream at its own output
  // position (error reports, "*Break*", the closing prompt). CR and LF move
  // that position. A front-end without a console stream of its own writes
  // onto `console`'s text layer.
  virtual void WriteConsole(Console& console, std::string_view sjis) = 0;

  // The short pause (kPromptPause) before the closing prompt waits for its
  // key, with `console` in view.
  virtual void Pause(const Console& console) = 0;

  // Discards every key typed ahead.
  virtual void FlushKeys() = 0;

  // Whether standard input / standard output are the console rather than a
  // file or a pipe. With redirected input, keys are the input's bytes.
  virtual bool InputIsConsole() const = 0;
  virtual bool OutputIsConsole() const = 0;

  // Captures the console state at start-up and puts it back at the end, with
  // the console as the program left it; each is called exactly once per run.
  virtual void CaptureConsole(const Console& console) = 0;
  virtual void RestoreConsole(const Console& console) = 0;
};

}  // namespace savings
